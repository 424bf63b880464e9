// Floating score text: placed, coloured, animated by its "Play" state.
#include "board/EffectScore.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

// Places a score text, colours it by the block's colour id and starts its animation; Init looks up
// the animator again if OnCreate found none.
void EffectScore::OnCreate() {
  if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
}

void EffectScore::Init(engine::Vec3 initPosition, const std::string& score, int idColorBlock) {
  GetNode()->SetPosition(initPosition);
  if (txScore) {
    txScore->text = score;
    // An id outside the list keeps the label's present colour.
    if (idColorBlock >= 0 && idColorBlock < static_cast<int>(colorScore.size())) txScore->color = colorScore[idColorBlock];
  }
  if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
  if (_ani) _ani->Play("Play");
}
