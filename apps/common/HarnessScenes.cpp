// The headless harness boots whatever the apps can boot.
#include "AppScenes.h"
#include "engine/platform/headless/Harness.h"

void engine::RegisterHarnessScenes() { RegisterAppScenes(); }
