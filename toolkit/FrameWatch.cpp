#include "FrameWatch.h"

#include "Seams.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {
// xcb's "none" values are enumerators; these are the plain ids.
constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Atoms last as long as the display connection, which is the program's: each
// is asked of the server once.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    static std::map<std::string, xcb_atom_t> known;
    if (auto it = known.find(name); it != known.end())
        return it->second;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : kNoAtom;
    if (atom != kNoAtom)
        known.emplace(name, atom);
    return atom;
}

xcb_window_t Root(xcb_connection_t* c)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : kNoWindow;
}

// The window of an X11 platform window that exists already.
xcb_window_t NativeWindow(const QWidget* window)
{
    const QWindow* w = window ? window->windowHandle() : nullptr;
    return w && w->handle() ? static_cast<xcb_window_t>(w->winId()) : kNoWindow;
}

std::optional<xcb_window_t> WindowProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The root's _NET_SUPPORTED names the atom, and the window manager that
// wrote it still runs: its check window names itself (a manager that has
// ended leaves the root's properties behind).
bool WindowManagerSupports(xcb_connection_t* c, const char* name)
{
    const xcb_window_t root = Root(c);
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::optional<xcb_window_t> wm = WindowProperty(c, root, check);
    if (!wm || WindowProperty(c, *wm, check) != wm)
        return false;
    const xcb_atom_t wanted = Atom(c, name);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

std::optional<TFrameMargins> FrameOf(xcb_connection_t* c, xcb_window_t w)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom; a window manager that says more than a
    // screen's worth is not believed.
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    constexpr uint32_t kMost = 4096;
    if (v[0] > kMost || v[1] > kMost || v[2] > kMost || v[3] > kMost)
        return std::nullopt;
    return TFrameMargins{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                         static_cast<int>(v[3])};
}

// The program's own request to activate one of its windows, as the X server
// hands it back: a request goes to the root window for the window manager,
// and every client listening on the root hears it, the program included.
bool IsOwnActivationRequest(const xcb_generic_event_t* event, xcb_atom_t activeWindow)
{
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // Source 1: an application asks (2 would be a pager or a taskbar).
    return message->type == activeWindow && message->format == 32 && message->data.data32[0] == 1 &&
           QWidget::find(message->window);
}

class TFrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    TFrameExtentsFilter(xcb_atom_t atom, xcb_atom_t activeWindow, std::function<void(QWidget*)> changed)
        : atom_(atom), activeWindow_(activeWindow), changed_(std::move(changed))
    {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Qt takes its own request to activate a window, heard back, for the
        // activation: the window counts as active, and the program paints
        // what goes with that, before the window manager has handled the
        // window's mapping, let alone given it the focus. mutter, busy with
        // that mapping, never took what the main window painted then into
        // its picture of the main window (a circle's glow, a few
        // milliseconds after its medium look): the screen kept the old look
        // until the main window painted again. The window is active once the
        // window manager gives it the focus, as the focus events that follow
        // tell.
        if (activeWindow_ != kNoAtom && IsOwnActivationRequest(event, activeWindow_))
            return true;
        // Everything else goes on to Qt, after the filter.
        Guarded([&] { Heard(event); });
        return false;
    }

private:
    void Heard(const xcb_generic_event_t* event)
    {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != atom_)
            return;
        QPointer<QWidget> window = QWidget::find(notify->window);
        if (!window)
            return;
        // Qt handles the event after this filter: it takes the new frame in
        // then, and the window is told once it has.
        QTimer::singleShot(0, window, [this, window] {
            Guarded([&] {
                if (window)
                    changed_(window);
            });
        });
    }

    xcb_atom_t atom_;
    xcb_atom_t activeWindow_;
    std::function<void(QWidget*)> changed_;
};

class TWorkAreaFilter : public QAbstractNativeEventFilter {
public:
    TWorkAreaFilter(xcb_window_t root, xcb_atom_t atom, std::function<void()> changed)
        : root_(root), atom_(atom), changed_(std::move(changed))
    {}
    // Never takes the event.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == root_ && notify->atom == atom_)
            Guarded(changed_);
        return false;
    }

private:
    xcb_window_t root_;
    xcb_atom_t atom_;
    std::function<void()> changed_;
};

}  // namespace

namespace FrameWatch {
void Start(std::function<void(QWidget* window)> changed)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const xcb_atom_t atom = Atom(connection, "_NET_FRAME_EXTENTS");
    if (atom == kNoAtom)
        return;
    // Lives as long as the program: Qt's connection outlives every window.
    static TFrameExtentsFilter filter(atom, Atom(connection, "_NET_ACTIVE_WINDOW"), std::move(changed));
    qGuiApp->installNativeEventFilter(&filter);
}

bool WindowManagerTells()
{
    xcb_connection_t* c = Connection();
    return c && WindowManagerSupports(c, "_NET_FRAME_EXTENTS");
}

std::optional<TFrameMargins> Told(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t w = NativeWindow(window);
    if (!c || w == kNoWindow)
        return std::nullopt;
    return FrameOf(c, w);
}

bool Request(const QWidget* window)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t w = NativeWindow(window);
    if (!c || w == kNoWindow || !WindowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"))
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = w;
    request.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    return true;
}

std::optional<TFrameMargins> Ask(const QWidget* window, int timeoutMs)
{
    if (std::optional<TFrameMargins> told = Told(window))
        return told;
    if (!Request(window))
        return std::nullopt;
    // The answer is a property on the window. Waiting here, rather than in
    // the event loop, keeps the window from being mapped before it can be
    // placed with its real frame; a window manager that does not answer in
    // time leaves the window to be corrected when it maps it.
    QDeadlineTimer deadline(timeoutMs);
    do {
        if (std::optional<TFrameMargins> told = Told(window))
            return told;
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

std::optional<TRect> WorkArea()
{
    xcb_connection_t* c = Connection();
    if (!c || !WindowManagerSupports(c, "_NET_WORKAREA"))
        return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    constexpr uint32_t kMost = 1 << 16;
    if (v[0] > kMost || v[1] > kMost || v[2] == 0 || v[3] == 0 || v[2] > kMost || v[3] > kMost)
        return std::nullopt;
    return Bounds(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
}

void WatchWorkArea(std::function<void()> changed)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    static TWorkAreaFilter filter(Root(c), Atom(c, "_NET_WORKAREA"), std::move(changed));
    qGuiApp->installNativeEventFilter(&filter);
}
}  // namespace FrameWatch
