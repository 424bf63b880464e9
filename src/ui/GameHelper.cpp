// Scene utilities with no knowledge of the game.
#include "ui/GameHelper.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

// Loops over a copy of the child list, so changes to the node's children cannot disturb the
// iteration.
void GameHelper::DeleteAllChilds(Node* t) {
  if (!t) return;
  std::vector<Node*> children = t->Children();
  for (Node* c : children) c->Destroy();
}

void GameHelper::DeleteDestroyImmediateAllChilds(Node* t) {
  if (!t) return;
  std::vector<Node*> children = t->Children();
  for (Node* c : children) {
    c->SetParent(nullptr, true);
    c->Destroy();
  }
}

// Negative digits round to the left of the point: Round(1234, -2) scales to 12.34, rounds to 12
// and returns 1200.
float GameHelper::Round(float value, int digits) {
  double scale = 1;  // 10^digits by multiplication: exact, and no double pow in the web build
  for (int i = 0; i < digits; ++i) scale *= 10;
  for (int i = 0; i > digits; --i) scale /= 10;
  // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
  int mode = std::fegetround();
  // The rounding mode is shared by the whole thread, so it is changed only when needed and put
  // back afterwards.
  if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(double(value) * scale) / scale;
  if (mode != FE_TONEAREST) std::fesetround(mode);
  return float(r);
}

std::vector<Node*> GameHelper::GetAllObjectsInScene() {
  std::vector<Node*> out;
  Scene* scene = Scene::Current();
  if (!scene) return out;
  for (Node* top : scene->TopLevel()) FindAllChild(top, out);
  return out;
}

// Appends without clearing the list, so a caller can gather several trees into one. Recursion goes
// as deep as the tree.
void GameHelper::FindAllChild(Node* t, std::vector<Node*>& list) {
  if (!t) return;
  list.push_back(t);
  for (Node* c : t->Children()) FindAllChild(c, list);
}

// A sprite 100 wide and 200 high with maxWidth 3 becomes 3 by 6.
void GameHelper::SetSizeFollowWidth(SpriteRenderer* img, float maxWidth) {
  if (!img || !img->sprite || img->sprite->width <= 0) return;
  img->size = Vec2(maxWidth, maxWidth * (img->sprite->height / img->sprite->width));
}

// The height is checked as well because the ratio is a divisor here: 100 by 200 with maxHeight 6
// gives a width of 6 / 2 = 3.
void GameHelper::SetSizeFollowHeight(SpriteRenderer* img, float maxHeight) {
  if (!img || !img->sprite || img->sprite->width <= 0 || img->sprite->height <= 0) return;
  img->size = Vec2(maxHeight / (img->sprite->height / img->sprite->width), maxHeight);
}
