// The mixer, clips and sources: "is playing" by length, mixed amplitude and resampling,
// WAV reading, the game's synthesised sounds, the library, and sources in the headless loop.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Harness.h"
#include "ui/AudioManager.h"
#include "ui/GameServices.h"
#include "ui/SoundRecipes.h"

using namespace engine;

namespace {

engine::Shared<AudioClip> MakeClip(const std::string& name, int rate, double seconds, float (*f)(double t)) {
  auto clip = engine::MakeShared<AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->samples.resize(size_t(std::lround(seconds * rate)));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = f(double(i) / rate);
  return clip;
}

engine::Shared<AudioClip> Constant(const std::string& name, double seconds, int rate = 22050) {
  return MakeClip(name, rate, seconds, [](double) { return 0.5f; });
}

float PeakAbs(const std::vector<float>& v, size_t from = 0) {
  float m = 0;
  for (size_t i = from; i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::StopAll();
    Mixer::TakeStarted();
    Mixer::SetMasterVolume(1);
    Mixer::SetOutputRate(Mixer::kOutputRate);
  }
  void TearDown() override { Mixer::StopAll(); }
};

// --- is playing ------------------------------------------------------------------------

TEST_F(MixerTest, OneShotPlaysForItsLengthUnderAdvance) {
  struct Case {
    double seconds;
    int rate;
  };
  for (Case c : {Case{0.5, 22050}, Case{0.1, 44100}, Case{1.25, 8000}}) {
    auto id = Mixer::Start(Constant("c", c.seconds, c.rate), 1, false);
    const int frames = int(c.seconds * 60);
    for (int i = 0; i < frames - 1; ++i) Mixer::Advance(1.0 / 60);
    EXPECT_TRUE(Mixer::IsVoicePlaying(id)) << c.seconds << "s still has a frame to go";
    Mixer::Advance(2.0 / 60);
    EXPECT_FALSE(Mixer::IsVoicePlaying(id)) << c.seconds << "s is over";
    EXPECT_EQ(Mixer::ActiveVoices(), 0);
  }
}

TEST_F(MixerTest, LoopPlaysUntilStoppedAndStopAllEndsEverything) {
  auto loop = Mixer::Start(Constant("l", 0.2), 1, true);
  auto once = Mixer::Start(Constant("o", 5), 1, false);
  Mixer::Advance(3.0);
  EXPECT_TRUE(Mixer::IsVoicePlaying(loop));
  Mixer::StopVoice(loop);
  EXPECT_FALSE(Mixer::IsVoicePlaying(loop));
  EXPECT_TRUE(Mixer::IsVoicePlaying(once));
  Mixer::StopAll();
  EXPECT_FALSE(Mixer::IsVoicePlaying(once));
  EXPECT_EQ(Mixer::Start(nullptr, 1, false), 0u);  // no clip: nothing starts, nothing plays
  EXPECT_FALSE(Mixer::IsVoicePlaying(0));
}

TEST_F(MixerTest, TickRunsVoicesOnlyWhileNoDevicePulls) {
  float one[2];
  Mixer::Mix(one, 1, 2);
  Mixer::Tick(1.0 / 60);  // a pull was seen: the silence is counted from here
  auto idle = Mixer::Start(Constant("idle", 0.5), 1, false);
  for (int i = 0; i < 29; ++i) Mixer::Tick(1.0 / 60);
  EXPECT_TRUE(Mixer::IsVoicePlaying(idle));
  Mixer::Tick(2.0 / 60);
  EXPECT_FALSE(Mixer::IsVoicePlaying(idle)) << "0.5 s of frames with nothing pulling";

  // A device pulling now and then (even skipping frames) is the only clock.
  auto pulled = Mixer::Start(Constant("pulled", 0.5), 1, false);
  for (int i = 0; i < 60; ++i) {
    if (i % 3 == 0) Mixer::Mix(one, 1, 2);
    Mixer::Tick(1.0 / 60);
  }
  EXPECT_TRUE(Mixer::IsVoicePlaying(pulled));
  for (int i = 0; i < 60; ++i) {  // a second of frames whose voices move only by Advance
    Mixer::Tick(1.0 / 60);
    Mixer::Advance(1.0 / 240);
  }
  EXPECT_TRUE(Mixer::IsVoicePlaying(pulled));
}

// A browser's own audio graph plays the voices: it hears of each change as it happens, is
// handed what already plays (music started before the first touch) where it has got to, and
// the voices run on the frame clock for "is playing".
TEST_F(MixerTest, ASinkHearsEveryChangeAndTakesOverWhatPlaysAlready) {
  struct Recorder : VoiceSink {
    std::vector<std::string> log;
    void Start(std::uint64_t, const engine::Shared<AudioClip>& c, float v, bool loop, double at) override {
      char b[96];
      std::snprintf(b, sizeof b, "start %s %.2f %d %.2f", c->name.c_str(), v, loop ? 1 : 0, at);
      log.push_back(b);
    }
    void Stop(std::uint64_t id) override { log.push_back(id ? "stop" : "stop all"); }
    void SetVolume(std::uint64_t, float v) override {
      log.push_back("volume " + std::to_string(int(v * 100)));
    }
    void SetMaster(float v) override { log.push_back("master " + std::to_string(int(v * 100))); }
  } sink;
  auto music = Mixer::Start(Constant("music", 2.0), 0.5f, true);
  Mixer::Advance(0.75);
  Mixer::SetSink(&sink);
  const auto hit = Mixer::Start(Constant("hit", 0.25), 1, false);
  Mixer::SetVoiceVolume(music, 0.25f);
  Mixer::SetVoiceVolume(music, 0.25f);  // no change, nothing to tell
  Mixer::SetMasterVolume(0.5f);
  for (int i = 0; i < 20; ++i) Mixer::Tick(1.0 / 60);
  EXPECT_FALSE(Mixer::IsVoicePlaying(hit)) << "a third of a second on the frame clock";
  EXPECT_TRUE(Mixer::IsVoicePlaying(music));
  Mixer::StopVoice(music);
  Mixer::StopVoice(music);  // gone already
  Mixer::StopAll();
  Mixer::SetSink(nullptr);
  const std::vector<std::string> want = {
      "master 100", "start music 0.50 1 0.75", "start hit 1.00 0 0.00", "volume 25", "master 50", "stop",
      "stop all"};
  EXPECT_EQ(sink.log, want);
}

TEST_F(MixerTest, TakeStartedListsClipNamesOnce) {
  Mixer::Start(Constant("PutItem", 0.1), 1, false);
  Mixer::Start(Constant("Eat0", 0.1), 1, false);
  EXPECT_EQ(Mixer::TakeStarted(), (std::vector<std::string>{"PutItem", "Eat0"}));
  EXPECT_TRUE(Mixer::TakeStarted().empty());
}

// --- mixed output ----------------------------------------------------------------------

TEST_F(MixerTest, MixGivesTheClipsAmplitudeOnEveryChannel) {
  // 441 Hz at 22050 Hz, played out at 44100 Hz: exactly 100 output frames per cycle.
  auto sine = MakeClip("sine", 22050, 0.5, [](double t) { return float(0.4 * std::sin(2 * M_PI * 441 * t)); });
  struct Case {
    float volume, master, expectedPeak;
  };
  for (Case c : {Case{1, 1, 0.4f}, Case{0.5f, 1, 0.2f}, Case{1, 0.25f, 0.1f}}) {
    Mixer::StopAll();
    Mixer::SetMasterVolume(c.master);
    Mixer::Start(sine, c.volume, false);
    std::vector<float> out(2 * 1000);
    Mixer::Mix(out.data(), 1000, 2);
    EXPECT_NEAR(PeakAbs(out), c.expectedPeak, 0.002f) << c.volume << " x " << c.master;
    for (int f = 0; f < 1000; ++f) ASSERT_EQ(out[2 * f], out[2 * f + 1]);
    // A quarter cycle in (25 frames), the resampled sine is at its crest.
    EXPECT_NEAR(out[2 * 25], c.expectedPeak, 0.002f);
  }
}

TEST_F(MixerTest, VoicesSumAndLoudSumsAreSoftClipped) {
  auto clip = Constant("c", 0.5, 44100);
  Mixer::Start(clip, 1, false);
  std::vector<float> one(64);
  Mixer::Mix(one.data(), 64, 1);
  EXPECT_FLOAT_EQ(one[10], 0.5f);

  Mixer::StopAll();
  Mixer::Start(clip, 0.6f, false);
  Mixer::Start(clip, 0.6f, false);  // 0.3 + 0.3: below the knee, summed exactly
  Mixer::Mix(one.data(), 64, 1);
  EXPECT_FLOAT_EQ(one[10], 0.6f);

  Mixer::StopAll();
  for (int i = 0; i < 10; ++i) Mixer::Start(clip, 1, false);  // 5.0 before clipping
  Mixer::Mix(one.data(), 64, 1);
  EXPECT_GT(one[10], 0.95f);
  EXPECT_LE(one[10], 1.0f);
}

TEST_F(MixerTest, MixResamplesToTheOutputRateAndEndsTheVoice) {
  auto clip = Constant("c", 1000.0 / 22050, 22050);  // 1000 samples = 2000 frames at 44100
  auto id = Mixer::Start(clip, 1, false);
  std::vector<float> out(1990);
  Mixer::Mix(out.data(), 1990, 1);
  EXPECT_TRUE(Mixer::IsVoicePlaying(id));
  std::vector<float> tail(100, 1.f);
  Mixer::Mix(tail.data(), 100, 1);
  EXPECT_FALSE(Mixer::IsVoicePlaying(id));
  EXPECT_FLOAT_EQ(tail[0], 0.5f);
  EXPECT_EQ(PeakAbs(tail, 10), 0.f);  // silence after the end, written over what was there

  Mixer::SetOutputRate(22050);  // at the clip's own rate it lasts 1000 frames
  id = Mixer::Start(clip, 1, false);
  Mixer::Mix(out.data(), 999, 1);
  EXPECT_TRUE(Mixer::IsVoicePlaying(id));
  Mixer::Mix(out.data(), 1, 1);
  EXPECT_FALSE(Mixer::IsVoicePlaying(id));
}

// --- WAV reading -----------------------------------------------------------------------

std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::int16_t>& pcm,
                              bool withData = true) {
  std::vector<std::uint8_t> b;
  auto u16 = [&](unsigned v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
  };
  tag("RIFF");
  u32(0);
  tag("WAVE");
  tag("LIST");  // an unknown chunk of odd size, padded: must be skipped
  u32(3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  u32(16);
  u16(unsigned(format)), u16(unsigned(channels)), u32(unsigned(rate)), u32(unsigned(rate * channels * bits / 8));
  u16(unsigned(channels * bits / 8)), u16(unsigned(bits));
  if (withData) {
    tag("data");
    u32(unsigned(pcm.size() * 2));
    for (auto v : pcm) u16(std::uint16_t(v));
  }
  return b;
}

TEST(AudioClipWav, ReadsPcm16MonoAndFoldsStereo) {
  auto mono = AudioClip::LoadWav("m", Wav(1, 1, 22050, 16, {0, 16384, -32768, 32767}));
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->sampleRate, 22050);
  ASSERT_EQ(mono->samples.size(), 4u);
  EXPECT_FLOAT_EQ(mono->samples[1], 0.5f);
  EXPECT_FLOAT_EQ(mono->samples[2], -1.f);
  EXPECT_NEAR(mono->Length(), 4.0 / 22050, 1e-9);

  auto stereo = AudioClip::LoadWav("s", Wav(1, 2, 44100, 16, {16384, 0, -16384, -16384}));
  ASSERT_TRUE(stereo);
  ASSERT_EQ(stereo->samples.size(), 2u);
  EXPECT_FLOAT_EQ(stereo->samples[0], 0.25f);
  EXPECT_FLOAT_EQ(stereo->samples[1], -0.5f);
}

TEST(AudioClipWav, RejectsWhatItCannotPlayWithAnError) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"8-bit", Wav(1, 1, 22050, 8, {0, 0})},
      {"float", Wav(3, 1, 22050, 16, {0, 0})},
      {"6 channels", Wav(1, 6, 22050, 16, {0, 0})},
      {"no data", Wav(1, 1, 22050, 16, {}, false)},
  };
  Log::SetEcho(false);
  for (const auto& c : cases) {
    Log::Clear();
    EXPECT_EQ(AudioClip::LoadWav("bad", c.bytes), nullptr) << c.what;
    EXPECT_EQ(Log::CountErrors(), 1) << c.what;
  }
  Log::SetEcho(true);
}

// --- synthesised sounds ------------------------------------------------------------------

TEST(SoundRecipes, EveryGameSoundIsAShortCleanClip) {
  const std::vector<std::string> names = {"Amazing", "Eat0",       "Eat1",     "Eat2",    "Excellent", "Gameover",
                                          "NewHighScore", "Perfect", "PutItem",  "ShakeCup", "StartLevel",
                                          "blockBack",    "click",   "countScore", "gift",    "rotate", "tap"};
  std::vector<std::string> all = names;
  all.insert(all.end(), {"InGameMusic", "MenuMusic"});
  std::sort(all.begin(), all.end());
  EXPECT_EQ(SoundRecipeNames(), all);
  RegisterSoundRecipes();
  AudioLibrary::Clear();
  for (const auto& name : names) {
    auto clip = AudioLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 22050) << name;
    EXPECT_GT(clip->Length(), 0.02f) << name;
    EXPECT_LT(clip->Length(), 1.0f) << name;
    const auto& s = clip->samples;
    float peak = PeakAbs(s);
    EXPECT_GT(peak, 0.3f) << name << " is too quiet";
    EXPECT_LT(peak, 0.95f) << name << " would clip";
    for (float v : s) ASSERT_TRUE(std::isfinite(v)) << name;
    // Starting and stopping near zero: no click at either end.
    EXPECT_LT(std::fabs(s.front()), 0.05f) << name;
    EXPECT_LT(std::fabs(s.back()), 0.02f) << name;
  }
  AudioLibrary::Clear();
}

// The music loops: several seconds long, never clipping, and quiet at both ends so the loop
// point makes no click.
TEST(SoundRecipes, MusicLoopsJoinWithoutAClick) {
  RegisterSoundRecipes();
  AudioLibrary::Clear();
  for (const char* name : {"MenuMusic", "InGameMusic"}) {
    auto clip = AudioLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 5.0f) << name;
    EXPECT_LT(clip->Length(), 15.0f) << name;
    const auto& s = clip->samples;
    float peak = PeakAbs(s);
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LT(peak, 0.95f) << name;
    for (float v : s) ASSERT_TRUE(std::isfinite(v)) << name;
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f) << name;
  }
  AudioLibrary::Clear();
}

TEST(SoundRecipes, TheSameRecipeGivesTheSameSamplesAndClearKeepsRecipes) {
  RegisterSoundRecipes();
  AudioLibrary::Clear();
  for (const auto& name : SoundRecipeNames()) EXPECT_EQ(MakeSound(name).Samples(), MakeSound(name).Samples()) << name;
  EXPECT_TRUE(MakeSound("NoSuchSound").Samples().empty());

  auto first = AudioLibrary::Get("ShakeCup");  // noise-built: the seed must restart per sound
  ASSERT_TRUE(first);
  EXPECT_EQ(AudioLibrary::Get("ShakeCup"), first) << "made once, then cached";
  AudioLibrary::Clear();
  EXPECT_TRUE(AudioLibrary::HasRecipe("ShakeCup"));
  auto again = AudioLibrary::Get("ShakeCup");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first) << "Clear dropped the cached clip";
  EXPECT_EQ(again->samples, first->samples);
  AudioLibrary::Clear();
}

TEST(SoundRecipes, ARecipeThatMakesNothingIsLoggedOnce) {
  Log::SetEcho(false);
  Log::Clear();
  AudioLibrary::Register("Broken", [] { return engine::Shared<AudioClip>(); });
  AudioLibrary::Register("Unnamed", [] { return synth::Sound(0.1).TakeClip(""); });  // silent but present
  EXPECT_EQ(AudioLibrary::Get("Broken"), nullptr);
  EXPECT_EQ(AudioLibrary::Get("Broken"), nullptr);
  EXPECT_EQ(Log::CountErrors(), 1);
  auto unnamed = AudioLibrary::Get("Unnamed");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->name, "Unnamed") << "the mixer reports clips by the name they were asked for";
  // Registering again replaces the recipe, even after a failed make.
  AudioLibrary::Register("Broken", [] { return synth::Sound(0.05).TakeClip("x"); });
  EXPECT_TRUE(AudioLibrary::Get("Broken"));
  EXPECT_EQ(Log::CountErrors(), 1);
  Log::SetEcho(true);
  AudioLibrary::Clear();
}

// --- sources in the running loop ---------------------------------------------------------

// A scene of one empty node; the sources are added the way a game object adds them.
class AudioScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Scene::Register("AudioTestScene", [](Scene& scene) { scene.CreateNode("Audio"); });
  }
  Harness::Options Options() {
    Harness::Options o;
    o.scene = "AudioTestScene";
    return o;
  }
};

// The game's sound pool: the first source not playing, else a new one.
TEST_F(AudioScene, FinishedSourcesAreReusedByThePool) {
  RegisterSoundRecipes();
  Harness h(Options());
  ASSERT_TRUE(h.Ok());
  auto* audio = h.Find("Audio")->AddComponent<AudioManager>();
  std::vector<AudioSource*>& pool = audio->_audioSources;
  auto clip = Constant("Eat0", 0.25);
  auto play = [&] {
    AudioSource* s = audio->GetAudioSource();
    s->clip = clip;
    s->volume = 1;
    s->Play();
    return s;
  };

  AudioSource* first = play();
  play();
  play();
  EXPECT_EQ(pool.size(), 3u);
  h.Frames(6);  // 0.1 s: all three still sound
  play();
  EXPECT_EQ(pool.size(), 4u);
  h.Frames(30);  // 0.5 s: every one has finished
  for (auto* s : pool) EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(play(), first);
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(h.TakeSounds().size(), 5u);
  EXPECT_NE(audio->_backgroundSource, nullptr);
  EXPECT_EQ(std::count(pool.begin(), pool.end(), audio->_backgroundSource), 0)
      << "the music has a source of its own";
}

// Which of the three clear sounds a clear plays: the combo decides from 2 on, else the lines.
TEST_F(AudioScene, AClearPlaysTheEatSoundItsLinesAndComboAsk) {
  RegisterSoundRecipes();
  Harness h(Options());
  ASSERT_TRUE(h.Ok());
  auto* audio = h.Find("Audio")->AddComponent<AudioManager>();
  audio->Eats = {{SoundClip("Eat0")}, {SoundClip("Eat1")}, {SoundClip("Eat2")}};
  struct Case {
    int lines, combo;
    const char* sound;
  };
  const Case cases[] = {{1, 0, "Eat0"}, {1, 1, "Eat0"}, {2, 0, "Eat1"}, {3, 1, "Eat2"}, {6, 0, "Eat2"},
                        {1, 2, "Eat1"}, {4, 2, "Eat1"}, {1, 3, "Eat2"}, {1, 9, "Eat2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines, combo " << c.combo);
    h.TakeSounds();
    audio->PlayEatSound(c.lines, c.combo);
    EXPECT_EQ(h.TakeSounds(), std::vector<std::string>{c.sound});
  }
  AudioManager::IsSoundOn = false;
  audio->PlayEatSound(1, 0);
  EXPECT_TRUE(h.TakeSounds().empty()) << "the sound switch is off";
  AudioManager::IsSoundOn = true;
}

TEST_F(AudioScene, PlayRestartsOneVoiceAndOneShotsPlayBesideIt) {
  Harness h(Options());
  ASSERT_TRUE(h.Ok());
  auto* source = h.Find("Audio")->AddComponent<AudioSource>();
  source->clip = Constant("long", 2.0);
  source->volume = 0.2f;
  source->Play();
  source->Play();
  EXPECT_EQ(Mixer::ActiveVoices(), 1);

  source->PlayOneShot(Constant("click", 0.05), 1);
  EXPECT_EQ(Mixer::ActiveVoices(), 2);
  // A quiet source still gives its one-shot full volume; the main voice keeps its own.
  std::vector<float> out(8);
  Mixer::Mix(out.data(), 8, 1);
  EXPECT_NEAR(out[4], 0.5f * 0.2f + 0.5f, 0.05f);

  h.Frames(6);
  EXPECT_EQ(Mixer::ActiveVoices(), 1);  // the one-shot is over, the main voice goes on
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Mixer::ActiveVoices(), 0);

  source->Play();
  h.Find("Audio")->SetActive(false);  // a hidden source falls silent
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioScene, LibraryMakesRecipesLoadsFilesAndLogsAMissingOneOnce) {
  // A content sound with no recipe still comes from "sounds/NAME.wav" in the assets.
  const auto assets = std::filesystem::temp_directory_path() / "bp-audio-assets";
  std::filesystem::create_directories(assets / "sounds");
  {
    std::vector<std::int16_t> pcm(2205, 8192);
    auto bytes = Wav(1, 1, 22050, 16, pcm);
    std::ofstream(assets / "sounds" / "Chime.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  RegisterSoundRecipes();
  Harness::Options o = Options();
  o.assetsDir = assets.string();
  Harness h(o);
  ASSERT_TRUE(h.Ok());
  AudioLibrary::Clear();
  Log::Clear();

  auto chime = AudioLibrary::Get("Chime");
  ASSERT_TRUE(chime);
  EXPECT_FLOAT_EQ(chime->samples[10], 0.25f);
  EXPECT_EQ(AudioLibrary::Get("Chime"), chime);

  // A recipe plays through a source in the running loop and is reported by its name.
  auto* source = h.Find("Audio")->AddComponent<AudioSource>();
  source->PlayOneShot(AudioLibrary::Get("PutItem"));
  source->PlayOneShot(chime);
  EXPECT_EQ(h.TakeSounds(), (std::vector<std::string>{"PutItem", "Chime"}));
  h.Frames(12);  // 0.2 s: both are over
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Log::CountErrors(), 0);

  EXPECT_EQ(AudioLibrary::Get("NoSuchSound"), nullptr);
  EXPECT_EQ(AudioLibrary::Get("NoSuchSound"), nullptr);
  EXPECT_EQ(Log::CountErrors(), 1);
  EXPECT_TRUE(Log::Contains("NoSuchSound.wav"));
  AudioLibrary::Clear();
  std::filesystem::remove_all(assets);
}

// The game's sound table (content) names only sounds the game's services can make.
TEST(GameServicesSounds, TheGameSceneFindsEverySoundItsTableNames) {
  RegisterGameServices();
  Log::SetEcho(false);
  Log::Clear();
  Harness h;
  ASSERT_TRUE(h.Ok());
  ASSERT_NE(AudioManager::Instance, nullptr);
  for (const auto& line : Log::Lines()) EXPECT_EQ(line.text.rfind("audio:", 0), std::string::npos) << line.text;
  // Each clip is made on its first play; asking the library for it makes it without playing.
  const auto* audio = AudioManager::Instance;
  std::vector<std::pair<std::string, SoundClip>> table = {{"soundClick", audio->soundClick}};
  for (auto [field, s] : {std::pair{"PutItem", &audio->PutItem}, {"blockBack", &audio->blockBack},
                          {"StartLevel", &audio->StartLevel}, {"Gameover", &audio->Gameover},
                          {"NewHighScore", &audio->NewHighScore}, {"Perfect", &audio->Perfect},
                          {"Excellent", &audio->Excellent}, {"Amazing", &audio->Amazing},
                          {"countScore", &audio->countScore}, {"ShakeCup", &audio->ShakeCup}})
    table.emplace_back(field, s->Clip);
  ASSERT_EQ(audio->Eats.size(), 3u);
  for (size_t i = 0; i < audio->Eats.size(); ++i) table.emplace_back("Eats " + std::to_string(i), audio->Eats[i].Clip);
  for (const auto& [field, clip] : table) {
    EXPECT_TRUE(clip) << field << " names no clip";
    EXPECT_TRUE(clip.Get()) << field << " (" << clip.Name() << ") cannot be made";
  }
  EXPECT_EQ(Log::CountErrors(), 0);
  Log::SetEcho(true);
}

}  // namespace
