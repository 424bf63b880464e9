// The screens' part of the state report: shown layers, popups, buttons and badges, the texts
// of shown labels, the notice, the trophy clip and the music.
#pragma once
#include "engine/core/Json.h"

// Adds to `state`: names to "visible", "texts", "buttons", "notice", "trophy" and "music".
void DescribeScreens(engine::Json& state);
