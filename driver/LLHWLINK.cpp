/*
 * Opens the library with dlopen and looks up each name of a fixed table with dlsym, storing every
 * address at the same index in a second table; the first address also becomes the typed pointer
 * that can be called.
 */
#include "LLHWLINK.h"

#include <dlfcn.h>

namespace LLHWLINK {

// Index 0 must stay "GetNumCards", because the loader casts the address in that slot to its
// function type.
const char* const kEntryPoints[kEntryPointCount] = {
    "GetNumCards",
    "QueryCardInfo",
    "QueryBARBase",
    "WaitForIRQ",
    "COSWaitForIRQ",
    "WDGHandleIRQ",
    "AbortRequest",
    "CloseCard",
    "WDGInit",
    "WDGSetTimeout",
    "WDGSetResetDuration",
    "WDGPet",
    "WDGReadTemp",
    "WDGReadStatus",
    "WDGStart",
    "WDGStop",
    "EmergencyReboot",
    "InPortB",
    "OutPortB",
    "InPort",
    "OutPort",
    "InPortL",
    "OutPortL",
    "InPortDWord",
    "OutPortDWord",
    "RelInPortB",
    "RelOutPortB",
    "RelInPort",
    "RelOutPort",
    "RelInPortL",
    "RelOutPortL",
    "RelInPortDWord",
    "RelOutPortDWord",
};

TGetNumCards GetNumCards = nullptr;
bool DriverLoaded = false;
void* TEntryPoints::resolved_[kEntryPointCount] = {};

void LoadDriverLibrary()
{
    if (DriverLoaded)
        return;
    // A bare name: the loader's own search order, never the working directory.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    void** const resolved = TEntryPoints::resolved_;
    bool all = true;
    for (int i = 0; i < kEntryPointCount; ++i) {
        // A missing name leaves null here and the loop goes on, so later slots are still filled.
        resolved[i] = dlsym(handle, kEntryPoints[i]);
        all = all && resolved[i] != nullptr;
    }
    // Set even on a partial result: if only entry 5 is missing, this pointer is non-null while
    // DriverLoaded stays false.
    GetNumCards = reinterpret_cast<TGetNumCards>(resolved[0]);
    DriverLoaded = all;
}

}  // namespace LLHWLINK
