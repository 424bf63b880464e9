// Animation and particles through the real engine loop: one-shot and looping states,
// start times, real-time play while the game is frozen, clips read from content JSON,
// and the particle simulation's life cycle and seeded repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Content text as the game reads it.
Json Parsed(const char* text) {
  // Starts as a null value, so a failed parse hands back whatever ParseJson left in it.
  Json v;
  // EXPECT rather than ASSERT, because ASSERT returns with no value and would not compile in a
  // function that returns a Json. A bad text is therefore recorded as a failure and the test goes
  // on.
  EXPECT_TRUE(ParseJson(text, v)) << text;
  return v;
}

// Registers a scene under the given name, then starts a harness on it. The scene is built before
// this returns, so pointers that build fills through its captures can be used straight away. The
// registered function keeps a copy of build, whose captures may refer to the caller's locals, so a
// test should boot only a name it has just registered itself.
std::unique_ptr<Harness> Boot(const std::string& name, std::function<void(Scene&)> build,
                              std::uint64_t seed = 1) {
  Scene::Register(name, [build](Scene& s) {
    s.CreateNode("Camera")->AddComponent<Camera>();
    build(s);
  });
  Harness::Options o;
  o.scene = name;
  o.seed = seed;
  auto h = std::make_unique<Harness>(o);
  EXPECT_TRUE(h->Ok());
  return h;
}

// A small rig like a trophy's: the cup swings its lid and fades in, once or looping.
const char* kRigClips = R"([
  {"name": "cup_once", "length": 0.5, "tracks": [
    {"path": "Lid", "property": "position", "keys": [[0, 0, 0], [0.5, 2, 1]]},
    {"path": "Lid", "property": "rotation", "keys": [[0, 0], [0.25, 90], [0.5, 45]]},
    {"path": "Lid", "property": "color", "keys": [[0, "#ffffff00"], [0.5, [1, 0.5, 0, 1]]]},
    {"path": "", "property": "opacity", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 0.75}]},
    {"path": "", "property": "scale", "keys": [[0, 0.5], [0.5, 1.25]]}]},
  {"name": "cup_loop", "loop": true, "tracks": [
    {"path": "Lid", "property": "rotation", "keys": [[0, 0], [1, 360]]}]}
])";

// Plain pointers that own nothing. BuildRig fills them while Boot builds the scene, so a test
// declares its Rig before calling Boot and captures it by reference.
struct Rig {
  Node* cup = nullptr;
  Node* lid = nullptr;
  Animator* anim = nullptr;
};

// The Animator sits on the cup, so the track path "Lid" finds the child by name and the empty path
// means the cup itself. The lid needs its SpriteRenderer because the color track writes to it.
void BuildRig(Scene& s, Rig& rig, bool realTime = false) {
  rig.cup = s.CreateNode("Cup");
  rig.lid = rig.cup->CreateChild("Lid");
  rig.lid->AddComponent<SpriteRenderer>();
  rig.anim = rig.cup->AddComponent<Animator>();
  rig.anim->realTime = realTime;
  for (auto& clip : AnimationClip::ListFromJson(Parsed(kRigClips))) rig.anim->AddState(clip);
}

}  // namespace

// --- animator ------------------------------------------------------------------------

TEST(Animator, AOneShotLandsOnItsLastKeysAndCallsItsEndOnce) {
  Rig rig;
  auto h = Boot("AnimOnce", [&](Scene& s) { BuildRig(s, rig); });
  int ended = 0;
  ASSERT_TRUE(rig.anim->Play("cup_once", 0, [&] { ++ended; }));
  EXPECT_EQ(rig.cup->opacity, 0);  // the first pose is applied at once
  h->Seconds(0.25);
  // The rotation peaks at 90 at 0.25 s. It climbs 360 degrees a second before that, 6 per frame at
  // 60 frames a second, so a tolerance of 8 allows the pose to be one frame off.
  EXPECT_NEAR(rig.lid->localEuler.z, 90, 8);
  EXPECT_EQ(ended, 0);
  h->Seconds(1.0);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(rig.anim->IsPlaying());
  EXPECT_EQ(rig.anim->CurrentState(), "cup_once");
  // The end pose is compared exactly: 1.25 s have run on a 0.5 s clip, and the last keys must be
  // applied as written, not a blend from just before the end.
  EXPECT_EQ(rig.lid->localPosition, Vec3(2, 1, 0));
  EXPECT_EQ(rig.lid->localEuler.z, 45);
  EXPECT_EQ(rig.lid->GetComponent<SpriteRenderer>()->color, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(rig.cup->opacity, 0.75f);
  EXPECT_EQ(rig.cup->localScale, Vec3(1.25f, 1.25f, 1.25f));
  // Runs on well past the end to show that a finished state does not call its handler again.
  h->Seconds(1.0);
  EXPECT_EQ(ended, 1);
}

TEST(Animator, StartTimeLoopingAndReplacement) {
  Rig rig;
  auto h = Boot("AnimLoop", [&](Scene& s) { BuildRig(s, rig); });
  // Started halfway, the pose is the middle one at once.
  rig.anim->Play("cup_once", 0.5f);
  // The start time is a fraction of the length: 0.5 of 0.5 s is 0.25 s. That is halfway from x 0
  // to x 2, and exactly on the 90 degree key.
  EXPECT_NEAR(rig.lid->localPosition.x, 1, 1e-5f);
  EXPECT_EQ(rig.lid->localEuler.z, 90);

  // A replaced one-shot never calls its end; a loop never ends and wraps around.
  int ended = 0;
  rig.anim->Play("cup_once", 0, [&] { ++ended; });
  rig.anim->Play("cup_loop", 0, [&] { ++ended; });
  // cup_loop gives no length, so its last key makes it 1 s. After 2.25 s it is a quarter into its
  // third lap: 0.25 normalized and 90 of 360 degrees, with room for about one frame either way.
  h->Seconds(2.25);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(rig.anim->IsPlaying());
  EXPECT_NEAR(rig.anim->NormalizedTime(), 0.25f, 0.03f);
  EXPECT_NEAR(rig.lid->localEuler.z, 90, 10);

  // An end handler may chain the next state.
  rig.anim->Play("cup_once", 0.9f, [&] { ++ended; rig.anim->Play("cup_loop"); });
  // Starting at 0.9 leaves 0.05 s of the clip, so 0.2 s is enough to reach the end and run the
  // handler.
  h->Seconds(0.2);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(rig.anim->CurrentState(), "cup_loop");
  // An unknown name returns false and leaves the running state as it was.
  EXPECT_FALSE(rig.anim->Play("missing"));
  EXPECT_EQ(rig.anim->CurrentState(), "cup_loop");
}

TEST(Animator, RealTimeStatesPlayWhileGameTimeIsFrozen) {
  Rig game, popup;
  auto h = Boot("AnimRealTime", [&](Scene& s) {
    BuildRig(s, game);
    BuildRig(s, popup, true);
  });
  game.anim->Play("cup_once");
  popup.anim->Play("cup_once");
  // Time scale is global, so it is set back to 1 before the checks and cannot leak into later
  // tests.
  Time::timeScale = 0;
  // 60 frames are one second of real time, twice the clip's length. The popup rig finishes, while
  // the game rig stays on the first pose that Play applied.
  h->Frames(60);
  Time::timeScale = 1;
  EXPECT_EQ(game.cup->opacity, 0);
  EXPECT_FALSE(popup.anim->IsPlaying());
  EXPECT_EQ(popup.cup->opacity, 0.75f);
}

TEST(Animator, SpriteFramesAreHeldFromKeyToKey) {
  Rig rig;
  auto h = Boot("AnimFrames", [&](Scene& s) { BuildRig(s, rig); });
  ASSERT_TRUE(Atlas::Load(BP_ASSETS_DIR));
  const auto names = Atlas::Names();
  ASSERT_GE(names.size(), 2u);
  // Each key's value is an index into "frames", here frame 1 first and then frame 0.
  Json frames = Parsed(R"({"name": "flip", "length": 1, "tracks": [
      {"path": "Lid", "property": "sprite", "keys": [[0, 1], [0.5, 0]]}]})");
  // The names come from the loaded atlas, so they are filled in after parsing instead of being
  // written into the text.
  frames["tracks"][0]["frames"] = {names[0], names[1]};
  rig.anim->AddState(AnimationClip::FromJson(frames));
  auto* sr = rig.lid->GetComponent<SpriteRenderer>();
  rig.anim->Play("flip");
  h->Seconds(0.25);
  ASSERT_TRUE(sr->sprite);
  EXPECT_EQ(sr->sprite->name, names[1]);  // a blend would be halfway, frame 0
  h->Seconds(0.5);
  EXPECT_EQ(sr->sprite->name, names[0]);
  // The atlas is shared by the whole process, so it is emptied for the tests that follow.
  Atlas::Clear();
}

TEST(AnimationClip, FromJsonReadsContentAndRejectsBadClipsWithALoggedError) {
  // Covers both ways of writing a key, values inline after the time or in a nested array, and
  // lists the later key first to exercise the sorting.
  auto clip = AnimationClip::FromJson(Parsed(R"({"name": "pulse", "tracks": [
      {"path": "A/B", "property": "euler", "keys": [[0.4, 1, 2, 3], [0.1, [4, 5, 6]]]}]})"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "pulse");
  EXPECT_FALSE(clip->loop);
  EXPECT_FLOAT_EQ(clip->length, 0.4f);  // from the last key when not given
  ASSERT_EQ(clip->tracks.size(), 1u);
  const auto& keys = clip->tracks[0].keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_FLOAT_EQ(keys[0].time, 0.1f);  // keys are sorted by time
  EXPECT_EQ(keys[0].value[2], 6);
  EXPECT_EQ(keys[1].value[0], 1);

  // A clip text and a piece of the message it must log; the piece is looked for in the log, not
  // matched whole.
  struct Bad {
    const char* text;
    const char* error;
  };
  const Bad bad[] = {
      {R"([1, 2])", "animation clip '?' unreadable: a clip must be an object"},
      {R"({"name": "x", "tracks": [{"property": "wobble", "keys": []}]})", "'x' unreadable: unknown property 'wobble'"},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [true]}]})", "a key must be an array or an object"},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [["soon", 1]]}]})", "string, not a number"},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [[0, [1, "y"]]]}]})", "string, not a number"},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [[]]}]})", "unreadable: empty key"},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [{"t": 0}]}]})", "has no member \"value\""},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [{"v": 0}]}]})", "has no member \"time\""},
      {R"({"name": "x", "tracks": [{"property": "position", "keys": [[0, null]]}]})", "a number, an array or a colour"},
      {R"({"name": "x", "tracks": [{"property": "position"}]})", "has no member \"keys\""},
      {R"({"name": "x", "tracks": [{"property": 3, "keys": []}]})", "number, not a string"},
      {R"({"name": "x", "tracks": [{"path": "A"}]})", "has no member \"property\""},
      {R"({"name": "x", "tracks": 3})", "'x' unreadable: JSON value is number, not an object"},
      {R"({"name": "x", "tracks": [{"property": "sprite", "frames": "a", "keys": [[0, 0]]}]})", "string, not an array"},
      {R"({"name": "x", "tracks": [{"property": "sprite", "frames": ["a", 1], "keys": []}]})", "number, not a string"},
  };
  for (const Bad& b : bad) {
    // Cleared for each case, so the count of one error belongs to this clip alone.
    Log::Clear();
    EXPECT_EQ(AnimationClip::FromJson(Parsed(b.text)), nullptr) << b.text;
    EXPECT_EQ(Log::CountErrors(), 1) << b.text;
    EXPECT_TRUE(Log::Contains(b.error)) << b.text;
  }
  // A list keeps what it can read; an object of clips names them by key.
  auto list = AnimationClip::ListFromJson(Parsed(R"({"show": {"length": 1, "tracks": []},
                                                          "bad": {"tracks": 3}})"));
  // "bad" is dropped because its tracks are a number, and "show" takes its name from its key in
  // the object.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name, "show");
}

// --- particles ----------------------------------------------------------------------

namespace {

// setup runs while the scene is still being built, so the emitter has its settings before it first
// plays. The node stands away from the origin so that the tests can tell scene positions from ones
// relative to the emitter.
ParticleEmitter* AddEmitter(Scene& s, const std::string& name, std::function<void(ParticleEmitter&)> setup) {
  Node* n = s.CreateNode(name);
  n->localPosition = {1, 2, 0};
  auto* e = n->AddComponent<ParticleEmitter>();
  setup(*e);
  return e;
}

}  // namespace

TEST(ParticleEmitter, BurstAndRateLiveTheirLifeThenTheEmitterIsDone) {
  ParticleEmitter *burst = nullptr, *stream = nullptr;
  auto h = Boot("ParticlesLife", [&](Scene& s) {
    burst = AddEmitter(s, "Firework", [](ParticleEmitter& e) {
      e.burst = 40;
      e.lifeMin = 0.5f;
      e.lifeMax = 1.0f;
      e.colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    });
    stream = AddEmitter(s, "Confetti", [](ParticleEmitter& e) {
      e.burst = 0;
      e.rate = 60;
      e.duration = 0.5f;
      e.lifeMin = e.lifeMax = 5;
      e.speedMin = e.speedMax = 0;
      e.gravity = {0, -4};
      e.emitBox = {4, 0};
    });
  });
  ASSERT_EQ(burst->Particles().size(), 40u);  // played when shown
  for (size_t i = 0; i < burst->Particles().size(); ++i) {
    const Particle& p = burst->Particles()[i];
    EXPECT_EQ(p.position, Vec2(1, 2));
    EXPECT_GE(p.life, 0.5f);
    EXPECT_LE(p.life, 1.0f);
    const Color c = burst->ColorOf(p, i);
    EXPECT_TRUE(c == Color(1, 0, 0, 1) || c == Color(0, 0, 1, 1));
  }
  h->Seconds(1.0);
  // 60 a second for 0.5 s makes 30, give or take one for frame rounding. Each lives 5 s, so none
  // has died yet.
  EXPECT_NEAR(static_cast<int>(stream->Particles().size()), 30, 1);
  EXPECT_FALSE(stream->IsEmitting());
  const Particle& first = stream->Particles().front();
  // With no starting speed, gravity alone sets the velocity: -4 times the age.
  EXPECT_NEAR(first.velocity.y, -4 * first.age, 1e-3f);
  // The emit box is 4 wide and centred on the node's x of 1, so a particle starts at most 2 to
  // either side, and nothing pushes it sideways.
  EXPECT_LE(std::abs(first.position.x - 1), 2.0f);
  EXPECT_LT(stream->ColorOf(first, 0).a, 1.0f);  // fading toward the end tint
  // Takes the total to 1.1 s, past the longest burst life of 1 s. The stream has stopped emitting
  // but still counts as alive while its particles last.
  h->Seconds(0.1);
  EXPECT_TRUE(burst->Particles().empty());
  EXPECT_FALSE(burst->IsAlive());
  EXPECT_TRUE(stream->IsAlive());
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameParticles) {
  // Each run has its own harness, which ends with the call, so the particle values are copied out
  // before returning.
  auto run = [](std::uint64_t seed) {
    ParticleEmitter* e = nullptr;
    auto h = Boot("ParticlesSeed", [&](Scene& s) { e = AddEmitter(s, "Fx", [](ParticleEmitter&) {}); }, seed);
    h->Seconds(0.3);
    std::vector<float> out;
    for (const Particle& p : e->Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.rotation, p.size});
    return out;
  };
  const auto a = run(11);
  // Without this, two empty runs would compare equal and prove nothing.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, run(11));
  EXPECT_NE(a, run(12));
}
