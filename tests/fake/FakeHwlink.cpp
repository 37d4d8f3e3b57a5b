// A stand-in for the card maker's driver library: the 33 entry points the
// program resolves. Only GetNumCards does anything; it reports the number of
// cards the test asks for, which may be negative, as a failing driver's is.
// Built with FAKE_HWLINK_PARTIAL it lacks the names FakeHwlink.h lists.
#include "FakeHwlink.h"

#include <cstdint>
#include <cstdlib>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int32_t GetNumCards()
{
    const char* cards = std::getenv(FakeHwlink::kCardsVariable);
    return cards ? static_cast<int32_t>(std::strtol(cards, nullptr, 10)) : 0;
}

// The rest are there to be found, never called.
#define FAKE_ENTRY(name)                                                                                               \
    FAKE_EXPORT int32_t name() { return 0; }

FAKE_ENTRY(QueryCardInfo)
FAKE_ENTRY(QueryBARBase)
FAKE_ENTRY(WaitForIRQ)
FAKE_ENTRY(COSWaitForIRQ)
FAKE_ENTRY(WDGHandleIRQ)
FAKE_ENTRY(AbortRequest)
FAKE_ENTRY(CloseCard)
FAKE_ENTRY(WDGInit)
FAKE_ENTRY(WDGSetTimeout)
FAKE_ENTRY(WDGSetResetDuration)
#ifndef FAKE_HWLINK_PARTIAL
FAKE_ENTRY(WDGPet)
#endif
FAKE_ENTRY(WDGReadTemp)
FAKE_ENTRY(WDGReadStatus)
FAKE_ENTRY(WDGStart)
FAKE_ENTRY(WDGStop)
FAKE_ENTRY(EmergencyReboot)
FAKE_ENTRY(InPortB)
FAKE_ENTRY(OutPortB)
FAKE_ENTRY(InPort)
FAKE_ENTRY(OutPort)
FAKE_ENTRY(InPortL)
FAKE_ENTRY(OutPortL)
FAKE_ENTRY(InPortDWord)
FAKE_ENTRY(OutPortDWord)
FAKE_ENTRY(RelInPortB)
FAKE_ENTRY(RelOutPortB)
FAKE_ENTRY(RelInPort)
FAKE_ENTRY(RelOutPort)
FAKE_ENTRY(RelInPortL)
FAKE_ENTRY(RelOutPortL)
FAKE_ENTRY(RelInPortDWord)
#ifndef FAKE_HWLINK_PARTIAL
FAKE_ENTRY(RelOutPortDWord)
#endif
