// One place a calibration run reports to: a list of channels, the button that
// starts the run, and a control hidden while it runs. A set refers to the
// host window's variables rather than to the controls, so it reaches whatever
// control a variable holds when the run gets there (a popup built later, or
// rebuilt); a null variable, or no variable at all, is passed over.
#pragma once

class TButton;
class TComboBox;
class TControl;

struct TCalibSet {
    TComboBox** ChannelBoxRef = nullptr;
    TButton** StartButtonRef = nullptr;
    TControl** HideControlRef = nullptr;
    // A fourth control a host may name; the run does not use it.
    TControl** SpareControlRef = nullptr;

    // What each variable holds now, or null.
    TComboBox* ChannelBox() const;
    TButton* StartButton() const;
    TControl* HideControl() const;
};
