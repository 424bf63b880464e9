// The smallest scene-building helpers, shared by every layer that builds nodes in code: a
// sprite, a label and an animation track from a list of keys.
#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace engine::kit {

// An empty atlas name draws nothing (the sprite is set later).
SpriteRenderer* AddSprite(Node* node, const std::string& atlasName, int layer, int order, Vec2 size = {0, 0},
                          Color color = Color::White());
TextLabel* AddLabel(Node* node, const std::string& text, float fontSize, Color color, int layer, int order);

using Keys = std::initializer_list<std::pair<float, std::array<float, 4>>>;
AnimationTrack Track(const std::string& path, AnimationTrack::Property property, Keys keys);

}  // namespace engine::kit
