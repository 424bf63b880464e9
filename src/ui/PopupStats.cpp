// The statistics popup's rows, chart and reset.
#include "ui/PopupStats.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/GameContent.h"
#include "board/GameController.h"
#include "board/GameStats.h"
#include "board/RecordText.h"
#include "board/ReplayStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/PopupController.h"
#include "ui/ProgressTransfer.h"
#include "ui/ReplayPlayer.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
// Builds the statistics popup and keeps it filled. Build assembles the panel from the scene sheet,
// stretches it to the given width and binds the buttons, storing the labels and bars it will need
// again. Refresh rewrites them from GameStats and ReplayStore, and runs on opening, after a step
// through the games and after a reset. `selected` ties the lower part together: OnEnable and Step
// set it, Refresh pulls it back into range, and watching and exporting read it. The stored lists
// are fetched anew on each use, so an index is checked against the list just read.
const char* kRows[] = {"Games played",  "Best score",           "Average of last 20", "Lines cleared",
                       "Biggest clear", "Longest combo streak", "Rotators earned",    "Rotators spent",
                       "Days played",   "Daily gift streak"};
// The rows in that order; the best score's value is in gold.
enum Row {
  // These values index kRows, the `values` labels and the `counts` array in Refresh alike, so a
  // row added or moved has to change in all of them together.
  kGamesRow,
  kBestRow,
  kAverageRow,
  kLinesRow,
  kBiggestClearRow,
  kComboRow,
  kEarnedRow,
  kSpentRow,
  kDaysRow,
  kStreakRow
};

// A pill of a row that shares the panel's width: `by` wider, moved `shift` along, its text
// keeping clear of the pill's round ends.
void Widen(Button* b, float by, float shift) {
  // The pressed area and the drawn face are separate sizes and must change together, or the pill
  // would take presses where nothing is drawn. The 0.25 is the room for both ends together.
  Node* n = b->GetNode();
  b->size.x += by;
  if (auto* face = n->GetComponent<SpriteRenderer>()) face->size.x = b->size.x;
  n->localPosition.x += shift;
  ui::LabelAt(n, "Text")->maxWidth = b->size.x - 0.25f;
}

}  // namespace

PopupStats* PopupStats::Build(Node* layer, float pw) {
  const SceneSheet& sheet = GameContent::Sheet();
  Node* n = sheet.Build("popupStats", layer);
  auto* stats = n->AddComponent<PopupStats>();
  // A narrower panel keeps the insets from its rim; the rows of buttons share what is left.
  const float grow = ui::FitPanel(n, pw);
  for (const char* side : {"btClose", "btGamePrev", "btGameNext"})
    ui::ShiftOut(SceneSheet::Part(n, side), grow);
  // Both arrows moved out by `grow`, so the label between them gains that much on either side.
  ui::LabelAt(n, "txGame")->maxWidth += 2 * grow;
  ui::OnClick(n, "btClose", [stats] {
    ui::Click();
    stats->Close();
  });
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
    Node* row = SceneSheet::Part(n, RecordText::Join({"Row", i}));
    // The parts must be built before the lookups below, which find Caption and Value among them.
    sheet.BuildParts(i == kBestRow ? "statsRowBest" : "statsRow", row);
    ui::LabelAt(row, "Caption")->text = kRows[i];
    for (const char* side : {"Caption", "Value"}) ui::ShiftOut(SceneSheet::Part(row, side), grow);
    stats->values.push_back(ui::LabelAt(row, "Value"));
  }
  // Twenty bars across the base line, the newest at the right.
  Node* chart = SceneSheet::Part(n, "Chart");
  SpriteRenderer* base = ui::SpriteAt(chart, "Base");
  // `w0` is read before the base line is stretched in the same statement; the ratio w / w0 later
  // scales the bars. With w = 4 and 20 bars a slot is 0.2 wide.
  const float w0 = base->size.x, w = base->size.x += 2 * grow, slot = w / GameStats::kLastScores;
  for (int b = 0; b < GameStats::kLastScores; ++b) {
    Node* bar = sheet.Build("statsBar", chart, RecordText::Join({"Bar", b}));
    bar->SetSiblingIndex(b + 1);
    // The middle of slot b, counted from the chart's centre: with w = 4, bar 0 stands at -1.9 and
    // bar 19 at 1.9.
    bar->localPosition.x = -w * 0.5f + slot * (static_cast<float>(b) + 0.5f);
    auto* sr = ui::SpriteAt(chart, bar->name);
    if (w0 > 0) sr->size.x *= w / w0;
    stats->bars.push_back(sr);
  }
  stats->chartEmpty = ui::LabelAt(chart, "txChartEmpty");
  for (int dir : {-1, 1})
    ui::OnClick(n, dir < 0 ? "btGamePrev" : "btGameNext", [stats, dir] { stats->Step(dir); });
  stats->txGame = ui::LabelAt(n, "txGame");
  struct Action {
    const char* name;
    void (PopupStats::*run)();
  };
  const Action actions[] = {{"btWatch", &PopupStats::WatchSelected},
                            {"btWatchBest", &PopupStats::WatchBest},
                            {"btExportGame", &PopupStats::ExportSelected},
                            {"btResetStats", &PopupStats::OnClickBtReset}};
  float rowFont = 0;
  TextLabel* letters[4];
  for (int k = 0; k < 4; ++k) {
    // `run` is copied into the handler because `actions` is a local array, gone by the time a
    // button is pressed.
    Button* b = ui::OnClick(n, actions[k].name, [stats, run = actions[k].run] { (stats->*run)(); });
    // Each of the four pills gains grow / 2 and neighbouring centres part by the same amount, so
    // the gaps stay as they were. With grow = 0.4 the shifts are -0.3, -0.1, 0.1 and 0.3, and the
    // outer edges move out by 0.3 + 0.1 = 0.4, as the rim does.
    Widen(b, grow / 2, (static_cast<float>(k) - 1.5f) * grow / 2);
    letters[k] = ui::LabelAt(b->GetNode(), "Text");
    // Measured after Widen, which sets the width the text has to fit. The first label seeds the
    // minimum, since the starting 0 would win each comparison.
    const float drawn = letters[k]->DrawnFontSize();
    rowFont = k == 0 ? drawn : std::min(rowFont, drawn);
  }
  // One size of lettering along the row: the longest word sets it.
  for (TextLabel* l : letters) l->fontSize = rowFont;
  // The whole progress, to a file and back.
  Widen(ui::OnClick(n, "btExportProgress", ProgressTransfer::Export), grow, -grow / 2);
  // Gaining `grow` and moving by half of it puts the whole gain on the outer side; the inner edges
  // of the two pills stay in place.
  Widen(ui::OnClick(n, "btImportProgress", ProgressTransfer::Import), grow, grow / 2);
  stats->btWatch = SceneSheet::Part(n, "btWatch");
  stats->btWatchBest = SceneSheet::Part(n, "btWatchBest");
  return stats;
}

void PopupStats::OnEnable() {
  // The newest game is last in the list; an empty list gives -1, the value for no selection.
  selected = static_cast<int>(ReplayStore::Last().size()) - 1;
  Refresh();
}

void PopupStats::Step(int by) {
  ui::Click();
  const int count = static_cast<int>(ReplayStore::Last().size());
  // Wraps at both ends. With 5 games, a step back from 0 gives (0 - 1 + 5) % 5 = 4; adding `count`
  // keeps the remainder from going negative, and the test avoids a division by zero.
  if (count > 0) selected = (selected + by + count) % count;
  Refresh();
}

void PopupStats::WatchSelected() {
  ui::Click();
  auto last = ReplayStore::Last();
  if (selected < 0 || selected >= static_cast<int>(last.size()) || !ReplayPlayer::Instance) return;
  ReplayPlayer::Instance->Watch(last[static_cast<size_t>(selected)],
                                RecordText::Join({"Replay of game ", selected + 1, " of ", last.size()}));
}

void PopupStats::ExportSelected() {
  ui::Click();
  auto last = ReplayStore::Last();
  if (selected < 0 || selected >= static_cast<int>(last.size())) return ui::Notify("No game recorded yet");
  // A record that cannot be read is still exported as it stands, with 0 for the score in its name.
  auto game = ReplayRecord::Read(last[static_cast<size_t>(selected)], nullptr);
  const std::string name = RecordText::Join({"blockpuzzle-game-", game ? game->score : 0, ".txt"});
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
  const std::vector<int> scores = GameStats::LastScores();
  const int counts[] = {GameStats::Games(),
                        GameController::BestScore(),
                        GameStats::AverageOfLast(),
                        GameStats::Lines(),
                        GameStats::BiggestClear(),
                        GameStats::LongestCombo(),
                        std::min(gift + video, GameStats::kMostCount),
                        GameStats::Spent(),
                        GameStats::DaysPlayed(),
                        GameStats::GiftStreak()};
  // The double bound lets Refresh run with fewer labels than counts, even before Build has stored
  // the first one.
  for (size_t i = 0; i < values.size() && i < std::size(counts); ++i) {
    const int c = counts[i];
    // Before the first score a dash stands for the average, so it is not taken for a real average
    // of 0.
    std::string text = i == kAverageRow && scores.empty() ? "-" : RecordText::Join({c});
    if (i == kBiggestClearRow) text += c == 1 ? " line" : " lines";
    if (i == kDaysRow || i == kStreakRow) text += c == 1 ? " day" : " days";
    if (i == kEarnedRow) RecordText::Append(text, {"  (gift ", gift, ", video ", video, ")"});
    values[i]->text = text;
  }
  // The empty list is handled apart because max_element would return end(), which must not be
  // read. The floor of 1 keeps the division below valid when the scores are all 0.
  const int top = scores.empty() ? 1 : std::max(1, *std::max_element(scores.begin(), scores.end()));
  // The newest score stands at the right end; older slots stay empty until played.
  const size_t offset = bars.size() - std::min(bars.size(), scores.size());
  for (size_t b = 0; b < bars.size(); ++b) {
    // With 3 scores and 20 bars `offset` is 17, so bars 17 to 19 show scores 0 to 2.
    const bool has = b >= offset;
    // Heights are relative to the highest score shown: with chartHeight 1 and a top of 500, 250
    // gives 0.5, while 10 would give 0.02 and is raised to 0.04 to stay visible.
    const float h = has ? std::max(0.04f, chartHeight * scores[b - offset] / static_cast<float>(top)) : 0.0f;
    bars[b]->size.y = h;
    // Raised by half its height, so the bar grows up from the base line and not both ways from it.
    bars[b]->GetNode()->localPosition.y = h * 0.5f;
    bars[b]->GetNode()->SetActive(has);
  }
  if (chartEmpty) chartEmpty->GetNode()->SetActive(scores.empty());

  const std::vector<std::string> last = ReplayStore::Last();
  // The list may be shorter than when the selection was made; the last game is taken then, or -1
  // when none is left.
  if (selected >= static_cast<int>(last.size())) selected = static_cast<int>(last.size()) - 1;
  std::optional<ReplayRecord> game;
  if (selected >= 0) game = ReplayRecord::Read(last[static_cast<size_t>(selected)], nullptr);
  if (txGame)
    txGame->text =
        game ? RecordText::Join({"Game ", selected + 1, " of ", last.size(), ": ", game->score, " points"})
             : "No game recorded yet";
  // Without a record to show, the buttons that would show one are dimmed.
  auto dim = [](Node* button, bool on) {
    // Dimming changes the colour and nothing else: the button still takes presses, so the watch
    // methods need their own checks.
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
        // The popup is still there under the question, and its rows would keep the old numbers
        // without this.
        Refresh();
      },
      nullptr);
}

void PopupStats::Close() { ClosePopupOnLayer(GetNode()); }
