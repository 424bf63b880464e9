// What the game registers with the engine before its first scene: sound recipes and the like.
#pragma once

// Safe to call more than once.
void RegisterGameServices();
