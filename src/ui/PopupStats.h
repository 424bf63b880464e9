// The statistics popup, opened from home: games, best, the average and a chart of the last
// 20 scores, lines, the biggest clear, the longest combo, rotators, days and the gift streak;
// Reset asks first and clears only the statistics.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

class PopupStats : public engine::Component {
 public:
  // Builds the popup under the popup layer, hidden; `width` is the panel's.
  static PopupStats* Build(engine::Node* popupLayer, float width);

  void OnEnable() override;
  void Refresh();
  void OnClickBtReset();
  void Step(int by);  // through the last games
  void WatchSelected();
  void WatchBest();
  void ExportSelected();  // the selected game's record as a file
  void Close();

  std::vector<engine::TextLabel*> values;     // one per row, in row order
  std::vector<engine::SpriteRenderer*> bars;  // the chart, oldest score first
  engine::TextLabel* chartEmpty = nullptr;
  engine::TextLabel* txGame = nullptr;  // which of the last games Watch shows
  engine::Node* btWatch = nullptr;
  engine::Node* btWatchBest = nullptr;
  int selected = -1;  // index into the last games, newest last; -1: none
  float chartHeight = 1.0f;
};
