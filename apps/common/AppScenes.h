// What the apps can boot: the game's services and scenes and the engine demo, registered
// from the app layer so the engine never names game code.
#pragma once

// Registers the game's services (sound recipes and the like), the game scenes and the demo
// scene. Call it after the engine started and before the first scene loads; safe to repeat.
void RegisterAppScenes();
