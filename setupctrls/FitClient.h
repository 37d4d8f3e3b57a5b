// Sizing a window to what it holds.
#pragma once

class TForm;

// Makes the client area exactly as large as the bounding box of the visible
// child controls, moving the controls so that the box starts at the client
// area's top left corner.
void FitClientToControls(TForm& form);
