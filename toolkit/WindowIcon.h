// The program's window icon, in the form Qt hands to the window manager.
#pragma once

#include <QIcon>

class QImage;

// The icon of picture, with exactly the pixels a plain QIcon(QPixmap) of it
// gives every window, but kept as straight (not premultiplied) ARGB: the form
// Qt sends windows on X11. A pixmap in its usual premultiplied form is
// converted back, 4 bytes a pixel, for each window that gets the icon.
QIcon WindowIcon(const QImage& picture);
