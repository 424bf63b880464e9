// The game's state as JSON, for the headless runner's "state" and "cell" and the web hook.
#pragma once
#include "engine/core/Json.h"

engine::Json DescribeGameState();
// {"pos":[x,y]} of board cell `index`; {"error":...} when there is no such cell.
engine::Json DescribeCell(int index);
