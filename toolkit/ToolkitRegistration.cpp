/*
 * Ties class names to toolkit types in the stored-layout reader, once per process however often it
 * is called.
 */
#include "ToolkitRegistration.h"

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Label.h"
#include "LayoutReader.h"
#include "MainMenu.h"
#include "Memo.h"

void RegisterToolkitClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call made while they run returns at once instead of
    // starting over.
    done = true;
    TLayoutReader::RegisterClass<TMainMenu>(QStringLiteral("TMainMenu"));
    TLayoutReader::RegisterClass<TMenuItem>(QStringLiteral("TMenuItem"));
    TLayoutReader::RegisterClass<TLabel>(QStringLiteral("TLabel"));
    TLayoutReader::RegisterClass<TEdit>(QStringLiteral("TEdit"));
    TLayoutReader::RegisterClass<TComboBox>(QStringLiteral("TComboBox"));
    TLayoutReader::RegisterClass<TMemo>(QStringLiteral("TMemo"));
    TLayoutReader::RegisterClass<TButton>(QStringLiteral("TButton"));
}
