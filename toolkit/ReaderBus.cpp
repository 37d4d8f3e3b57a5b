#include "ReaderBus.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// The name under which Qt's bridge opens its connection to the
// accessibility bus; QDBusConnection hands out that same connection.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString kPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

QDBusConnection Bridge() { return QDBusConnection(kBridgeConnection); }

// A reference to an object of this application: the connection's unique
// name and the object's path, the (so) every event carries.
QDBusArgument Reference(const QDBusConnection& bus, const QString& path)
{
    QDBusArgument ref;
    ref.beginStructure();
    ref << bus.baseService() << QDBusObjectPath(path);
    ref.endStructure();
    return ref;
}

// One event signal from path, laid out as the bridge lays out its own:
// the kind of change, two numbers, the change's value, and the application.
bool Send(const QString& path, const QString& signal, const QString& kind, int detail1, const QVariant& value)
{
    QDBusConnection bus = Bridge();
    if (!bus.isConnected() || path.isEmpty())
        return false;
    QDBusMessage message = QDBusMessage::createSignal(path, kObjectEvents, signal);
    message << kind << detail1 << 0 << QVariant::fromValue(QDBusVariant(value))
            << QVariant::fromValue(Reference(bus, kRootPath));
    return bus.send(message);
}

}  // namespace

namespace ReaderBus {

bool Connected() { return QAccessible::isActive() && Bridge().isConnected(); }

QString PathOf(QAccessibleInterface* iface)
{
    if (!iface || !iface->isValid())
        return QString();
    if (iface->role() == QAccessible::Application)
        return kRootPath;
    return kPathPrefix + QString::number(QAccessible::uniqueId(iface));
}

bool TellPropertyChange(QAccessibleInterface* iface, const QString& property, const QString& text)
{
    if (!Connected())
        return false;
    return Send(PathOf(iface), QStringLiteral("PropertyChange"), property, 0, text);
}

bool TellActiveDescendant(QAccessibleInterface* iface, int index, QAccessibleInterface* child)
{
    if (!Connected())
        return false;
    const QString childPath = PathOf(child);
    if (childPath.isEmpty())
        return false;
    return Send(PathOf(iface), QStringLiteral("ActiveDescendantChanged"), QString(), index,
                QVariant::fromValue(Reference(Bridge(), childPath)));
}

}  // namespace ReaderBus
