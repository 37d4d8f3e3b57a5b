/*
 * Builds a component tree from a JSON layout and sets its properties by name through Qt's
 * meta-objects. Read checks that the layout is for the root's class, then goes down the tree: a
 * node's own properties are applied first, then its children are created from the class registry,
 * named, inserted and read the same way. References between components wait in fixups_ until the
 * whole tree exists, and the Loaded calls come after them. A layout that does not fit throws
 * ELayoutError, mostly through Fail, which names the component and property. A class must be
 * registered before a layout naming it is read.
 */
#include "LayoutReader.h"

#include "Colors.h"
#include "Control.h"
#include "Form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QMetaProperty>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {
std::map<String, TComponentFactory>& Registry()
{
    // Built on first use, so registering a class from another file's static initialiser works
    // whatever the order of initialisation.
    static std::map<String, TComponentFactory> registry;
    return registry;
}

// The order matches b in ApplyProperties and the arguments of SetBounds; the three must change
// together.
const QStringList kBounds = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                             QStringLiteral("Height")};

// Words a value for the "not ..." part of an error message. Numbers show at most six significant
// digits, and a missing value reads as null.
String Describe(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return QString::number(v.toDouble());
    case QJsonValue::String: return QStringLiteral("\"%1\"").arg(v.toString());
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("null");
    }
}

// How a stored value becomes a property of each storable type: the
// converter answers nothing for a value of the wrong kind, and the reader
// then says what the property expects.
struct TConverter {
    // The QMetaType id of the property, which ConverterFor looks up.
    int type;
    // Completes the message "expects ..., not ..." in WriteProperty.
    const char* expected;
    std::optional<QVariant> (*convert)(const QJsonValue& value);
};

std::optional<QVariant> ToBool(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// A whole number in the range of a signed or an unsigned 32-bit value (so
// colours may be written in hex), or the name of a colour.
std::optional<QVariant> ToInt(const QJsonValue& value)
{
    TColor c = 0;
    if (value.isString() && ColorFromName(value.toString(), c))
        return c;
    // The range first: a double out of range has no integer to compare with.
    const double d = value.toDouble();
    // Values above 2147483647 keep their 32 bits and turn negative: 4278190080 (0xFF000000) is
    // stored as -16777216. Going through qint64 matters, as a double beyond int's range has no
    // defined conversion to int. 2.5 fails the trunc test.
    if (value.isDouble() && d >= -2147483648.0 && d <= 4294967295.0 && d == std::trunc(d))
        return static_cast<int>(static_cast<qint64>(d));
    return std::nullopt;
}

std::optional<QVariant> ToDouble(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QVariant> ToString(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// One element that is not a text rejects the whole array; an empty array gives an empty list.
std::optional<QVariant> ToStringList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& s : value.toArray()) {
        if (!s.isString())
            return std::nullopt;
        list << s.toString();
    }
    return list;
}

std::optional<QVariant> ToMap(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject().toVariantMap();
}

// A property whose type is not listed here cannot be stored, except enumerations, which EnumValue
// handles. A new storable type needs only a converter and a row.
const TConverter kConverters[] = {
    {QMetaType::Bool, "true or false", ToBool},
    {QMetaType::Int, "a whole number", ToInt},
    {QMetaType::Double, "a number", ToDouble},
    {QMetaType::QString, "a text", ToString},
    {QMetaType::QStringList, "an array of texts", ToStringList},
    {QMetaType::QVariantMap, "an object", ToMap},
};

const TConverter* ConverterFor(int type)
{
    for (const TConverter& c : kConverters)
        if (c.type == type)
            return &c;
    return nullptr;
}

// The enumeration behind a property, or an invalid one. When the property does not lead to it
// directly, it is looked up by its bare name in the meta-object that declares the type:
// "Tk::TAlignment" is cut after the last colon to "TAlignment", and a name without a colon stays
// whole.
QMetaEnum EnumOf(const QMetaProperty& prop)
{
    QMetaEnum e = prop.enumerator();
    if (e.isValid())
        return e;
    if (const QMetaObject* mo = prop.metaType().metaObject()) {
        QByteArray name = prop.metaType().name();
        name = name.mid(name.lastIndexOf(':') + 1);
        int i = mo->indexOfEnumerator(name.constData());
        if (i >= 0)
            return mo->enumerator(i);
    }
    return {};
}
}  // namespace

TLayoutReader::TLayoutReader(TComponent* root, const THandlerTable& handlers) : root_(root), handlers_(handlers) {}

// Registering a name again replaces its earlier factory.
void TLayoutReader::RegisterClass(const String& className, TComponentFactory factory)
{
    Registry()[className] = std::move(factory);
}

TComponent* TLayoutReader::CreateComponent(const String& className, TComponent* owner)
{
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second(owner);
}

// Never returns. Callers rely on that and use the checked value straight after the call, without a
// return or an else. An empty property leaves that part out of the message.
void TLayoutReader::Fail(const TComponent* component, const String& property, const String& what) const
{
    String who = component ? component->Name() : String();
    if (who.isEmpty())
        who = QStringLiteral("(unnamed)");
    if (property.isEmpty())
        throw ELayoutError(QStringLiteral("Layout error in %1: %2").arg(who, what));
    throw ELayoutError(QStringLiteral("Layout error in %1, property %2: %3").arg(who, property, what));
}

void TLayoutReader::Read(const QByteArray& json)
{
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw ELayoutError(QStringLiteral("Layout error: %1 at offset %2").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject())
        throw ELayoutError(QStringLiteral("Layout error: the layout is not a JSON object"));
    QJsonObject top = doc.object();
    String cls = top.value(QStringLiteral("class")).toString();
    QObject* meta = root_->MetaObject();
    String rootClass = meta ? QString::fromLatin1(meta->metaObject()->className()) : String();
    if (cls != rootClass)
        Fail(root_, QStringLiteral("class"),
             QStringLiteral("the layout is for %1, not %2")
                 .arg(cls.isEmpty() ? QStringLiteral("nothing") : cls, rootClass));
    // Lists left from an earlier Read would otherwise be worked through again.
    created_.clear();
    fixups_.clear();
    root_->SetLoading(true);
    ReadNode(top, root_);
    // Only now does every component exist, so a reference may name one that stands later in the
    // layout. The root itself can be named too.
    for (const Fixup& f : fixups_) {
        TComponent* target = root_->FindComponent(f.target);
        if (!target && root_->Name() == f.target)
            target = root_;
        if (!target)
            Fail(f.component, f.property, QStringLiteral("no component named %1").arg(f.target));
        try {
            f.component->SetReference(f.property, target);
        } catch (const ELayoutError&) {
            // Already names its component and property, so it passes unchanged; other exceptions
            // gain both below.
            throw;
        } catch (const std::exception& e) {
            Fail(f.component, f.property, QString::fromStdString(e.what()));
        }
    }
    // Runs in order of creation, parents before their children and the root last, when properties,
    // events and references are all set.
    for (TComponent* c : created_)
        c->Loaded();
    root_->Loaded();
}

void TLayoutReader::ReadNode(const QJsonObject& node, TComponent* component)
{
    ApplyProperties(node, component);
    ReadChildren(node, component);
}

void TLayoutReader::ReadChildren(const QJsonObject& node, TComponent* parent)
{
    QJsonValue children = node.value(QStringLiteral("children"));
    if (children.isUndefined())
        return;
    if (!children.isArray())
        Fail(parent, QStringLiteral("children"), QStringLiteral("expects an array"));
    for (const QJsonValue& v : children.toArray()) {
        if (!v.isObject())
            Fail(parent, QStringLiteral("children"), QStringLiteral("every child must be an object"));
        QJsonObject child = v.toObject();
        String cls = child.value(QStringLiteral("class")).toString();
        String name = child.value(QStringLiteral("name")).toString();
        // The root owns the component however deep it sits; the nesting comes from InsertChild
        // below.
        TComponent* c = CreateComponent(cls, root_);
        if (!c)
            throw ELayoutError(QStringLiteral("Layout error in %1: unknown class %2")
                                   .arg(name.isEmpty() ? QStringLiteral("(unnamed)") : name,
                                        cls.isEmpty() ? QStringLiteral("(none)") : cls));
        // Recorded before its own children are read, which puts parents first in created_.
        created_.push_back(c);
        // Set before the name and properties, so that a control can put off work until Loaded, as
        // TLabel does with its look.
        c->SetLoading(true);
        try {
            c->SetName(name);
        } catch (const std::exception& e) {
            Fail(c, QStringLiteral("name"), QString::fromStdString(e.what()));
        }
        try {
            parent->InsertChild(c);
        } catch (const std::exception& e) {
            Fail(c, String(), QString::fromStdString(e.what()));
        }
        ReadNode(child, c);
    }
}

// Applies one node in a fixed order: bounds, other properties, events. References are only noted
// for Read. The keys are sorted into these groups before any of the other properties is written,
// so an unknown property fails with only the bounds changed.
void TLayoutReader::ApplyProperties(const QJsonObject& node, TComponent* component)
{
    QObject* obj = component->MetaObject();
    auto* control = dynamic_cast<TControl*>(component);

    // Bounds first, in one move.
    bool anyBounds = false;
    int b[4] = {0, 0, 0, 0};
    // Sides the layout leaves out keep their present values: a control at 10, 20 sized 80 x 25
    // with only Width 200 stored gets SetBounds(10, 20, 200, 25).
    if (control) {
        b[0] = control->Left();
        b[1] = control->Top();
        b[2] = control->Width();
        b[3] = control->Height();
    }
    for (int i = 0; i < 4; ++i) {
        QJsonValue v = node.value(kBounds[i]);
        if (v.isUndefined())
            continue;
        if (!control)
            Fail(component, kBounds[i], QStringLiteral("unknown property"));
        // toInt gives 0 for a fraction or a number beyond int, so 2.5 compares unequal to 0 and is
        // refused.
        if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()))
            Fail(component, kBounds[i], QStringLiteral("expects a whole number, not %1").arg(Describe(v)));
        b[i] = v.toInt();
        anyBounds = true;
    }
    if (anyBounds)
        control->SetBounds(b[0], b[1], b[2], b[3]);

    std::vector<std::pair<int, String>> ordered;
    std::vector<String> events;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const String& key = it.key();
        if (key == QLatin1String("class") || key == QLatin1String("name") || key == QLatin1String("children") ||
            kBounds.contains(key))
            continue;
        // The capital after "On" marks an event: "OnClick" is one, while a key such as "Only" is
        // looked up as a property.
        if (key.startsWith(QLatin1String("On")) && key.size() > 2 && key[2].isUpper()) {
            events.push_back(key);
            continue;
        }
        if (component->IsReference(key)) {
            if (!it.value().isString())
                Fail(component, key, QStringLiteral("expects a component name, not %1").arg(Describe(it.value())));
            fixups_.push_back({component, key, it.value().toString()});
            continue;
        }
        int index = obj ? obj->metaObject()->indexOfProperty(key.toLatin1().constData()) : -1;
        // Only published properties of our own classes, not Qt's ("enabled").
        if (index < 0 ||
            !QByteArray(obj->metaObject()->property(index).enclosingMetaObject()->className()).startsWith('T'))
            Fail(component, key, QStringLiteral("unknown property"));
        ordered.emplace_back(index, key);
    }
    // QJsonObject hands out keys alphabetically, so the order is set here by property index:
    // inherited properties first, then as declared. For TLabel, WordWrap is thus written before
    // Transparent. Moving a Q_PROPERTY line changes the order of the writes.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [index, key] : ordered)
        WriteProperty(component, obj->metaObject()->property(index), node.value(key));

    // Bound after the property writes above, which therefore cannot run the handlers named here.
    for (const String& event : events) {
        QJsonValue v = node.value(event);
        if (!v.isString())
            Fail(component, event, QStringLiteral("expects a handler name, not %1").arg(Describe(v)));
        bool known = false;
        try {
            known = component->BindEvent(event, handlers_, v.toString());
        } catch (const std::exception& e) {
            Fail(component, event, QString::fromStdString(e.what()));
        }
        if (!known)
            Fail(component, event, QStringLiteral("unknown event"));
    }
}

// Turns names into a value of the property's enumeration type. A flag property takes an array
// whose values are or-ed together: names worth 1 and 4 give 5, and an empty array gives 0. Other
// enumerations take a single name.
QVariant TLayoutReader::EnumValue(const TComponent* component, const QMetaProperty& prop, const QJsonValue& value) const
{
    const String name = QString::fromLatin1(prop.name());
    QMetaEnum e = EnumOf(prop);
    if (!e.isValid())
        Fail(component, name, QStringLiteral("enumeration without names"));
    int iv = 0;
    bool ok = false;
    if (e.isFlag()) {
        if (!value.isArray())
            Fail(component, name, QStringLiteral("expects an array of names, not %1").arg(Describe(value)));
        for (const QJsonValue& k : value.toArray()) {
            int one = k.isString() ? e.keyToValue(k.toString().toLatin1().constData(), &ok) : -1;
            // For an element that is not a text, ok still holds the previous element's result, so
            // the kind is tested again.
            if (!k.isString() || !ok)
                Fail(component, name, QStringLiteral("unknown value %1").arg(Describe(k)));
            iv |= one;
        }
    } else {
        if (!value.isString())
            Fail(component, name, QStringLiteral("expects a name, not %1").arg(Describe(value)));
        iv = e.keyToValue(value.toString().toLatin1().constData(), &ok);
        if (!ok)
            Fail(component, name, QStringLiteral("unknown value %1").arg(Describe(value)));
    }
    // The variant is read from the int's memory as the property's own type, which takes the
    // enumeration to be stored as an int.
    return QVariant(prop.metaType(), &iv);
}

void TLayoutReader::WriteProperty(TComponent* component, const QMetaProperty& prop, const QJsonValue& value)
{
    const String name = QString::fromLatin1(prop.name());
    QVariant v;
    // Enumerations have type ids of their own, which kConverters does not list.
    if (prop.isEnumType()) {
        v = EnumValue(component, prop, value);
    } else {
        const TConverter* converter = ConverterFor(prop.metaType().id());
        if (!converter)
            Fail(component, name, QStringLiteral("cannot be stored"));
        std::optional<QVariant> converted = converter->convert(value);
        if (!converted)
            Fail(component, name,
                 QStringLiteral("expects %1, not %2").arg(QString::fromLatin1(converter->expected), Describe(value)));
        v = std::move(*converted);
    }
    try {
        if (!prop.write(component->MetaObject(), v))
            Fail(component, name, QStringLiteral("the value %1 was refused").arg(Describe(value)));
    } catch (const ELayoutError&) {
        // Lets the refusal thrown just above through as it is; what a setter throws is given the
        // component and property below.
        throw;
    } catch (const std::exception& e) {
        Fail(component, name, QString::fromStdString(e.what()));
    }
}

// OnCreate runs once the tree is complete and Loaded has been called throughout, so a handler can
// use the form's components. A layout error leaves by exception before it.
void LoadFormLayout(TForm& form, const QByteArray& json)
{
    TLayoutReader(&form, form.Handlers()).Read(json);
    if (form.OnCreate)
        form.OnCreate(&form);
}
