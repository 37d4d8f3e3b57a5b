/*
 * Swaps in a Qt message handler that queues each message instead of printing it, and later puts
 * the former handler back and feeds it the queue in arrival order. A fatal message cuts this
 * short: the handler itself writes either the display line or the whole queue, then ends the
 * process. Threads share the queue under one mutex.
 */
#include "DisplayGuard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct HeldMessage {
    QtMsgType type;
    // Owned copies, because a message context carries bare pointers that need not outlive the
    // logging call. A null pointer becomes an empty array, which Replay turns back into null.
    QByteArray category, file, function;
    int line;
    QString text;
};

// Messages may come from the threads that prepare fonts and the photograph
// while the application connects.
std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler previous = nullptr;
bool holding = false;
QByteArray program;

QByteArray Environment(const char* name) { return qgetenv(name); }

// Whether a platform plugin said it could not reach its display.
bool HeldNoDisplay()
{
    // Takes no lock: Hold calls this with heldLock already taken. The whole queue is searched,
    // since the plugin's complaint may precede the fatal message.
    for (const HeldMessage& m : held)
        if (m.text.contains(QLatin1String("could not connect to display")) ||
            m.text.contains(QLatin1String("Failed to create wl_display")))
            return true;
    return false;
}

void Replay(const HeldMessage& m)
{
    const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                     m.function.isEmpty() ? nullptr : m.function.constData(),
                                     m.category.isEmpty() ? nullptr : m.category.constData());
    previous(m.type, context, m.text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.category, context.file, context.function, context.line, text});
    if (type != QtFatalMsg)
        return;
    if (HeldNoDisplay()) {
        const QByteArray line = UnreachableDisplayLine(program, Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                                                       Environment("WAYLAND_DISPLAY"));
        std::fwrite(line.constData(), 1, line.size(), stderr);
    } else {
        for (const HeldMessage& m : held)
            Replay(m);
    }
    // _exit does not flush stdio buffers, so this must come first.
    std::fflush(stderr);
    // Qt's state is half made and it would abort on return: leave now.
    _exit(1);
}
}  // namespace

QByteArray UnreachableDisplayLine(const QByteArray& programPath, const QByteArray& platform, const QByteArray& display,
                                  const QByteArray& waylandDisplay)
{
    // "/usr/bin/app" gives 8 and the name "app"; without a slash, -1 makes mid(0) keep the whole
    // path.
    const int slash = programPath.lastIndexOf('/');
    QByteArray name = programPath.mid(slash + 1);
    if (name.isEmpty())
        name = "this program";
    // The prefix also matches variants such as "wayland-egl".
    if (platform.startsWith("wayland"))
        return name + ": cannot connect to the Wayland display \"" +
               (waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay) +
               "\"; is its compositor running?\n";
    return name + ": cannot connect to the X display \"" + display + "\"; is its X server running?\n";
}

void HoldQtMessages(const char* programPath)
{
    if (holding)
        return;
    holding = true;
    // Set before the handler goes in, because Hold may read it from then on.
    program = QByteArray(programPath ? programPath : "");
    previous = qInstallMessageHandler(Hold);
}

void ReleaseQtMessages()
{
    if (!holding)
        return;
    holding = false;
    qInstallMessageHandler(previous);
    std::vector<HeldMessage> messages;
    {
        // Swapping keeps the lock short, replays outside it and leaves the queue empty for another
        // hold.
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages)
        Replay(m);
}
