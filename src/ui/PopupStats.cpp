// The statistics popup's rows, chart and reset.
#include "ui/PopupStats.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/GameController.h"
#include "board/GameStats.h"
#include "board/ReplayStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PopupController.h"
#include "ui/ProgressTransfer.h"
#include "ui/ReplayPlayer.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
const Color kSoft(0.82f, 0.86f, 1.0f, 1);
const Color kGold(1.0f, 0.85f, 0.35f, 1);
const char* kRows[] = {"Games played",  "Best score",           "Average of last 20", "Lines cleared",
                       "Biggest clear", "Longest combo streak", "Rotators earned",    "Rotators spent",
                       "Days played",   "Daily gift streak"};
constexpr int kChartAfterRow = 3;  // the chart stands under the average

std::string Lines(int n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }
std::string Days(int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }
}  // namespace

PopupStats* PopupStats::Build(Node* layer, float pw) {
  const int P = ui::SORT_POPUP;
  const float ph = 11.7f;
  Node* n = layer->CreateChild("popupStats");
  ui::Sprite(n->CreateChild("Frame"), "ui_panel", P, 5, Vec2(pw, ph));
  ui::Label(n, "Title", "STATISTICS", 0.62f, Color::White(), P, 12, Vec3(0, ph * 0.5f - 0.75f, 0));
  auto* stats = n->AddComponent<PopupStats>();
  ui::MakeButton(n,
                 {"btClose",
                  ui::Look::Round,
                  {0.8f, 0.8f},
                  "",
                  "ui_icon_close",
                  P,
                  Vec3(pw * 0.5f - 0.45f, ph * 0.5f - 0.45f, 0)},
                 [stats] {
                   ui::Click();
                   stats->Close();
                 });
  const float left = -pw * 0.5f + 0.45f, right = pw * 0.5f - 0.45f, step = 0.5f;
  float y = ph * 0.5f - 1.5f;
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
    if (i == kChartAfterRow) {
      // Twenty bars, the newest at the right, on a faint base line.
      Node* chart = n->CreateChild("Chart");
      const float h = stats->chartHeight, w = right - left;
      chart->localPosition = Vec3(0, y - h + 0.15f, 0);
      Node* base = chart->CreateChild("Base");
      base->localPosition = Vec3(0, -0.03f, 0);
      ui::Sprite(base, "ui_white", P, 11, Vec2(w, 0.04f))->color = Color(1, 1, 1, 0.25f);
      const float slot = w / GameStats::kLastScores;
      for (int b = 0; b < GameStats::kLastScores; ++b) {
        Node* bar = chart->CreateChild("Bar" + std::to_string(b));
        bar->localPosition = Vec3(left + slot * (b + 0.5f), 0, 0);
        auto* sr = ui::Sprite(bar, "ui_white", P, 12, Vec2(slot * 0.7f, 0.01f));
        sr->color = kGold;
        stats->bars.push_back(sr);
      }
      stats->chartEmpty = ui::Label(chart, "txChartEmpty", "Your last 20 scores show here", 0.3f, kSoft, P,
                                    12, Vec3(0, h * 0.5f, 0));
      y -= h + 0.3f;
    }
    Node* row = n->CreateChild("Row" + std::to_string(i));
    row->localPosition = Vec3(0, y, 0);
    ui::Label(row, "Caption", kRows[i], 0.34f, kSoft, P, 12, Vec3(left, 0, 0))->align = TextAlign::Left;
    auto* v = ui::Label(row, "Value", "0", 0.38f, i == 1 ? kGold : Color::White(), P, 12, Vec3(right, 0, 0));
    v->align = TextAlign::Right;
    stats->values.push_back(v);
    y -= step;
  }
  // The last games, one at a time, and the buttons that play them back.
  const float pick = -ph * 0.5f + 3.15f, buttons = -ph * 0.5f + 1.95f, progress = -ph * 0.5f + 0.85f;
  for (int dir : {-1, 1}) {
    Node* b = ui::MakeButton(n,
                             {dir < 0 ? "btGamePrev" : "btGameNext",
                              ui::Look::Round,
                              {0.7f, 0.7f},
                              "",
                              "",
                              P,
                              Vec3(dir < 0 ? left + 0.35f : right - 0.35f, pick, 0)},
                             [stats, dir] { stats->Step(dir); })
                  ->GetNode();
    // A chevron of two strokes, pointing the way it steps.
    for (int k : {-1, 1}) {
      Node* stroke = b->CreateChild("Stroke");
      stroke->localPosition = Vec3(-dir * 0.03f, k * 0.075f, 0);
      stroke->localEuler = Vec3(0, 0, static_cast<float>(-dir * k * 45));
      ui::Sprite(stroke, "ui_white", P, 11, Vec2(0.26f, 0.07f));
    }
  }
  stats->txGame = ui::Label(n, "txGame", "", 0.34f, Color::White(), P, 12, Vec3(0, pick, 0));
  stats->txGame->maxWidth = pw - 2.2f;
  const float bw = (pw - 0.9f - 0.45f) / 4;
  struct Action {
    const char* name;
    ui::Look look;
    const char* text;
    void (PopupStats::*run)();
  };
  const Action actions[] = {{"btWatch", ui::Look::Blue, "WATCH", &PopupStats::WatchSelected},
                            {"btWatchBest", ui::Look::Green, "BEST", &PopupStats::WatchBest},
                            {"btExportGame", ui::Look::Violet, "EXPORT", &PopupStats::ExportSelected},
                            {"btResetStats", ui::Look::Pink, "RESET", &PopupStats::OnClickBtReset}};
  Node* made[4];
  for (int k = 0; k < 4; ++k) {
    const Action& a = actions[k];
    made[k] = ui::MakeButton(
                  n, {a.name, a.look, {bw, 0.9f}, a.text, "", P, Vec3((k - 1.5f) * (bw + 0.15f), buttons, 0)},
                  [stats, run = a.run] { (stats->*run)(); })
                  ->GetNode();
    made[k]->Find("Text")->GetComponent<TextLabel>()->maxWidth = bw - 0.25f;
  }
  // The whole progress, to a file and back.
  const float pw2 = (pw - 0.9f - 0.15f) / 2;
  ui::MakeButton(n,
                 {"btExportProgress",
                  ui::Look::Blue,
                  {pw2, 0.9f},
                  "EXPORT ALL",
                  "",
                  P,
                  Vec3(-(pw2 + 0.15f) / 2, progress, 0)},
                 ProgressTransfer::Export);
  ui::MakeButton(n,
                 {"btImportProgress",
                  ui::Look::Orange,
                  {pw2, 0.9f},
                  "IMPORT",
                  "",
                  P,
                  Vec3((pw2 + 0.15f) / 2, progress, 0)},
                 ProgressTransfer::Import);
  stats->btWatch = made[0];
  stats->btWatchBest = made[1];
  n->SetActive(false);
  return stats;
}

void PopupStats::OnEnable() {
  selected = static_cast<int>(ReplayStore::Last().size()) - 1;
  Refresh();
}

void PopupStats::Step(int by) {
  ui::Click();
  const int count = static_cast<int>(ReplayStore::Last().size());
  if (count > 0) selected = (selected + by + count) % count;
  Refresh();
}

void PopupStats::WatchSelected() {
  ui::Click();
  auto last = ReplayStore::Last();
  if (selected < 0 || selected >= static_cast<int>(last.size()) || !ReplayPlayer::Instance) return;
  const std::string title =
      "Replay of game " + std::to_string(selected + 1) + " of " + std::to_string(last.size());
  ReplayPlayer::Instance->Watch(last[static_cast<size_t>(selected)], title);
}

void PopupStats::ExportSelected() {
  ui::Click();
  auto last = ReplayStore::Last();
  if (selected < 0 || selected >= static_cast<int>(last.size())) return ui::Notify("No game recorded yet");
  auto game = ReplayRecord::Read(last[static_cast<size_t>(selected)], nullptr);
  const std::string name = "blockpuzzle-game-" + std::to_string(game ? game->score : 0) + ".txt";
  const std::string where =
      Engine::GetPlatform().ExportText(name, last[static_cast<size_t>(selected)] + "\n");
  ui::Notify(where.empty() ? "The game could not be exported" : "Game exported to\n" + where);
}

void PopupStats::WatchBest() {
  ui::Click();
  auto best = ReplayStore::BestText();
  if (best && ReplayPlayer::Instance) ReplayPlayer::Instance->Watch(*best, "Replay of your best game");
}

void PopupStats::Refresh() {
  using E = GameStats::Earned;
  const int gift = GameStats::EarnedFrom(E::Gift), video = GameStats::EarnedFrom(E::Video);
  const std::string texts[] = {
      std::to_string(GameStats::Games()),
      std::to_string(GameController::BestScore()),
      GameStats::LastScores().empty() ? "-" : std::to_string(GameStats::AverageOfLast()),
      std::to_string(GameStats::Lines()),
      Lines(GameStats::BiggestClear()),
      std::to_string(GameStats::LongestCombo()),
      std::to_string(std::min(gift + video, GameStats::kMostCount)) + "  (gift " + std::to_string(gift) +
          ", video " + std::to_string(video) + ")",
      std::to_string(GameStats::Spent()),
      Days(GameStats::DaysPlayed()),
      Days(GameStats::GiftStreak()),
  };
  for (size_t i = 0; i < values.size() && i < std::size(texts); ++i) values[i]->text = texts[i];
  const std::vector<int> scores = GameStats::LastScores();
  const int top = scores.empty() ? 1 : std::max(1, *std::max_element(scores.begin(), scores.end()));
  // The newest score stands at the right end; older slots stay empty until played.
  const size_t offset = bars.size() - std::min(bars.size(), scores.size());
  for (size_t b = 0; b < bars.size(); ++b) {
    const bool has = b >= offset;
    const float h = has ? std::max(0.04f, chartHeight * scores[b - offset] / static_cast<float>(top)) : 0.0f;
    bars[b]->size.y = h;
    bars[b]->GetNode()->localPosition.y = h * 0.5f;
    bars[b]->GetNode()->SetActive(has);
  }
  if (chartEmpty) chartEmpty->GetNode()->SetActive(scores.empty());

  const std::vector<std::string> last = ReplayStore::Last();
  if (selected >= static_cast<int>(last.size())) selected = static_cast<int>(last.size()) - 1;
  std::optional<ReplayRecord> game;
  if (selected >= 0) game = ReplayRecord::Read(last[static_cast<size_t>(selected)], nullptr);
  if (txGame)
    txGame->text = game ? "Game " + std::to_string(selected + 1) + " of " + std::to_string(last.size()) +
                              ": " + std::to_string(game->score) + " points"
                        : "No game recorded yet";
  // Without a record to show, the buttons that would show one are dimmed.
  auto dim = [](Node* button, bool on) {
    if (auto* face = button ? button->GetComponent<SpriteRenderer>() : nullptr)
      face->color.a = on ? 1.0f : 0.35f;
  };
  dim(btWatch, game.has_value());
  dim(btWatchBest, ReplayStore::BestText().has_value());
}

void PopupStats::OnClickBtReset() {
  ui::Click();
  auto* popups = ui::Popups();
  if (!popups) return;
  popups->ShowConfirm(
      "RESET STATISTICS", "Clear every statistic? Rotators,\nbest score and saved game stay.",
      [this] {
        GameStats::Reset();
        Refresh();
      },
      nullptr);
}

void PopupStats::Close() {
  GetNode()->SetActive(false);
  if (auto* p = ui::Popups()) p->Hide();
}
