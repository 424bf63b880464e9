/*
 * Fills a new component on a node, or turns a list of timed values into an animation track. The
 * component helpers return what they added, so the caller can go on to set the fields they leave
 * alone, such as a label's outline.
 */
#include "engine/kit/SceneKit.h"

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::kit {

SpriteRenderer* AddSprite(Node* node, const std::string& atlasName, int layer, int order, Vec2 size,
                          Color color) {
  auto* sr = node->AddComponent<SpriteRenderer>();
  sr->sprite = atlasName.empty() ? nullptr : Atlas::Get(atlasName);
  sr->sortingLayer = layer;
  sr->sortingOrder = order;
  sr->size = size;
  sr->color = color;
  return sr;
}

TextLabel* AddLabel(Node* node, const std::string& text, float fontSize, Color color, int layer, int order) {
  auto* label = node->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->sortingLayer = layer;
  label->sortingOrder = order;
  return label;
}

AnimationTrack Track(const std::string& path, AnimationTrack::Property property, Keys keys) {
  AnimationTrack t;
  t.path = path;
  t.property = property;
  // The keys keep the order of the list; nothing here sorts them by time.
  for (auto& [time, v] : keys) t.keys.push_back(Keyframe{time, {v[0], v[1], v[2], v[3]}});
  return t;
}

}  // namespace engine::kit
