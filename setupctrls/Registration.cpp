/*
 * Ties the class names found in stored layouts to the component classes, the toolkit's first and
 * then the card's own, so this has to run before a layout that names one of them is read.
 */
#include "Registration.h"

#include "BoardHighlight.h"
#include "BoardImage.h"
#include "LayoutReader.h"
#include "RadioPanel.h"
#include "SetupSupporter.h"
#include "ThreeJumper.h"
#include "ToolkitRegistration.h"
#include "TwoJumper.h"

void RegisterSetupControls()
{
    RegisterToolkitClasses();
    TLayoutReader::RegisterClass<TBoardImage>(QStringLiteral("TBoardImage"));
    TLayoutReader::RegisterClass<TBoardHighlight>(QStringLiteral("TBoardHighlight"));
    TLayoutReader::RegisterClass<TRadioPanel>(QStringLiteral("TRadioPanel"));
    TLayoutReader::RegisterClass<TTwoJumper>(QStringLiteral("TTwoJumper"));
    TLayoutReader::RegisterClass<TThreeJumper>(QStringLiteral("TThreeJumper"));
    TLayoutReader::RegisterClass<TSetupSupporter>(QStringLiteral("TSetupSupporter"));
}
