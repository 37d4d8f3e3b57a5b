#include "FrameWatch.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <xcb/xcb.h>

namespace {
class TFrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    TFrameExtentsFilter(xcb_atom_t atom, std::function<void(QWidget*)> changed)
        : atom_(atom), changed_(std::move(changed))
    {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->atom != atom_)
            return false;
        QPointer<QWidget> window = QWidget::find(notify->window);
        if (!window)
            return false;
        // Qt handles the event after this filter: it takes the new frame in
        // then, and the window is told once it has.
        QTimer::singleShot(0, window, [this, window] {
            if (window)
                changed_(window);
        });
        return false;
    }

private:
    xcb_atom_t atom_;
    std::function<void(QWidget*)> changed_;
};

}  // namespace

namespace FrameWatch {
void Start(std::function<void(QWidget* window)> changed)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char* name = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return;
    // Lives as long as the program: Qt's connection outlives every window.
    static TFrameExtentsFilter filter(reply->atom, std::move(changed));
    std::free(reply);
    qGuiApp->installNativeEventFilter(&filter);
}
}  // namespace FrameWatch
