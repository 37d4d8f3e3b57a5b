// Registers the toolkit's own controls with the stored-layout reader.
#pragma once

// Idempotent; RegisterSetupControls runs it too.
void RegisterToolkitClasses();
