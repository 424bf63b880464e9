/*
 * Gives a scene sheet three component parts, each as a pair of functions: one words the first
 * fault in the part's JSON, the other builds the component from it. The checks are driven by
 * tables of keys and wanted kinds, which FieldsFault walks through WantFault; the animator's check
 * then descends by hand into clips, tracks and keys. Each level puts its own piece of path before
 * the fault from below, so the text that comes out leads to the bad value. The builders read
 * values without testing their types, so they must run only on JSON that their check passed. The
 * number, colour and vector helpers at the end are shared with the header's other users.
 */
#include "engine/kit/SheetParts.h"

#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/kit/SceneSheet.h"
#include "engine/physics/Physics2D.h"

namespace engine::kit {

namespace {

// "#RRGGBBAA"; clip keys also take "#RRGGBB", as clips always have.
bool IsHex(const JsonValue& v, bool shortToo) {
  // Nine characters are the hash and eight digits; seven, the form without alpha, pass only when
  // shortToo is set.
  if (!v.is_string()) return false;
  const std::string& s = v.get_string();
  if (s.empty() || s[0] != '#' || !(s.size() == 9 || (shortToo && s.size() == 7))) return false;
  // The cast matters: isxdigit is undefined for a negative char, which a byte of non-ASCII text
  // can be.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The type is tested first, so the number is read only from a value that holds one.
bool IsAtLeast(const JsonValue& v, double least) { return v.is_number() && v.get<double>() >= least; }

// WantFault matches a track's property against this list, while the message below spells the same
// names out by hand; a new property has to go into both.
const char* const kProperties[] = {"position", "rotation", "euler", "scale", "color", "opacity", "sprite"};
const char kPropertyWords[] = "expected position, rotation, euler, scale, color, opacity or sprite";
const char kColourWords[] = "expected [r, g, b, a] numbers or \"#RRGGBBAA\"";

// What a part's key takes; one table per part, so each fault is worded in one place.
enum class Want : unsigned char {
  // Text accepts an empty string, Name does not.
  Text,
  Name,
  Bool,
  Number,
  AtLeast0,
  Whole,
  // Both counts stop at 100000 and differ only in the lower end: a burst may be 0, while
  // maxParticles must be at least 1.
  Count0,
  Count1,
  Pair,
  Colour,
  Colours,
  Layer,
  // List proves only that the value is an array, and an empty one passes. What the elements hold
  // is left to the part's own check, as ClipFault does for tracks.
  List,
  Names,
  Property,
  Shape
};
// Pair, Colours, List and Names return these words as the fault itself. A row of such a kind with
// null words would therefore turn its fault into a pass, since null means sound.
struct Field {
  const char* key;
  Want want;
  const char* words;  // for a pair or a list: what the fault says is expected
};

// The fault of `v` against `want`, or null; `index` names the element of a list at fault.
const char* WantFault(const SceneSheet& sheet, const JsonValue& v, const Field& f, long long& index) {
  // FieldsFault hands over an uninitialised index, so it has to be set before any return; -1 says
  // the value as a whole is at fault.
  index = -1;
  // Stops at the first element that fails and leaves its position in index. The test is a plain
  // function pointer, so a lambda passed here cannot capture anything.
  auto each = [&](bool (*ok)(const JsonValue&), const char* words) -> const char* {
    for (size_t i = 0; i < v.size(); ++i)
      if (!ok(v[i])) {
        index = static_cast<long long>(i);
        return words;
      }
    return nullptr;
  };
  switch (f.want) {
    case Want::Text: return v.is_string() ? nullptr : "expected a text";
    case Want::Name: return v.is_string() && !v.get_string().empty() ? nullptr : "expected a non-empty text";
    case Want::Bool: return v.is_boolean() ? nullptr : "expected true or false";
    case Want::Number: return v.is_number() ? nullptr : "expected a number";
    case Want::AtLeast0: return IsAtLeast(v, 0) ? nullptr : "expected a number of at least 0";
    case Want::Whole: return v.is_number_integer() ? nullptr : "expected a whole number";
    case Want::Count0:
    case Want::Count1: {
      const long long least = f.want == Want::Count0 ? 0 : 1;
      if (v.is_number_integer() && v.get<long long>() >= least && v.get<long long>() <= 100000)
        return nullptr;
      return least == 0 ? "expected a whole number from 0 to 100000"
                        : "expected a whole number from 1 to 100000";
    }
    case Want::Pair: return IsNumbers(v, 2, 2) ? nullptr : f.words;
    case Want::Colour: return IsColor(v) ? nullptr : kColourWords;
    case Want::Colours:
      // An empty list is refused because BuildEmitter clears the emitter's colours before adding
      // these, which would leave it with none.
      if (!v.is_array() || v.empty()) return f.words;
      return each(IsColor, kColourWords);
    case Want::Layer: return sheet.IsLayer(v) ? nullptr : "expected a whole number or a sorting layer's name";
    case Want::List: return v.is_array() ? nullptr : f.words;
    case Want::Names:
      if (!v.is_array() || v.empty()) return f.words;
      return each([](const JsonValue& x) { return x.is_string(); }, "expected a sprite name");
    case Want::Property:
      if (v.is_string())
        for (const char* p : kProperties)
          if (v.get_string() == p) return nullptr;
      return kPropertyWords;
    case Want::Shape:
      return v.is_string() && (v.get_string() == "box" || v.get_string() == "circle")
                 ? nullptr
                 : "expected box or circle";
  }
  return nullptr;
}

// The leading dot lets a caller put its own path straight in front. Key "colors" with index 2
// gives ".colors[2]: " and the words; a negative index leaves the brackets out.
std::string Fault(const std::string& key, long long index, const char* words) {
  std::string out = "." + key;
  if (index >= 0) out += "[" + std::to_string(index) + "]";
  return out + ": " + words;
}

// Checks every key of the object `v` against `fields`; "" when all are sound.
template <size_t N>
std::string FieldsFault(const SceneSheet& sheet, const JsonValue& v, const Field (&fields)[N],
                        const char* whole) {
  // The caller chooses these words to suit where they land: those for a clip or a track start with
  // ": " because a path such as ".clips[0]" goes before them, those for a whole part do not.
  if (!v.is_object()) return whole;
  // Only keys that are present are looked at, so a missing one is no fault here; a caller that
  // requires a key tests for it afterwards.
  for (const auto& [key, x] : v.items()) {
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (key == f.key) field = &f;
    // An unlisted key is a fault, so a misspelt one is reported instead of quietly leaving a
    // default in place.
    if (!field) return Fault(key, -1, "unknown key");
    long long index;
    if (const char* words = WantFault(sheet, x, *field, index)) return Fault(key, index, words);
  }
  return "";
}

// --- animator --------------------------------------------------------------------------

const Field kAnimatorFields[] = {{"realTime", Want::Bool, nullptr},
                                 {"clips", Want::List, "expected a list of clips"}};
// No column marks a key as required: name is demanded by ClipFault, while length, loop and tracks
// may be left out.
const Field kClipFields[] = {{"name", Want::Name, nullptr},
                             {"length", Want::AtLeast0, nullptr},
                             {"loop", Want::Bool, nullptr},
                             {"tracks", Want::List, "expected a list of tracks"}};
// Here property and keys are required and frames depends on the property; TrackFault applies those
// rules after the table has settled the types.
const Field kTrackFields[] = {{"path", Want::Text, nullptr},
                              {"property", Want::Property, nullptr},
                              {"frames", Want::Names, "expected a list of sprite names"},
                              {"keys", Want::List, "expected a list of keys"}};

// A key's value: a number, up to four numbers, or a colour text.
bool IsKeyValue(const JsonValue& v) { return v.is_number() || IsNumbers(v, 1, 4) || IsHex(v, true); }

// Three layouts are taken: [0.5, 1, 2] with loose numbers after the time, [0.5, [1, 2]] with one
// value, and an object with a time and a value. The frames argument is null unless the track is a
// sprite track, and then the value must also be a usable frame index.
const char* KeyFault(const JsonValue& k, const JsonValue* frames) {
  const JsonValue* time = nullptr;
  const JsonValue* value = nullptr;  // null with `time` set: the numbers after it
  bool sound = false;
  if (k.is_array() && k.size() >= 2) {
    time = &k[0];
    if (k.size() == 2) {
      value = &k[1];
      sound = IsKeyValue(*value);
    } else {
      // Five elements are the time and at most four numbers. In this layout a colour text or a
      // nested list is refused, as each element must be a number.
      sound = k.size() <= 5;
      for (size_t i = 1; i < k.size(); ++i) sound = sound && k[i].is_number();
    }
  } else if (k.is_object() && k.size() == 2) {
    // Having exactly two keys, the object has room for one time and one value only. With both "t"
    // and "time" no value is found and the key is refused, so neither spelling can hide the other.
    time = k.contains("t") ? &k["t"] : k.contains("time") ? &k["time"] : nullptr;
    value = k.contains("v") ? &k["v"] : k.contains("value") ? &k["value"] : nullptr;
    sound = value && IsKeyValue(*value);
  }
  // The time is still null when the key is neither an array of two or more nor an object of two,
  // so it is tested before it is read.
  if (!time || !sound || !IsAtLeast(*time, 0))
    return "expected [t, v0, v1, ...] or {\"t\": t, \"v\": [v0, ...]} with a time of at least 0 and 1 to 4 "
           "numbers or a \"#RRGGBBAA\" colour";
  if (frames) {
    // The index is the first number in whichever layout was used. With three frames, [0.2, 2]
    // passes and [0.2, 3] does not; a colour text gets this far but fails as it is no whole
    // number.
    const JsonValue& index = !value ? k[1] : value->is_array() ? (*value)[0] : *value;
    if (!index.is_number_integer() || index.get<long long>() < 0 ||
        index.get<long long>() >= static_cast<long long>(frames->size()))
      return "expected a frame's index into the track's frames";
  }
  return nullptr;
}

// The table check comes first and must stay first: the lines after it read property as a string
// and keys as a list without testing the types again.
std::string TrackFault(const SceneSheet& sheet, const JsonValue& t) {
  std::string fault = FieldsFault(sheet, t, kTrackFields, ": expected a track object");
  if (!fault.empty()) return fault;
  if (!t.contains("property")) return Fault("property", -1, kPropertyWords);
  const bool sprite = t["property"].get_string() == "sprite";
  // One comparison covers both faults: a sprite track without frames, and frames on a track of
  // another property.
  if (sprite != t.contains("frames"))
    return Fault("frames", -1, sprite ? "expected a list of sprite names" : "only a sprite track has frames");
  if (!t.contains("keys") || t["keys"].empty()) return Fault("keys", -1, "expected a list of keys");
  const JsonValue& keys = t["keys"];
  for (size_t i = 0; i < keys.size(); ++i)
    if (const char* words = KeyFault(keys[i], sprite ? &t["frames"] : nullptr))
      return Fault("keys", static_cast<long long>(i), words);
  return "";
}

std::string ClipFault(const SceneSheet& sheet, const JsonValue& c) {
  std::string fault = FieldsFault(sheet, c, kClipFields, ": expected a clip object");
  if (!fault.empty()) return fault;
  if (!c.contains("name")) return Fault("name", -1, "expected a non-empty text");
  if (c.contains("tracks"))
    for (size_t i = 0; i < c["tracks"].size(); ++i) {
      fault = TrackFault(sheet, c["tracks"][i]);
      // The pieces join up on the way out: a bad first key in the second track becomes
      // ".tracks[1].keys[0]: " and the words.
      if (!fault.empty()) return ".tracks[" + std::to_string(i) + "]" + fault;
    }
  return "";
}

std::string AnimatorFault(const SceneSheet& sheet, const JsonValue& v) {
  std::string fault = FieldsFault(sheet, v, kAnimatorFields, "expected an animator object");
  if (!fault.empty() || !v.contains("clips")) return fault;
  const JsonValue& clips = v["clips"];
  for (size_t i = 0; i < clips.size(); ++i) {
    // ClipFault runs before the names are compared, because it proves that this clip has a name;
    // the earlier clips proved theirs in previous rounds.
    fault = ClipFault(sheet, clips[i]);
    // The animator plays its states by name: a second one would hide the first.
    for (size_t j = 0; fault.empty() && j < i; ++j)
      if (clips[j]["name"].get_string() == clips[i]["name"].get_string())
        fault = ".name: another clip has this name";
    // Of two clips with one name the later is blamed: if the first two match, the path reads
    // ".clips[1].name".
    if (!fault.empty()) return ".clips[" + std::to_string(i) + "]" + fault;
  }
  return "";
}

void BuildAnimator(const SceneSheet& sheet, Node* node, const JsonValue& v) {
  auto* animator = node->AddComponent<Animator>();
  animator->realTime = v.value("realTime", false);
  if (v.contains("clips"))
    for (const JsonValue& c : v["clips"]) animator->AddState(sheet.Clip(c));
}

// --- emitter ---------------------------------------------------------------------------

const Field kEmitterFields[] = {{"sprite", Want::Text, nullptr},
                                {"burst", Want::Count0, nullptr},
                                {"maxParticles", Want::Count1, nullptr},
                                {"rate", Want::AtLeast0, nullptr},
                                {"drag", Want::AtLeast0, nullptr},
                                {"duration", Want::Number, nullptr},
                                {"angle", Want::Number, nullptr},
                                {"spread", Want::Number, nullptr},
                                {"life", Want::Pair, "expected [min, max] numbers"},
                                {"speed", Want::Pair, "expected [min, max] numbers"},
                                {"spin", Want::Pair, "expected [min, max] numbers"},
                                {"size", Want::Pair, "expected [start, end] numbers"},
                                {"gravity", Want::Pair, "expected [x, y] numbers"},
                                {"box", Want::Pair, "expected [width, height] numbers"},
                                {"colors", Want::Colours, "expected a list of colours"},
                                {"endTint", Want::Colour, nullptr},
                                {"layer", Want::Layer, nullptr},
                                {"order", Want::Whole, nullptr},
                                {"playOnEnable", Want::Bool, nullptr},
                                {"worldSpace", Want::Bool, nullptr}};

std::string EmitterFault(const SceneSheet& sheet, const JsonValue& v) {
  return FieldsFault(sheet, v, kEmitterFields, "expected an emitter object");
}

// The emitter's numbers by key: one, or the two of a [min, max] pair.
using PE = ParticleEmitter;
// A null second member marks a single number. A row with two members must be a Pair in
// kEmitterFields, since BuildEmitter reads elements 0 and 1 of it, and a row with one must be a
// number there.
const struct {
  const char* key;
  float PE::*first;
  float PE::*second;
} kEmitterNumbers[] = {{"rate", &PE::rate, nullptr},
                       {"duration", &PE::duration, nullptr},
                       {"angle", &PE::angle, nullptr},
                       {"spread", &PE::spread, nullptr},
                       {"drag", &PE::drag, nullptr},
                       {"life", &PE::lifeMin, &PE::lifeMax},
                       {"speed", &PE::speedMin, &PE::speedMax},
                       {"spin", &PE::spinMin, &PE::spinMax},
                       {"size", &PE::sizeStart, &PE::sizeEnd}};

void BuildEmitter(const SceneSheet& sheet, Node* node, const JsonValue& v) {
  auto* em = node->AddComponent<ParticleEmitter>();
  for (const auto& n : kEmitterNumbers) {
    // A key left out keeps the value the component was created with; the fallbacks further down do
    // the same by passing the member's current value.
    if (!v.contains(n.key)) continue;
    const JsonValue& x = v[n.key];
    if (n.second) {
      em->*n.first = x[0].get<float>();
      em->*n.second = x[1].get<float>();
    } else {
      em->*n.first = x.get<float>();
    }
  }
  if (v.contains("sprite")) em->spriteName = v["sprite"].get_string();
  em->burst = v.value("burst", em->burst);
  if (v.contains("gravity")) em->gravity = ToVec2(v["gravity"]);
  if (v.contains("colors")) {
    // Clearing first makes the sheet's colours replace the component's initial ones instead of
    // adding to them.
    em->colors.clear();
    for (const JsonValue& c : v["colors"]) em->colors.push_back(ToColor(c));
  }
  if (v.contains("endTint")) em->endTint = ToColor(v["endTint"]);
  if (v.contains("box")) em->emitBox = ToVec2(v["box"]);
  if (v.contains("layer")) em->sortingLayer = sheet.Layer(v["layer"]);
  em->sortingOrder = v.value("order", em->sortingOrder);
  em->playOnEnable = v.value("playOnEnable", em->playOnEnable);
  em->worldSpace = v.value("worldSpace", em->worldSpace);
  em->maxParticles = v.value("maxParticles", em->maxParticles);
}

// --- collider --------------------------------------------------------------------------

const Field kColliderFields[] = {{"size", Want::Pair, "expected [width, height] numbers"},
                                 {"shape", Want::Shape, nullptr},
                                 {"radius", Want::AtLeast0, nullptr},
                                 {"trigger", Want::Bool, nullptr}};

std::string ColliderFault(const SceneSheet& sheet, const JsonValue& v) {
  return FieldsFault(sheet, v, kColliderFields, "expected a collider object");
}

// Size and radius are stored whatever the shape. ShapeOf in the physics code reads only size for a
// box and only radius for a circle, so the other one has no effect.
void BuildCollider(const SceneSheet&, Node* node, const JsonValue& v) {
  auto* col = node->AddComponent<Collider2D>();
  if (v.contains("size")) col->size = ToVec2(v["size"]);
  if (v.contains("shape") && v["shape"].get_string() == "circle") col->shape = Collider2D::Shape::Circle;
  if (v.contains("radius")) col->radius = v["radius"].get<float>();
  col->isTrigger = v.value("trigger", false);
}

}  // namespace

// Both bounds are inclusive: with 2 and 2, [1, 2] passes while [1] and [1, 2, 3] fail.
bool IsNumbers(const JsonValue& v, size_t least, size_t most) {
  if (!v.is_array() || v.size() < least || v.size() > most) return false;
  for (const JsonValue& x : v)
    if (!x.is_number()) return false;
  return true;
}

// The short hex form is turned down here, so "#FFCC00" is good as a clip key's value but not as an
// emitter's endTint.
bool IsColor(const JsonValue& v) { return IsNumbers(v, 4, 4) || IsHex(v, false); }

// Expects a value that passed IsColor: whatever is not a string is read as four numbers with no
// look at its length.
Color ToColor(const JsonValue& v) {
  if (v.is_string()) return Color::FromHex(v.get_string().c_str());
  return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
}

// Expects an array with at least two numbers, which the Pair check ensures for the sheet's keys.
Vec2 ToVec2(const JsonValue& v) { return Vec2(v[0].get<float>(), v[1].get<float>()); }

// Each check must stay beside its own builder, as the builder relies on exactly what that check
// has proved.
void AddSheetParts(SceneSheet& sheet) {
  sheet.AddKind("animator", {AnimatorFault, BuildAnimator});
  sheet.AddKind("emitter", {EmitterFault, BuildEmitter});
  sheet.AddKind("collider", {ColliderFault, BuildCollider});
}

}  // namespace engine::kit
