// The two music loops, made by the synthesiser like the effects: a calm loop for the home
// screen and a livelier one under play. Each bar's notes die out before the loop point.
#include <algorithm>

#include "ui/SoundRecipes.h"

using namespace engine::synth;

// Four bars, one chord each: a soft pad of triangle tones under a slow bell arpeggio.
struct MusicPiece {
  struct Bar {
    double root;
    double third;
    double fifth;
  };
  const char* name;
  Bar bars[4];
  double barSeconds, bellAmp, padAmp, bassAmp, peak;
};

namespace {

constexpr int kStepsPerBar = 8;

constexpr MusicPiece kPieces[] = {
    // C - Am - F - G, slow.
    {"MenuMusic",
     {{n::C5 - 12, n::E5 - 12, n::G5 - 12},
      {n::A4, n::C5, n::E5},
      {n::F4, n::A4, n::C5},
      {n::G4, n::B4, n::D5}},
     2.4,
     0.22,
     0.07,
     0.16,
     0.55},
    // Am - F - C - G, a little quicker and brighter.
    {"InGameMusic",
     {{n::A4, n::C5, n::E5},
      {n::F4, n::A4, n::C5},
      {n::C5 - 12, n::E5 - 12, n::G5 - 12},
      {n::G4, n::B4, n::D5}},
     2.0,
     0.2,
     0.06,
     0.18,
     0.5},
};

const MusicPiece* Find(const std::string& name) {
  for (const MusicPiece& p : kPieces)
    if (name == p.name) return &p;
  return nullptr;
}

Sound Whole(const char* name) {
  MusicMaker m(name);
  while (!m.Done()) m.Step();
  return m.Take();
}

}  // namespace

bool MusicMaker::Makes(const std::string& name) { return Find(name) != nullptr; }

MusicMaker::MusicMaker(const std::string& name) : piece_(Find(name)), sound_(0) {
  if (piece_) sound_ = Sound(piece_->barSeconds * 4);
}

bool MusicMaker::Done() const { return !piece_ || part_ > 8; }

// Parts in the order the notes were always mixed (a bar's chord and bass, then its bells), so
// the sum rounds the same as a loop made in one go.
void MusicMaker::Step() {
  if (Done()) return;
  const MusicPiece& p = *piece_;
  if (part_ == 8) {
    sound_.Normalise(p.peak);
    ++part_;
    return;
  }
  const int b = part_ / 2;
  const double t0 = b * p.barSeconds;
  const MusicPiece::Bar& c = p.bars[b];
  if (part_ % 2 == 0) {
    for (double note : {c.root, c.third, c.fifth})
      sound_.Tone(t0, p.barSeconds, Note(note), Note(note), p.padAmp, Env{0.35, p.barSeconds * 0.6, 0.3},
                  Wave::Triangle);
    sound_.Tone(t0, p.barSeconds * 0.9, Note(c.root - 12), Note(c.root - 12), p.bassAmp,
                Env{0.02, p.barSeconds * 0.4, 0.2});
  } else {
    const double step = p.barSeconds / kStepsPerBar;
    const double pattern[] = {c.root + 12, c.fifth + 12, c.third + 12, c.fifth + 12,
                              c.root + 24, c.fifth + 12, c.third + 12, c.fifth};
    for (int k = 0; k < kStepsPerBar; ++k) {
      double at = t0 + k * step;
      double len = std::min(step * 3, sound_.Seconds() - at);
      sound_.Bell(at, len, Note(pattern[k % 8]), p.bellAmp * (k % 4 == 0 ? 1.0 : 0.7), 0.35);
    }
  }
  ++part_;
}

Sound MusicMaker::Take() { return std::move(sound_); }

const char* MusicMaker::Name() const { return piece_ ? piece_->name : ""; }

Sound MenuMusic() { return Whole("MenuMusic"); }

Sound InGameMusic() { return Whole("InGameMusic"); }
