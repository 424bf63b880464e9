// The deal: hardness bands by pieces placed, which slots must fit, distinct shapes and colours.
#include "board/Dealer.h"

#include <algorithm>
#include <utility>

#include "board/rules/Dealer.h"

// Deals pieces from one seeded stream. Configure turns the content into shapes, and Reset restores
// the list order and the stream. Deal then draws a colour and a number for each empty slot, picks
// a list by that number, shuffles it and takes the first shape allowed. The lists stay shuffled
// between deals, so adding or reordering a draw changes the deals after it.
void Dealer::Configure(PieceSetData pieces, int colours) {
  auto c = engine::MakeShared<Content>();
  c->pieces = std::move(pieces);
  c->colours = colours;
  for (const auto& t : c->pieces.all) c->shapes.push_back(BoardModel::ShapeOf(t, 0));
  content_ = std::move(c);
  // New content keeps the current seed but starts its stream again.
  Reset(stream_.SeedValue());
}

void Dealer::Reset(std::uint64_t seed) {
  stream_.Seed(seed);
  if (!content_) return;
  const PieceSetData& p = content_->pieces;
  easy_ = p.easy;
  normal_ = p.normal;
  hard_ = p.hard;
  all_.clear();
  for (const auto& t : p.all) all_.push_back(t.id);
}

void Dealer::Shuffle(std::vector<int>& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i)
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(stream_.Range(0, n))]);
}

void Dealer::Deal(const BoardModel& board, float countBlock, Slots& slots) {
  if (!Configured()) return;
  const rules::DealBand& band = rules::BandFor(countBlock);
  std::vector<int> ids, colours;
  for (const Piece& p : slots)
    if (p.id >= 0) ids.push_back(p.id), colours.push_back(p.colour);
  auto unused = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); };
  for (int u = 0; u < 3; ++u) {
    Piece& slot = slots[static_cast<size_t>(u)];
    if (slot.id >= 0) continue;
    int colour;
    // The size test ends the redrawing once as many colours are listed as exist; with two colours,
    // a third slot would otherwise loop forever.
    do {
      colour = stream_.Range(0, Colours());
    } while (std::find(colours.begin(), colours.end(), colour) != colours.end() &&
             static_cast<int>(colours.size()) < Colours());
    colours.push_back(colour);
    const int v = stream_.Range(0, 100);
    const rules::DealList pick = rules::ListFor(band, u, v);
    std::vector<int>* list = pick == rules::DealList::Easy     ? &easy_
                             : pick == rules::DealList::Normal ? &normal_
                                                               : &hard_;
    const bool fit = rules::MustFit(countBlock, u);
    int chosen = -1;
    Shuffle(*list);
    for (int id : *list)
      if ((!fit || board.FitsAnywhere(Shape(id))) && unused(id)) {
        chosen = id;
        break;
      }
    // The fallback searches every shape and demands a fit, even where the slot did not.
    if (chosen < 0) {
      Shuffle(all_);
      for (int id : all_)
        if (board.FitsAnywhere(Shape(id)) && unused(id)) {
          chosen = id;
          break;
        }
      // Last resort: this shape may fit nowhere or repeat another slot's.
      if (chosen < 0) chosen = all_.back();
    }
    ids.push_back(chosen);
    slot = {chosen, colour};
  }
}
