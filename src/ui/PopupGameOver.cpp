// The game-over popup: score count-up, best score, cup, Replay, Home, Rate, Rotators.
#include "ui/PopupGameOver.h"

#include <string>
#include <vector>

#include "board/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Extensions.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "ui/AudioManager.h"
#include "ui/PopupController.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::Popups;

namespace {
// Fills the popup each time it is enabled, then runs a timed chain: after 0.3 s the score starts a
// one-second count-up, and 1.2 s later the cup plays, with the new-best label if the best was
// passed. The tween's id is kept in _scoreTween so that a second opening or OnDisable can end it.
// The buttons act through PopupController, and Replay also stores a one-time flag in Settings.
AudioManager* Audio() { return AudioManager::Instance; }

// A celebration plays for a few seconds and then rests: a screen left alone must stop
// drawing, or a phone on the table keeps its GPU busy.
constexpr int kCupSwings = 3;

// Plays the cup's loop kCupSwings times and leaves it at the loop's first pose.
Routine RoutineCupSwings(Animator* cup, std::string state) {
  // Leaving on a failed Play keeps the lookup below from being used for a state that did not
  // start.
  if (!cup->Play(state)) co_return;
  const auto it = cup->states.find(state);
  // Three swings of a 2 s state wait 6 s, in real seconds, so held game time does not stretch the
  // celebration.
  co_await WaitRealSeconds(kCupSwings * it->second->length);
  // Playing again rewinds the loop; Stop alone would freeze the cup wherever the wait happened to
  // end.
  cup->Play(state);
  cup->Stop();
}
}  // namespace

void PopupGameOver::OnCreate() {
  LayerBase::OnCreate();
  popIn = true;
  if (btReplay) btReplay->AddListener([this] { OnClickBtReplay(); });
  if (btHome) btHome->AddListener([this] { OnClickBtHome(); });
  if (btRate) btRate->AddListener([this] { OnClickBtRate(); });
  if (btRotate) btRotate->AddListener([this] { OnClickBtRotate(); });
}

void PopupGameOver::OnEnable() {
  auto* gc = GameController::Instance;
  if (TxtBestScore) TxtBestScore->text = std::to_string(GameController::BestScore());
  ui::CenterRow(bestRow, 0.2f);
  if (TxtScore) TxtScore->text = "0";
  int score = GameController::Score();
  if (objLabelNew) objLabelNew->SetActive(false);
  if (cupAnimation) cupAnimation->Stop();
  // Run by the game controller, so hiding the popup does not cancel the count-up.
  if (gc) {
    // The score is captured by value, so the count-up shows the finished game even if Score()
    // changes during the delay.
    Extensions::StartDelayAction(gc, 0.3f, [this, score] {
      // Scores of 5 or less count up without the sound.
      if (score > 5 && Audio()) Audio()->PlaySoundEffect(Audio()->countScore);
      TextLabel* label = TxtScore;
      // An earlier count-up must end before its id is overwritten, or two tweens would write the
      // same label.
      TweenManager::Kill(_scoreTween);
      _scoreTween = tween::Float(0, float(score), 1.0f, [label](float v) {
                      // The cast drops the fraction; with linear easing a score of 200 reads about
                      // 100 after half a second.
                      if (label) label->text = std::to_string(int(v));
                    }, label)
                        .SetEase(Ease::Linear)
                        .SetRealTime()
                        .Id();
      if (auto* g = GameController::Instance)
        Extensions::StartDelayAction(g, 1.2f, [this] {
          auto* g2 = GameController::Instance;
          // Read about 1.5 s after opening, not on open, so the label and the cup follow the flag
          // as it stands then.
          bool passed = g2 && g2->isPassedBestScore;
          if (passed && objLabelNew) objLabelNew->SetActive(true);
          if (cupAnimation && passed)
            GetNode()->StartRoutine(RoutineCupSwings(cupAnimation, "cup_loop"));
          else if (cupAnimation)
            cupAnimation->Play("cup_once");
          if (Audio()) Audio()->PlaySoundEffect(Audio()->ShakeCup);
        });
    });
  }
  if (btRotate) {
    // Only a controller with rotation switched off hides the button; with no controller it stays
    // visible.
    if (gc && !gc->isEnableRotate) {
      btRotate->GetNode()->SetActive(false);
    } else {
      btRotate->GetNode()->SetActive(true);
      int n = GameController::NumRotate();
      if (txNumberRotate) {
        txNumberRotate->text = std::to_string(n);
        if (Node* badge = txNumberRotate->GetNode()->Parent()) badge->SetActive(n > 0);
      }
    }
  }
  // Comes last, so the row is spread after the rotator button's own state is settled.
  CheckButtonRate();
}

void PopupGameOver::OnDisable() {
  if (TweenManager::IsPlaying(_scoreTween)) TweenManager::Kill(_scoreTween);
}

void PopupGameOver::Close() {
  if (auto* p = Popups()) p->Hide();
  GetNode()->SetActive(false);
}

// Also called by PopupRate after OK stores IsCompletedRate as 1, so the Rate button disappears
// while this popup is still open.
void PopupGameOver::CheckButtonRate() {
  if (btRate) btRate->GetNode()->SetActive(Settings::GetInt("IsCompletedRate", 0) != 1);
  Node* row[] = {btHome ? btHome->GetNode() : nullptr, btRate ? btRate->GetNode() : nullptr,
                 btRotate ? btRotate->GetNode() : nullptr};
  // With Rate hidden the spacing widens from 1.5 to 1.9, since one button fewer shares the row.
  ui::SpreadRow(row, 3, btRate && btRate->GetNode()->ActiveSelf() ? 1.5f : 1.9f);
}

void PopupGameOver::OnClickBtReplay() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ReplayGame();
  Close();
  // Needs at least one counted game over and a flag still at 0, so later replays write and save
  // nothing here.
  if (Settings::GetInt(GameController::countGameOver, 0) > 0 &&
      Settings::GetInt(GameController::pushEventReplayer, 0) == 0) {
    Settings::SetInt(GameController::pushEventReplayer, 1);
    Settings::Save();
  }
}

void PopupGameOver::OnClickBtHome() {
  if (auto* p = Popups()) p->ButtonMenuClick();
  Close();
}

void PopupGameOver::OnClickBtRate() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ShowRate();
}

void PopupGameOver::OnClickBtRotate() {
  if (Audio()) Audio()->PlaySoundClick();
  if (auto* p = Popups()) p->ShowShop();
}
