#include "LLHWLINK.h"

#include <dlfcn.h>

namespace LLHWLINK {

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
void* EntryPoints[kEntryPointCount] = {};
bool DriverLoaded = false;

void LoadDriverLibrary()
{
    if (DriverLoaded)
        return;
    // A bare name: the loader's own search order, never the working directory.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    bool all = true;
    for (int i = 0; i < kEntryPointCount; ++i) {
        EntryPoints[i] = dlsym(handle, kEntryPoints[i]);
        all = all && EntryPoints[i] != nullptr;
    }
    GetNumCards = reinterpret_cast<TGetNumCards>(EntryPoints[0]);
    DriverLoaded = all;
}

void ResetForTests()
{
    for (void*& p : EntryPoints)
        p = nullptr;
    GetNumCards = nullptr;
    DriverLoaded = false;
}

}  // namespace LLHWLINK
