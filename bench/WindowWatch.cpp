// Starts a program and reports when its windows become visible, from X
// events rather than by polling, so the watcher takes no processor time
// from the program it measures.
//
//   window_watch SETTLE_MS TITLE... -- COMMAND [ARGS...]
//
// Prints one line "TITLE MS" per title, the milliseconds from the fork of
// COMMAND until a window with that title is viewable, in the order they
// appear; then, SETTLE_MS after the last one, it ends the program and prints
// "peak-kib N", its peak resident memory. A title matches a window name
// equal to it, or equal to it followed by the separator Qt puts before an
// application's display name. The program gets VX_T0_NS, the fork moment in
// CLOCK_REALTIME nanoseconds. Exits 1 if a title is not seen within 20 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {
double Now(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

std::string WindowName(Display* dpy, Window w)
{
    static const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(dpy, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

bool Matches(const std::string& name, const std::string& title)
{
    if (name == title)
        return true;
    for (const char* sep : {" \xe2\x80\x94 ", " - "})
        if (name.rfind(title + sep, 0) == 0)
            return true;
    return false;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // windows vanish while we look

struct Watch {
    std::vector<std::string> titles;
    std::vector<double> seenAt;  // < 0 until seen
};

// Looks at w and everything below it for a viewable window with a title.
void Inspect(Display* dpy, Window w, Watch& watch, double now)
{
    XWindowAttributes attr{};
    if (!XGetWindowAttributes(dpy, w, &attr) || attr.map_state != IsViewable)
        return;
    const std::string name = WindowName(dpy, w);
    if (!name.empty())
        for (size_t i = 0; i < watch.titles.size(); ++i)
            if (watch.seenAt[i] < 0 && Matches(name, watch.titles[i]))
                watch.seenAt[i] = now;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            Inspect(dpy, children[i], watch, now);
        if (children)
            XFree(children);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    int split = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0) {
            split = i;
            break;
        }
    if (argc < 5 || split < 3 || split + 1 >= argc) {
        std::fprintf(stderr, "usage: window_watch SETTLE_MS TITLE... -- COMMAND [ARGS...]\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    Watch watch;
    for (int i = 2; i < split; ++i)
        watch.titles.emplace_back(argv[i]);
    watch.seenAt.assign(watch.titles.size(), -1);

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "window_watch: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = Now(CLOCK_MONOTONIC);
    const pid_t child = fork();
    if (child == 0) {
        char t0[32];
        std::snprintf(t0, sizeof t0, "%.0f", Now(CLOCK_REALTIME) * 1e6);
        setenv("VX_T0_NS", t0, 1);
        close(ConnectionNumber(dpy));
        execvp(argv[split + 1], argv + split + 1);
        std::perror("window_watch: exec");
        _exit(127);
    }

    auto allSeen = [&] {
        for (double t : watch.seenAt)
            if (t < 0)
                return false;
        return true;
    };
    double lastSeen = -1;
    int status = 0;
    bool exited = false;
    while (true) {
        const double now = Now(CLOCK_MONOTONIC);
        if (!allSeen() && now - start > 20000)
            break;
        if (allSeen()) {
            if (lastSeen < 0)
                lastSeen = now;
            if (now - lastSeen >= settleMs)
                break;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const double at = Now(CLOCK_MONOTONIC) - start;
            Window w = 0;
            if (ev.type == CreateNotify) {
                // Window manager frames: their own children's maps arrive there.
                XSelectInput(dpy, ev.xcreatewindow.window, SubstructureNotifyMask);
                w = ev.xcreatewindow.window;
            } else if (ev.type == MapNotify) {
                w = ev.xmap.window;
            } else if (ev.type == ReparentNotify) {
                w = ev.xreparent.parent;
            }
            if (w)
                Inspect(dpy, w, watch, at);
        }
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, 5);
    }

    rusage usage{};
    if (!exited) {
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
    } else {
        getrusage(RUSAGE_CHILDREN, &usage);
    }
    bool ok = true;
    for (size_t i = 0; i < watch.titles.size(); ++i) {
        if (watch.seenAt[i] < 0) {
            std::printf("%s never\n", watch.titles[i].c_str());
            ok = false;
        } else {
            std::printf("%s %.1f\n", watch.titles[i].c_str(), watch.seenAt[i]);
        }
    }
    std::printf("peak-kib %ld\n", usage.ru_maxrss);
    XCloseDisplay(dpy);
    return ok ? 0 : 1;
}
