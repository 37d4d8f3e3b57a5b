// What a control asks of the container that holds it, and all it asks. A
// TWinControl answers; the control knows its container only through this,
// so the control's unit does not depend on the container's.
#pragma once

#include <vector>

class QWidget;
class TControl;
class TWinControl;

class TControlParent {
public:
    // The container as the control it is, whose colour, font, client size
    // and form a child follows, and as the container Parent() returns.
    virtual TControl* AsControl() = 0;
    virtual TWinControl* AsWinControl() = 0;
    // The widget a child's widget goes into (a form keeps its menu bar
    // outside it).
    virtual QWidget* ClientWidget() = 0;

    // Child bookkeeping: a child joined or left (the tab order follows), or
    // an aligned child changed and the children are laid out again.
    virtual void ChildAdded(TControl* child) = 0;
    virtual void ChildRemoved(TControl* child) = 0;
    virtual void AlignControls() = 0;

    // Focus tracking, which the form keeps for its window: the focused
    // control, and a control that takes the focus. A container between the
    // control and its form passes both on.
    virtual TWinControl* ActiveControl() const = 0;
    virtual void FocusControl(TWinControl* control) = 0;
    // The drawn children that may take the focus, in the order Tab and the
    // arrow keys take them.
    virtual std::vector<TControl*> DrawnTabOrder() const = 0;

protected:
    ~TControlParent() = default;
};
