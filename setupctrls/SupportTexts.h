// The texts of the help and technical support windows, composed from the
// support component's properties. Pure functions: same values, same bytes.
#pragma once

#include "Types.h"

#include <QByteArray>

// The help window's RTF document. series adds " Series" after the card's
// name, multiPort the note about repeating the setup for each option group,
// listsInstalledCards the pointer to the File menu's list of installed cards.
QByteArray HelpDocumentRtf(const String& companyName, const String& cardName, bool series, bool multiPort,
                           bool listsInstalledCards);

// The technical support window's text; paragraphs are separated by CR LF.
String TechSupportText(const String& companyName, const String& callHow);

// A name as RTF text: braces and backslashes escaped, other characters as
// Windows-1252 escapes or, outside that code page, Unicode escapes.
QByteArray RtfEscape(const String& text);
