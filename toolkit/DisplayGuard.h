// Qt ends a program whose windowing platform cannot reach its display (a
// stale DISPLAY, a stopped server) with an abort, a core file and the advice
// to reinstall the program. Between HoldQtMessages and ReleaseQtMessages,
// Qt's messages are held back; a fatal one ends the program with exit code 1
// and one line on standard error that names the display (or, for any other
// fatal end, what Qt said). Releasing hands the held messages on as they came.
#pragma once

#include <QByteArray>

void HoldQtMessages(const char* programPath);
void ReleaseQtMessages();

// The line said when the platform could not reach its display: the program's
// name, and the display of the platform asked for ("wayland..." names
// WAYLAND_DISPLAY, anything else DISPLAY), empty values included.
QByteArray UnreachableDisplayLine(const QByteArray& programPath, const QByteArray& platform, const QByteArray& display,
                                  const QByteArray& waylandDisplay);
