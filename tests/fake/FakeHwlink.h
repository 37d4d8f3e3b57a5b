// What the stand-in driver library and the tests that load it agree on.
//
// The program loads the library by its bare name, so the dynamic loader's
// search path decides which one a process gets; glibc reads LD_LIBRARY_PATH
// once, at process start. The tests that need a library therefore run as
// ctest entries of their own, with the library's directory on that path and
// kVariantVariable saying which library it is. Without it no library is
// within reach.
#pragma once

namespace FakeHwlink {

// "complete" or "partial"; unset when no library can be found.
inline constexpr const char* kVariantVariable = "FAKE_HWLINK";
// The number of cards GetNumCards reports, read at every call; 0 when unset.
inline constexpr const char* kCardsVariable = "FAKE_HWLINK_CARDS";

// The names the partial library lacks: one in the middle of the list, and
// the last.
inline constexpr const char* kPartialLacks[] = {"WDGPet", "RelOutPortDWord"};

}  // namespace FakeHwlink
