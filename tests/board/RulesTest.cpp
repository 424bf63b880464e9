// The board's pure rules, called directly: the dealer's bands and fit rule, the line bonus
// and the rotator's refund.
#include <gtest/gtest.h>

#include "board/rules/Dealer.h"
#include "board/rules/Rotation.h"
#include "board/rules/Scoring.h"

using rules::DealList;

// Each threshold is tested from both sides, because a count equal to it still belongs to the
// milder band: 30 gives slot 0 an easy share of 80, 30.5 gives 75.
TEST(DealerRules, BandsGrowHarsherAndChangeOnlyAboveTheirThreshold) {
  struct Case {
    float count;
    int easy0;
  } cases[] = {{0, 80},   {30, 80},  {30.5f, 75}, {50, 75},  {51, 70},
               {120, 65}, {121, 55}, {230, 15},   {231, 10}, {1e6f, 10}};
  for (const Case& c : cases) EXPECT_EQ(rules::BandFor(c.count).easy[0], c.easy0) << "CountBlock " << c.count;

  // Three slots at 100 each is the highest possible total, so the first count has nothing to fail
  // against.
  int lastEasy = 300;
  for (float count = 0; count < 300; count += 1) {
    const rules::DealBand& band = rules::BandFor(count);
    int easyTotal = 0;
    for (int slot = 0; slot < 3; ++slot) {
      // What easy and normal leave of 100 is the hard share, so their sum must not pass 100.
      EXPECT_LE(band.easy[slot] + band.normal[slot], 100) << "slot " << slot << " at " << count;
      easyTotal += band.easy[slot];
    }
    // Equal totals are allowed, since neighbouring counts mostly share a band.
    EXPECT_LE(easyTotal, lastEasy) << "a later band must not deal easier pieces, at " << count;
    lastEasy = easyTotal;
  }
}

// The shares stack up over rolls 0 to 99: below easy is Easy, below easy plus normal is Normal,
// the rest Hard. With 80 and 20, roll 79 is Easy, 80 is Normal and no roll reaches Hard.
TEST(DealerRules, TheRollPicksTheListByTheBandsShares) {
  const rules::DealBand& first = rules::BandFor(0);  // slot 0: 80 easy, 20 normal
  EXPECT_EQ(rules::ListFor(first, 0, 0), DealList::Easy);
  EXPECT_EQ(rules::ListFor(first, 0, 79), DealList::Easy);
  EXPECT_EQ(rules::ListFor(first, 0, 80), DealList::Normal);
  EXPECT_EQ(rules::ListFor(first, 0, 99), DealList::Normal);
  const rules::DealBand& late = rules::BandFor(231);  // slot 2: 0 easy, 5 normal
  // An easy share of 0 must leave even the lowest roll to Normal.
  EXPECT_EQ(rules::ListFor(late, 2, 0), DealList::Normal);
  EXPECT_EQ(rules::ListFor(late, 2, 5), DealList::Hard);
}

// Unlike the bands, these limits take effect at the count itself: slot 2 loses its guarantee at
// 120, slot 1 at 190.
TEST(DealerRules, WhichSlotsMustGetAPieceThatFits) {
  struct Case {
    float count;
    bool slot0, slot1, slot2;
  } cases[] = {{0, true, true, true},    {119, true, true, true},   {120, true, true, false},
               {189, true, true, false}, {190, true, false, false}, {5000, true, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(rules::MustFit(c.count, 0), c.slot0) << c.count;
    EXPECT_EQ(rules::MustFit(c.count, 1), c.slot1) << c.count;
    EXPECT_EQ(rules::MustFit(c.count, 2), c.slot2) << c.count;
  }
}

TEST(ScoringRules, TwoToFiveLinesAtOnceEarnABonus) {
  // The index is the number of lines; six fall back to 0 rather than staying at 20.
  const int expected[] = {0, 0, 5, 10, 15, 20, 0};
  for (int lines = 0; lines <= 6; ++lines) EXPECT_EQ(rules::LineBonus(lines), expected[lines]) << lines;
}

// A full cycle is four turns, or two for a half-turn shape, and zero turns also count as back at
// the start.
TEST(RotationRules, TurningBackToTheDealtShapeRefunds) {
  struct Case {
    int turns;
    bool halfTurnShape, refunds;
  } cases[] = {{1, false, false}, {2, false, false}, {3, false, false}, {4, false, true}, {0, false, true},
               {1, true, false},  {2, true, true},   {3, true, false},  {4, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(rules::TurnRefunds(c.turns, c.halfTurnShape), c.refunds) << c.turns << " " << c.halfTurnShape;
}
