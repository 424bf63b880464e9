// The engine demo scene "Demo": sprites, text, a tween, a routine, a button with a sound and
// a particle burst, drawn the same on every target. The game scene replaces it.
#pragma once

void RegisterDemoScene();
