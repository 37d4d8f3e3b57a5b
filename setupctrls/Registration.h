// Registers the card's components with the stored-layout reader.
#pragma once

void RegisterSetupControls();
