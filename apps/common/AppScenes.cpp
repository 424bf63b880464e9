// What the apps can boot, in the order the first scene needs it: services, then scenes.
#include "AppScenes.h"

#ifndef BP_NO_DEMO_SCENE
#include "demo/DemoScene.h"
#endif
#ifndef BP_WEB_DEMO_ONLY
#include "AppServices.h"
#include "ui/GameServices.h"
#ifndef BP_NO_GAME_SCENE
#include "scene/GameScene.h"
#endif
#endif

void RegisterAppScenes() {
#ifndef BP_WEB_DEMO_ONLY
  RegisterGameServices();
  InstallLocalServices();
#ifndef BP_NO_GAME_SCENE
  RegisterGameScenes();
#endif
#endif
#ifndef BP_NO_DEMO_SCENE
  RegisterDemoScene();
#endif
}
