// The "Technical Support" window: how to reach the maker's support, and a
// Close button. Built once, then only hidden and shown again.
#pragma once

#include "Form.h"

class TButton;
class TMemo;

class TTechForm : public TForm {
    Q_OBJECT
public:
    explicit TTechForm(TComponent* owner);

    TMemo* TechMemo = nullptr;
    TButton* CloseButton = nullptr;

    // Creates the text and the Close button; closeClick is what Close (and
    // Esc) run.
    void Build(const String& text, const TNotifyEvent& closeClick);
};
