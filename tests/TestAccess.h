// The one place the tests read or drive what a user cannot reach through the
// window system, Qt's object tree or a screen reader. A class that has such
// state names `friend struct TestAccess;` and nothing more: its header carries
// no member that only tests call.
#pragma once

#include "Control.h"
#include "FramedWindow.h"
#include "LLHWLINK.h"
#include "SetupSupporter.h"
#include "TickWindow.h"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <iterator>

struct TestAccess {
    // Windows (toolkit), the driver library and the support component.

    // The window system has told the window its frame (until then it goes by
    // a guess).
    static bool FrameKnown(const TFramedWindow& window) { return window.place_.FrameKnown(); }

    // The driver library's loader as at the program's start: nothing
    // resolved, not loaded. A library once loaded stays in the process; the
    // next load finds it there.
    static void ForgetDriverLibrary()
    {
        std::fill(std::begin(LLHWLINK::TEntryPoints::resolved_), std::end(LLHWLINK::TEntryPoints::resolved_), nullptr);
        LLHWLINK::GetNumCards = nullptr;
        LLHWLINK::DriverLoaded = false;
    }
    // What the loader resolved the name LLHWLINK::kEntryPoints[index] to.
    static void* DriverEntryPoint(int index) { return LLHWLINK::TEntryPoints::resolved_[index]; }

    // Whether the support component's tick timer runs, as the event
    // dispatcher holds it for the component's tick window.
    static bool TickTimerRunning(const TSetupSupporter& supporter)
    {
        return !QAbstractEventDispatcher::instance()->registeredTimers(supporter.tickWindow_.get()).isEmpty();
    }

    // The board, its circles and their popups.
};
