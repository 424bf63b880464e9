// The dealer's rules: how harsh a deal is after CountBlock pieces, and which slots must get a
// piece that fits. Pure functions, so tests read the table without booting a scene.
#pragma once

namespace rules {

struct DealBand {
  float above;             // the band holds when CountBlock > above
  int easy[3], normal[3];  // per slot, percent chances of the easy and the normal list; the rest is hard
};

// Rows top to bottom; the first row whose `above` CountBlock exceeds holds.
inline constexpr DealBand kDealBands[] = {
    {230, {10, 5, 0}, {90, 87, 5}},    {200, {15, 5, 10}, {85, 90, 10}},  {190, {30, 10, 15}, {70, 85, 25}},
    {170, {45, 15, 25}, {55, 85, 35}}, {150, {50, 15, 20}, {50, 85, 50}}, {120, {55, 35, 25}, {45, 65, 45}},
    {80, {65, 40, 30}, {35, 60, 50}},  {50, {70, 40, 35}, {30, 60, 55}},  {30, {75, 45, 35}, {25, 55, 60}},
};
// Otherwise: the first pieces of a game.
inline constexpr DealBand kFirstDealBand = {-1e9f, {80, 50, 40}, {20, 50, 60}};

constexpr const DealBand& BandFor(float countBlock) {
  for (const DealBand& b : kDealBands)
    if (countBlock > b.above) return b;
  return kFirstDealBand;
}

enum class DealList { Easy, Normal, Hard };

// `roll` is a draw in [0, 100).
constexpr DealList ListFor(const DealBand& band, int slot, int roll) {
  if (roll < band.easy[slot]) return DealList::Easy;
  if (roll < band.easy[slot] + band.normal[slot]) return DealList::Normal;
  return DealList::Hard;
}

// The first slot always gets a piece that fits; the second until 190 pieces; the third until 120.
constexpr bool MustFit(float countBlock, int slot) {
  if (slot == 0) return true;
  if (countBlock < 120) return true;
  if (countBlock < 190) return slot == 1;
  return false;
}

}  // namespace rules
