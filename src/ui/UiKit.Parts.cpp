// Finding the sheet's built parts by name, with stand-ins under a refused sheet.
#include "engine/core/Node.h"
#include "engine/kit/SceneSheet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "ui/UiKit.h"

using namespace engine;

namespace ui {

Node* PartAt(Node* root, const char* path) { return SceneSheet::Part(root, path); }

// A missing component is added on the spot, so callers get one to use even when the node at the
// path came without it.
Button* ButtonAt(Node* root, const char* path) { return PartAt(root, path)->GetOrAddComponent<Button>(); }
TextLabel* LabelAt(Node* root, const char* path) {
  return PartAt(root, path)->GetOrAddComponent<TextLabel>();
}
SpriteRenderer* SpriteAt(Node* root, const char* path) {
  return PartAt(root, path)->GetOrAddComponent<SpriteRenderer>();
}

Button* OnClick(Node* root, const char* path, std::function<void()> onClick) {
  Button* b = ButtonAt(root, path);
  b->AddListener(std::move(onClick));
  return b;
}

// Half the width change goes to each side: a 6-wide frame set to 7 returns 0.5. The old width is
// read before it is overwritten, so a repeat call with the same width returns 0.
float FitPanel(Node* panel, float width) {
  SpriteRenderer* frame = SpriteAt(panel, "Frame");
  const float by = (width - frame->size.x) * 0.5f;
  frame->size.x = width;
  return by;
}

// The sign of x picks the direction: by 0.5, -2 becomes -2.5 and 2 becomes 2.5. A node at exactly
// 0 counts as right.
void ShiftOut(Node* node, float by) {
  if (node) node->localPosition.x += node->localPosition.x < 0 ? -by : by;
}

}  // namespace ui
