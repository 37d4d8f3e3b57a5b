// The "Cards installed" window: one line for each of the maker's cards the
// driver reports, and a Close button. Built once, then only hidden and shown
// again from the File menu.
#pragma once

#include "Form.h"

class TButton;
class TMemo;

class TPCIForm : public TForm {
    Q_OBJECT
public:
    explicit TPCIForm(TComponent* owner);

    TMemo* PCIMemo = nullptr;
    TButton* CloseButton = nullptr;

    // Shows the window at once and creates its controls, still empty;
    // closeClick is what Close (and Esc) run.
    void Build(const String& cardName, const TNotifyEvent& closeClick);
};
