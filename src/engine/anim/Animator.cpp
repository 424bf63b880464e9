// Keyframed clip playback by state name, clips read from content JSON, and the particle
// emitter's simulation (drawing is the renderer's).
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Plays keyframed clips on a tree of nodes and moves particles. ClipReader builds tracks from JSON
// and sorts their keys by time, which the binary search used in sampling depends on. Animator
// keeps its position in seconds; Play and Advance both end in Apply, which samples the tracks and
// writes to the nodes their paths name. ParticleEmitter holds particles and their start colours in
// two parallel vectors, so whatever adds, moves or removes an entry in one must do the same in the
// other.
const std::string kNoState;

// Index of the last key at or before t (0 when t is before the first).
size_t KeyAtOrBefore(const std::vector<Keyframe>& keys, float t) {
  // Finds the first key later than t; the one before it is the answer. With keys at 0, 1, 1 and 2,
  // t = 1 gives index 2, so the last of equal times wins. An empty list also gives 0, so callers
  // must rule that out before indexing.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const Keyframe& k) { return time < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

// --- tracks and clips ------------------------------------------------------------------

void AnimationTrack::Sample(float t, float out[4]) const {
  if (keys.empty()) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    return;
  }
  const size_t i = KeyAtOrBefore(keys, t);
  const Keyframe& a = keys[i];
  // Outside the keys the nearest end value holds; nothing is extrapolated.
  if (i + 1 >= keys.size() || t <= a.time) {
    for (int c = 0; c < 4; ++c) out[c] = a.value[c];
    return;
  }
  const Keyframe& b = keys[i + 1];
  const float span = b.time - a.time;
  // Keys at 1 and 3 with t = 1.5 give u = 0.25. The test on span prevents a division by zero.
  const float u = span > 0 ? Clamp01((t - a.time) / span) : 1.0f;
  for (int c = 0; c < 4; ++c) out[c] = Lerp(a.value[c], b.value[c], u);
}

namespace {

using Json = JsonValue;
using Prop = AnimationTrack::Property;

bool ParseProperty(const std::string& s, Prop& out) {
  static const std::pair<const char*, Prop> table[] = {
      {"position", Prop::Position}, {"rotation", Prop::Rotation}, {"euler", Prop::Euler},
      {"scale", Prop::Scale},       {"color", Prop::Color},       {"opacity", Prop::Opacity},
      {"sprite", Prop::SpriteFrame}};
  for (auto& [name, p] : table)
    if (s == name) { out = p; return true; }
  return false;
}

// Reads a clip, stopping at the first fault; `error` words it as the checked accessors do.
struct ClipReader {
  std::string error;

  // Returns false so a caller can record the reason and give up in one statement.
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
  bool Wrong(const Json& v, const char* wanted) {
    return Fail(std::string("JSON value is ") + v.type_name() + ", not " + wanted);
  }

  // Null means the error is already set, so callers just return.
  const Json* Member(const Json& o, const char* key) {
    if (!o.is_object()) {
      Wrong(o, "an object");
      return nullptr;
    }
    if (!o.contains(key)) {
      Fail(std::string("JSON object has no member \"") + key + "\"");
      return nullptr;
    }
    return &o[key];
  }

  // Booleans count as numbers, as get<float>() reads them.
  bool Number(const Json& v, float& out) {
    if (!v.is_number() && !v.is_boolean()) return Wrong(v, "a number");
    out = v.get<float>();
    return true;
  }

  // A key's value (a number, an array of numbers or a "#hex" colour) over the property's defaults.
  bool Value(const Json& v, Prop prop, float out[4]) {
    // Channels the value leaves out keep these defaults: a colour of three numbers is opaque, and
    // a scale of [2, 3] keeps z at 1.
    const bool unit = prop == Prop::Scale || prop == Prop::Color || prop == Prop::Opacity;
    for (int i = 0; i < 4; ++i) out[i] = unit ? 1.0f : 0.0f;
    if (v.is_string()) {
      const Color c = Color::FromHex(v.get_string().c_str());
      out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
    } else if (v.is_number()) {
      const float f = v.get<float>();
      out[0] = f;
      // A single number scales all three axes; for other properties it sets the first channel
      // only.
      if (prop == Prop::Scale) out[1] = out[2] = f;
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size() && i < 4; ++i)
        if (!Number(v[i], out[i])) return false;
    } else {
      return Fail("a key value must be a number, an array or a colour text");
    }
    return true;
  }

  // An array key may nest its value or list it flat: [0.5, [1, 2]] and [0.5, 1, 2] both mean time
  // 0.5 and value 1, 2. A key of a time alone takes the property's defaults.
  bool Key(const Json& k, Prop prop, Keyframe& key) {
    key = Keyframe{};
    if (k.is_array()) {
      if (k.empty()) return Fail("empty key");
      if (!Number(k[0], key.time)) return false;
      if (k.size() == 2) return Value(k[1], prop, key.value);
      Json rest = Json::array();
      for (size_t i = 1; i < k.size(); ++i) rest.push_back(k[i]);
      return Value(rest, prop, key.value);
    }
    if (k.is_object()) {
      const Json* time = Member(k, k.contains("t") ? "t" : "time");
      if (!time || !Number(*time, key.time)) return false;
      const Json* value = Member(k, k.contains("v") ? "v" : "value");
      return value && Value(*value, prop, key.value);
    }
    return Fail("a key must be an array or an object");
  }

  bool Track(const Json& t, AnimationTrack& track) {
    track.path = t.value("path", std::string());
    const Json* prop = Member(t, "property");
    if (!prop) return false;
    if (!prop->is_string()) return Wrong(*prop, "a string");
    if (!ParseProperty(prop->get_string(), track.property))
      return Fail("unknown property '" + prop->get_string() + "'");
    // The value of a sprite key is an index into this list.
    if (t.contains("frames")) {
      const Json& frames = t["frames"];
      if (!frames.is_array()) return Wrong(frames, "an array");
      for (const Json& f : frames) {
        if (!f.is_string()) return Wrong(f, "a string");
        track.spriteFrames.push_back(f.get_string());
      }
    }
    const Json* keys = Member(t, "keys");
    if (!keys) return false;
    for (const Json& k : *keys) {
      Keyframe key;
      if (!Key(k, track.property, key)) return false;
      track.keys.push_back(key);
    }
    // In time order, equal times kept as written. A track has a handful of keys, and this
    // costs the web build far less code than a library sort.
    for (size_t i = 1; i < track.keys.size(); ++i)
      for (size_t j = i; j > 0 && track.keys[j].time < track.keys[j - 1].time; --j)
        std::swap(track.keys[j], track.keys[j - 1]);
    return true;
  }
};

}  // namespace

// One bad track rejects the whole clip: the reason is logged and null returned, so no half-read
// clip gets out.
Shared<AnimationClip> AnimationClip::FromJson(const JsonValue& data) {
  ClipReader reader;
  auto fail = [&](const std::string& name) {
    Log::Error("animation clip '" + name + "' unreadable: " + reader.error);
    return nullptr;
  };
  if (!data.is_object()) {
    reader.Fail("a clip must be an object");
    return fail("?");
  }
  auto clip = MakeShared<AnimationClip>();
  clip->name = data.value("name", std::string());
  clip->loop = data.value("loop", false);
  float lastKey = 0;
  if (data.contains("tracks")) {
    for (const Json& t : data["tracks"]) {
      AnimationTrack track;
      if (!reader.Track(t, track)) return fail(clip->name);
      // Track has sorted the keys, so the last one is the latest.
      if (!track.keys.empty()) lastKey = std::max(lastKey, track.keys.back().time);
      clip->tracks.push_back(std::move(track));
    }
  }
  const float length = data.value("length", 0.0f);
  // Without a positive length the clip ends at its latest key: keys at 0, 0.4 and 1.2 give 1.2.
  clip->length = length > 0 ? length : lastKey;
  return clip;
}

// Accepts one clip, an array of clips, or an object of clips by name. A single clip is an object
// too, so its "tracks" member is tested first. An unreadable clip is left out and the others are
// kept.
std::vector<Shared<AnimationClip>> AnimationClip::ListFromJson(const JsonValue& data) {
  std::vector<Shared<AnimationClip>> out;
  if (data.is_object() && data.contains("tracks")) {
    if (auto c = FromJson(data)) out.push_back(std::move(c));
  } else if (data.is_array()) {
    for (const Json& c : data)
      if (auto clip = FromJson(c)) out.push_back(std::move(clip));
  } else if (data.is_object()) {
    for (auto it = data.begin(); it != data.end(); ++it) {
      auto clip = FromJson(it.value());
      if (!clip) continue;
      // The clip's own name wins over the member's key. AddState files the clip under this name.
      if (clip->name.empty()) clip->name = it.key();
      out.push_back(std::move(clip));
    }
  } else {
    Log::Error("animation clips unreadable: expected an array or an object");
  }
  return out;
}

// --- Animator --------------------------------------------------------------------------

void Animator::AddState(Shared<AnimationClip> clip) {
  if (!clip) return;
  states[clip->name] = std::move(clip);
}

// An unknown state leaves the current clip and its end handler running. A known one replaces both,
// and the replaced handler is not called.
bool Animator::Play(const std::string& state, float normalizedTime, std::function<void()> onEnd) {
  auto it = states.find(state);
  if (it == states.end() || !it->second) {
    Log::Warning("Animator" + std::string(GetNode() ? " on " + GetNode()->name : "") + ": no state '" +
                 state + "'");
    return false;
  }
  current_ = it->second;
  state_ = state;
  time_ = Clamp01(normalizedTime) * current_->length;
  onEnd_ = std::move(onEnd);
  // -1 stands for no frame shown yet, so the first valid sprite frame is set even if it is frame
  // 0.
  shownFrame_.assign(current_->tracks.size(), -1);
  // A loop started at 1 shows its beginning, since fmod turns a time equal to the length into 0.
  Apply(current_->loop && current_->length > 0 ? std::fmod(time_, current_->length) : time_);
  return true;
}

// Drops the end handler without calling it and leaves the nodes as last posed. The state's name
// stays, so NormalizedTime then reports 1.
void Animator::Stop() {
  current_ = nullptr;
  onEnd_ = {};
}

const std::string& Animator::CurrentState() const { return state_.empty() ? kNoState : state_; }

float Animator::NormalizedTime() const {
  if (!current_) return state_.empty() ? 0.0f : 1.0f;
  return current_->length > 0 ? time_ / current_->length : 1.0f;
}

void Animator::Advance(float dt) {
  if (!current_) return;
  time_ += dt * speed;
  const float len = current_->length;
  if (current_->loop) {
    // Carries the excess into the next round: length 1, time 0.9 and a step of 0.3 continue at
    // 0.2.
    if (len > 0) time_ = std::fmod(time_, len);
    Apply(len > 0 ? time_ : 0);
    return;
  }
  if (time_ < len) {
    Apply(time_);
    return;
  }
  time_ = len;
  Apply(len);
  // The handler is moved out and the clip cleared before the call, because the handler may call
  // Play. Clearing afterwards would wipe out the clip it had just started.
  auto cb = std::move(onEnd_);
  onEnd_ = {};
  current_ = nullptr;
  Guarded("animation end handler", cb);
}

void Animator::OnFrame() { Advance(realTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void Animator::Apply(float t) {
  Node* self = GetNode();
  if (!self || !current_) return;
  const auto clip = current_;  // a setter below cannot drop the clip mid-loop
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationTrack& tr = clip->tracks[i];
    // Looked up on each call, so the tree may change during play; a track whose node is not found
    // is skipped.
    Node* n = tr.path.empty() ? self : self->Find(tr.path);
    if (!n || tr.keys.empty()) continue;
    float v[4];
    switch (tr.property) {
      case Prop::Position:
        tr.Sample(t, v);
        n->localPosition = {v[0], v[1], v[2]};
        break;
      case Prop::Rotation:
        tr.Sample(t, v);
        n->localEuler.z = v[0];
        break;
      case Prop::Euler:
        tr.Sample(t, v);
        n->localEuler = {v[0], v[1], v[2]};
        break;
      case Prop::Scale:
        tr.Sample(t, v);
        n->localScale = {v[0], v[1], v[2]};
        break;
      case Prop::Color: {
        tr.Sample(t, v);
        const Color c{v[0], v[1], v[2], v[3]};
        if (auto* sr = n->GetComponent<SpriteRenderer>()) sr->color = c;
        else if (auto* label = n->GetComponent<TextLabel>()) label->color = c;
        break;
      }
      case Prop::Opacity:
        tr.Sample(t, v);
        n->opacity = v[0];
        break;
      case Prop::SpriteFrame: {
        // Frames step at their keys and are not blended. The small addition keeps a value just
        // under a whole number, such as 2.99995, from falling to the frame before.
        const int frame = static_cast<int>(std::floor(tr.keys[KeyAtOrBefore(tr.keys, t)].value[0] + 1e-4f));
        if (i < shownFrame_.size() && shownFrame_[i] == frame) break;
        if (frame < 0 || frame >= static_cast<int>(tr.spriteFrames.size())) break;
        if (auto* sr = n->GetComponent<SpriteRenderer>()) sr->SetSprite(tr.spriteFrames[static_cast<size_t>(frame)]);
        if (i < shownFrame_.size()) shownFrame_[i] = frame;
        break;
      }
    }
  }
}

// --- ParticleEmitter -------------------------------------------------------------------

void ParticleEmitter::Play() {
  // Particles still alive stay, and the burst joins them up to maxParticles.
  emitting_ = true;
  elapsed_ = 0;
  carry_ = 0;
  Emit(burst);
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
    startColors_.clear();
  }
}

Color ParticleEmitter::ColorOf(const Particle& p, size_t index) const {
  const float t = p.life > 0 ? Clamp01(p.age / p.life) : 1.0f;
  const Color start = index < startColors_.size() ? startColors_[index] : Color::White();
  return start * Lerp(Color::White(), endTint, t);
}

void ParticleEmitter::OnEnable() {
  // A pooled effect shown again starts clean rather than resuming its old particles.
  Stop(true);
  if (playOnEnable) Play();
}

void ParticleEmitter::OnFrame() { Simulate(Time::deltaTime); }

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0) return;
  // Survivors slide down over expired particles in order: if 1 and 3 of five expire, 0, 2 and 4
  // move to 0, 1 and 2. keep never passes i, so no unread entry is overwritten.
  size_t keep = 0;
  // Held at zero so that a long step stops a particle instead of reversing it: drag 5 over 0.25 s
  // would give -0.25.
  const float damp = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = (p.velocity + gravity * dt) * damp;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
    p.size = Lerp(sizeStart, sizeEnd, p.age / p.life);
    particles_[keep] = p;
    startColors_[keep] = startColors_[i];
    ++keep;
  }
  particles_.resize(keep);
  startColors_.resize(keep);

  if (!emitting_) return;
  if (rate > 0) {
    // The fraction is carried over: rate 10 with steps of 0.25 s emits 2, then 3.
    carry_ += rate * dt;
    const int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(n);
  }
  elapsed_ += dt;
  // A negative duration emits without end. Live particles go on after emission stops.
  if (duration >= 0 && elapsed_ >= duration) emitting_ = false;
}

void ParticleEmitter::Emit(int n) {
  Vec2 origin;
  if (worldSpace && GetNode()) {
    const Vec3 p = GetNode()->Position();
    origin = {p.x, p.y};
  }
  // Particles beyond the limit are dropped, not emitted later.
  for (int k = 0; k < n && static_cast<int>(particles_.size()) < maxParticles; ++k) {
    Particle p;
    p.position = origin;
    // An empty box makes no random draws. Changing the number or order of draws here shifts what a
    // seeded run gets afterwards.
    if (emitBox.x != 0 || emitBox.y != 0)
      p.position = p.position + Vec2{Random::Range(-0.5f, 0.5f) * emitBox.x, Random::Range(-0.5f, 0.5f) * emitBox.y};
    // spread is the full width: angle 90 and spread 40 give 70 to 110 degrees.
    const float a = (angle + Random::Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
    const float speed = Random::Range(speedMin, speedMax);
    p.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
    p.life = std::max(1e-3f, Random::Range(lifeMin, lifeMax));
    p.spin = Random::Range(spinMin, spinMax);
    p.rotation = Random::Range(0.0f, 360.0f);
    p.size = sizeStart;
    const Color c = colors.empty() ? Color::White()
                                   : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
    startColors_.push_back(c);
  }
}

}  // namespace engine
