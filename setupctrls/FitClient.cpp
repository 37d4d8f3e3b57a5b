/*
 * Fits a form's client area around its visible controls, after shifting the unaligned ones toward
 * the top left corner; a form with none visible is left as it is.
 */
#include "FitClient.h"

#include "Form.h"

#include <algorithm>

void FitClientToControls(TForm& form)
{
    bool any = false;
    TRect box;
    for (int i = 0, n = form.ControlCount(); i < n; ++i) {
        const TControl* c = form.Controls(i);
        if (!c->Visible())
            continue;
        const TRect r = c->BoundsRect();
        if (!any) {
            box = r;
            any = true;
        } else {
            box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
                   std::max(box.Bottom, r.Bottom)};
        }
    }
    if (!any)
        return;
    // For a box from (10, 20) to (110, 70), controls move by -10 and -20 and the client area
    // becomes 100 by 50.
    if (box.Left != 0 || box.Top != 0)
        for (int i = 0, n = form.ControlCount(); i < n; ++i) {
            TControl* c = form.Controls(i);
            // Aligned controls are placed by their alignment, wherever they stood.
            if (c->Visible() && c->Align() == alNone)
                c->SetBounds(c->Left() - box.Left, c->Top() - box.Top, c->Width(), c->Height());
        }
    form.SetClientWidth(box.Width());
    form.SetClientHeight(box.Height());
}
