/*
 * Holds one process-wide host pointer behind static accessors.
 */
#include "FormHost.h"

namespace {
// Not owned: the protected destructor forbids deleting through it.
TFormHost* current = nullptr;
}  // namespace

TFormHost* TFormHost::Current() { return current; }

void TFormHost::SetCurrent(TFormHost* host) { Change(current, host); }
