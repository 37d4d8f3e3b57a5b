// The card maker's driver library, loaded at run time by its bare file name,
// every entry point resolved by name. Only the installed-cards window loads
// it, and calls nothing but GetNumCards; the support component builds that
// window only for a host window that supplies a text for each card, which
// this card's main window does not, so the program as shipped never loads
// the library. Once loaded, it stays loaded until the program ends.
#pragma once

#include <cstdint>

struct TestAccess;

namespace LLHWLINK {

// The file name the dynamic loader looks for, through its own search order
// (which never includes the current directory).
inline constexpr const char* kLibraryName = "HWLINK.dll";

// The 33 entry points, in the order they are resolved.
inline constexpr int kEntryPointCount = 33;
extern const char* const kEntryPoints[kEntryPointCount];

// Number of the maker's cards in the computer; 0 or less means none.
using TGetNumCards = int32_t (*)();
extern TGetNumCards GetNumCards;

// True once the library is loaded and all 33 names resolved.
extern bool DriverLoaded;

// Loads the library and resolves every name. Does nothing once DriverLoaded;
// after a failed load a later call tries again.
void LoadDriverLibrary();

// What each name resolved to, in the order of kEntryPoints; null when the
// library lacks it. Only the loader writes them, and the program calls
// nothing but GetNumCards (entry 0), so no one else reads them.
class TEntryPoints {
    friend void LoadDriverLibrary();
    friend struct ::TestAccess;

    static void* resolved_[kEntryPointCount];
};

}  // namespace LLHWLINK
