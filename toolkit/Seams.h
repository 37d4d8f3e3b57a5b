// Where tests replace the platform: the pointer's screen position, the screen
// size, the desktop's monitors, modal message boxes, the standard error report
// and timer grants. Production code calls these; each defaults to the real
// Qt service.
#pragma once

#include "Types.h"

#include <functional>
#include <vector>

namespace Seams {
// Pointer position in screen coordinates.
extern std::function<TPoint()> CursorPos;
// Size of the primary screen in pixels.
extern std::function<TSize()> ScreenSize;
// The desktop's monitors, each with its available area (without panels and
// docks), in screen coordinates.
extern std::function<std::vector<TMonitor>()> Monitors;
// A modal message box; returns the button pressed (ID* below).
extern std::function<int(const String& text, const String& caption, unsigned flags)> MessageBox;
// The application's standard error report: a message box with the error's text.
extern std::function<void(const String& message)> ErrorReport;
// Asks the system for a periodic timer on an object; returns the timer id,
// 0 when none is granted.
extern std::function<int(QObject* target, int intervalMs)> StartTimer;
}  // namespace Seams

// Message box flags and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;

int MessageBox(const String& text, const String& caption, unsigned flags);

// Hands an error to the standard error report.
void ReportException(const std::exception& e);
// Runs fn; an exception from it goes to the standard error report instead of
// unwinding into Qt's event loop.
void Guarded(const std::function<void()>& fn);
// Runs fn under Guarded and returns its answer, or fallback when it failed:
// for the entries from Qt that must answer something.
template <class T, class Fn>
T GuardedOr(T fallback, Fn&& fn)
{
    Guarded([&] { fallback = fn(); });
    return fallback;
}
