// Bonus picture: picks the picture for the number of lines and plays it.
#include "board/EffectBonus.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

void EffectBonus::OnCreate() {
  if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
}

void EffectBonus::ShowBonus(int bonusIndex) {
  if (bonusIndex == 1) return;
  if (!_ani) _ani = GetNode()->GetComponent<engine::Animator>();
  if (_ani) _ani->Play("Play");
  int i = bonusIndex - 1;
  if (_render && i >= 0 && i < static_cast<int>(BonusImgs.size())) _render->sprite = BonusImgs[i];
  if (_word && i >= 0 && i < static_cast<int>(BonusWords.size())) _word->text = BonusWords[i];
}
