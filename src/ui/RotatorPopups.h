// Builds the rotator popup, the daily gift and the rating prompt into the popup layer, and
// reports what they show for the runner's state.
#pragma once
#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}
class PopupController;

// `width` is the popups' panel width, `screen` the size of a screen-wide shield.
void BuildRotatorPopups(engine::Node* popupLayer, PopupController* popups, float width, engine::Vec2 screen);
// Adds the shown popups to "visible", and "gift" (cells) and "stars" (lit) while shown.
void DescribeRotatorPopups(engine::Json& state);
