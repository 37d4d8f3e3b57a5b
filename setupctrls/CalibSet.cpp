/*
 * Reads the control behind each host variable at call time, giving null when no variable was
 * named.
 */
#include "CalibSet.h"

namespace {
template <typename T>
T* Held(T** variable)
{
    return variable ? *variable : nullptr;
}
}  // namespace

TComboBox* TCalibSet::ChannelBox() const { return Held(ChannelBoxRef); }
TButton* TCalibSet::StartButton() const { return Held(StartButtonRef); }
TControl* TCalibSet::HideControl() const { return Held(HideControlRef); }
