// Shared set-up of the screen tests: the booted game scene of the board tests, taps on named
// buttons by real presses, what is shown, and a game brought to its end by a real drop.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "../board/BoardFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/UIController.h"

class ScreensFixture : public BoardFixture {
 protected:
  // A visible node of that name (a node and all its ancestors shown).
  bool Shown(const std::string& name) const { return FindShown(name) != nullptr; }
  engine::Node* FindShown(const std::string& name) const {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (engine::Node* top : scene->TopLevel())
      if (engine::Node* n = Search(top, name)) return n;
    return nullptr;
  }
  // Presses and releases the shown button, as a finger would.
  void Press(const std::string& name) {
    ASSERT_TRUE(H().Click(name)) << "no shown button " << name;
    H().Frames(1);
  }
  std::string Text(const std::string& name) const {
    engine::Node* n = FindShown(name);
    auto* l = n ? n->GetComponent<engine::TextLabel>() : nullptr;
    return l ? l->text : "<none>";
  }
  static int Count(const std::vector<std::string>& sounds, const std::string& name) {
    return int(std::count(sounds.begin(), sounds.end(), name));
  }

  // A board where a single cell fits once and nothing after it: the free cells are those with
  // (row + column) divisible by 4 (two in every line, no two side by side), a single cell
  // waits in slot 0 and dominoes in the others. The drop onto cell 0 completes no line and
  // leaves no move.
  void SetUpLastMove() {
    StartPlain();
    std::set<int> free;
    for (int i = 0; i < 64; ++i)
      if ((i / 8 + i % 8) % 4 == 0) free.insert(i);
    FillAllBut(free);
    Deal(TemplateOf({"#"}), 0);
    Deal(TemplateOf({"##"}), 1);
    Deal(TemplateOf({"#", "#"}), 2);
  }
  // One drop of a dealt game, Pause, Menu (the game is saved as it is left), then Statistics.
  void OpenStatsAfterADrop() {
    StartDealt();
    DragTo(1, Index(3, 3));
    H().Seconds(1);
    Press("btPause");
    Press("btMenu");
    H().Seconds(1);
    Press("btStats");
    H().Seconds(0.3);
    ASSERT_TRUE(Shown("popupStats"));
  }
  // Plays that last move with the score one short of `finalScore`.
  void PlayLastMove(int finalScore, bool waitForTheEnd = true) {
    GameController::SetScore(finalScore - 1);
    H().Frames(30);
    DragTo(0, 0);
    if (!waitForTheEnd) return;
    // The game ends with the check 0.3 s after the drop.
    FramesUntil([this] { return !Gc()->IsPlaying; }, 60);
  }

 private:
  static engine::Node* Search(engine::Node* n, const std::string& name) {
    if (!n->ActiveSelf()) return nullptr;
    if (n->name == name) return n;
    for (engine::Node* c : n->Children())
      if (engine::Node* f = Search(c, name)) return f;
    return nullptr;
  }
};
