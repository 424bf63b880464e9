// The hand pointer's gestures. Hiding the hand's node also ends its routines.
#include "board/HandTutorialController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {
// Shows a hand that either drags between two nodes over and over or taps on one. The drag is a
// loop: SetTut puts the hand on the start node and starts MoveLater, which waits, tweens to the
// end node and calls SetTut again on completion. The id of the running tween is kept in tweener,
// so a change of gesture or SetKill can stop it.
Routine MoveLater(HandTutorialController* hand, Node* start, Node* end) {
  co_await WaitSeconds(hand->timeActiveMove);
  hand->tweener = tween::Move(hand->GetNode(), end->Position(), hand->timeMove)
                      .SetEase(Ease::InOutSine)
                      .OnComplete([hand, start, end] { hand->SetTut(start, end); })
                      .Id();
}
}  // namespace

void HandTutorialController::OnCreate() { instance = this; }

void HandTutorialController::OnStart() { SetActive(false); }

void HandTutorialController::OnDestroy() {
  // An older hand that is destroyed late leaves a newer one's pointer in place.
  if (instance == this) instance = nullptr;
}

void HandTutorialController::SetTut(Node* start, Node* end) {
  if (!start || !end) return;
  posStart = start;
  posEnd = end;
  // The old move has to end before the hand is placed, or it would go on pulling the node.
  StopTween();
  GetNode()->SetPosition(start->Position());
  GetNode()->SetActive(true);
  if (aniHand) {
    aniHand->Stop();
    aniHand->SetEnabled(false);
  }
  gesture_ = Gesture::Move;
  StartRoutine(MoveLater(this, start, end));
}

void HandTutorialController::SetTut(Node* end) {
  if (!end) return;
  posStart = nullptr;
  posEnd = end;
  StopTween();
  GetNode()->SetPosition(end->Position());
  GetNode()->SetActive(true);
  if (aniHand) {
    aniHand->SetEnabled(true);
    aniHand->Play("Tap");
  }
  gesture_ = Gesture::Point;
}

void HandTutorialController::SetKill() {
  StopTween();
  SetActive(false);
}

void HandTutorialController::Close() {
  gesture_ = Gesture::None;
  GetNode()->SetActive(false);
}

void HandTutorialController::SetActive(bool) { Close(); }

HandTutorialController::Gesture HandTutorialController::CurrentGesture() const {
  // A hidden hand reports None whatever gesture_ still holds.
  return GetNode()->ActiveSelf() ? gesture_ : Gesture::None;
}

void HandTutorialController::StopTween() {
  if (tweener) TweenManager::Kill(tweener);
  tweener = 0;
}
