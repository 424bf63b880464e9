// The screen layers' and popups' common Show and Hide.
#include "ui/LayerBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "ui/UiKit.h"

using namespace engine;

// A layer is visible when its node and all the node's ancestors are active; the animator looked up
// here is what Show consults for an opening effect.
void LayerBase::OnCreate() { _ani = GetNode()->GetComponent<Animator>(); }

void LayerBase::Show() {
  GetNode()->SetActive(true);
  // A "Show" state wins over popIn; with neither, the layer simply appears.
  if (_ani && _ani->HasState("Show"))
    _ani->Play("Show", 0);
  else if (popIn)
    ui::PopIn(GetNode());
}

void LayerBase::Hide() { GetNode()->SetActive(false); }

bool LayerBase::IsVisible() const { return GetNode()->ActiveInHierarchy(); }
