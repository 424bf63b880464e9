// The game scene "GameScene": camera, background, board, slots, labels, effect templates,
// pools and the game controller, built from the content folder.
#pragma once

void RegisterGameScenes();
