// The services' part of the game's state report: the ad's state and the tracker's values.
#pragma once
#include "engine/core/Json.h"

void AddServiceState(engine::Json& state);
// Adds "HouseVideo" to the visible list while the house video is on screen.
void AddServiceVisible(engine::Json& visible);
