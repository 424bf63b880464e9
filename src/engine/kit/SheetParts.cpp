#include "engine/kit/SheetParts.h"

#include <cctype>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/kit/SceneSheet.h"
#include "engine/physics/Physics2D.h"

namespace engine::kit {

namespace {

// "#RRGGBBAA"; clip keys also take "#RRGGBB", as clips always have.
bool IsHex(const JsonValue& v, bool shortToo) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_string();
  if (s.empty() || s[0] != '#' || !(s.size() == 9 || (shortToo && s.size() == 7))) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool IsAtLeast(const JsonValue& v, double least) { return v.is_number() && v.get<double>() >= least; }

std::string At(const std::string& key, size_t i) { return "." + key + "[" + std::to_string(i) + "]"; }

// --- animator --------------------------------------------------------------------------

const char* const kProperties[] = {"position", "rotation", "euler", "scale", "color", "opacity", "sprite"};

bool IsProperty(const JsonValue& v) {
  if (!v.is_string()) return false;
  for (const char* p : kProperties)
    if (v.get_string() == p) return true;
  return false;
}

// A key's value: a number, up to four numbers, or a colour text.
bool IsKeyValue(const JsonValue& v) { return v.is_number() || IsNumbers(v, 1, 4) || IsHex(v, true); }

std::string KeyFault(const JsonValue& k, size_t frames, bool sprite) {
  const JsonValue* time = nullptr;
  const JsonValue* value = nullptr;
  JsonValue rest;
  if (k.is_array() && k.size() >= 2) {
    time = &k[0];
    if (k.size() == 2) {
      value = &k[1];
    } else {
      rest = JsonValue::array();
      for (size_t i = 1; i < k.size(); ++i) rest.push_back(k[i]);
      value = &rest;
    }
  } else if (k.is_object() && k.size() == 2) {
    time = k.contains("t") ? &k["t"] : k.contains("time") ? &k["time"] : nullptr;
    value = k.contains("v") ? &k["v"] : k.contains("value") ? &k["value"] : nullptr;
  }
  if (!time || !value || !IsAtLeast(*time, 0) || !IsKeyValue(*value))
    return ": expected [t, v0, v1, ...] or {\"t\": t, \"v\": [v0, ...]} with a time of at least 0 and 1 to 4 "
           "numbers or a \"#RRGGBBAA\" colour";
  if (sprite) {
    const JsonValue& index = value->is_array() ? (*value)[0] : *value;
    if (!index.is_number_integer() || index.get<long long>() < 0 ||
        index.get<long long>() >= static_cast<long long>(frames))
      return ": expected a frame's index into the track's frames";
  }
  return "";
}

std::string TrackFault(const JsonValue& t) {
  if (!t.is_object()) return ": expected a track object";
  for (const auto& [key, v] : t.items()) {
    if (key == "path") {
      if (!v.is_string()) return ".path: expected a text";
    } else if (key == "property") {
      if (!IsProperty(v))
        return ".property: expected position, rotation, euler, scale, color, opacity or sprite";
    } else if (key == "frames") {
      if (!v.is_array() || v.empty()) return ".frames: expected a list of sprite names";
      for (size_t i = 0; i < v.size(); ++i)
        if (!v[i].is_string()) return At("frames", i) + ": expected a sprite name";
    } else if (key != "keys") {
      return "." + key + ": unknown key";
    }
  }
  if (!t.contains("property"))
    return ".property: expected position, rotation, euler, scale, color, opacity or sprite";
  const bool sprite = t["property"].get_string() == "sprite";
  if (sprite != t.contains("frames"))
    return sprite ? ".frames: expected a list of sprite names" : ".frames: only a sprite track has frames";
  if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
    return ".keys: expected a list of keys";
  const JsonValue& keys = t["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string what = KeyFault(keys[i], sprite ? t["frames"].size() : 0, sprite);
    if (!what.empty()) return At("keys", i) + what;
  }
  return "";
}

std::string ClipFault(const JsonValue& c) {
  if (!c.is_object()) return ": expected a clip object";
  for (const auto& [key, v] : c.items()) {
    if (key == "name") {
      if (!v.is_string() || v.get_string().empty()) return ".name: expected a non-empty text";
    } else if (key == "length") {
      if (!IsAtLeast(v, 0)) return ".length: expected a number of at least 0";
    } else if (key == "loop") {
      if (!v.is_boolean()) return ".loop: expected true or false";
    } else if (key == "tracks") {
      if (!v.is_array()) return ".tracks: expected a list of tracks";
      for (size_t i = 0; i < v.size(); ++i) {
        const std::string what = TrackFault(v[i]);
        if (!what.empty()) return At("tracks", i) + what;
      }
    } else {
      return "." + key + ": unknown key";
    }
  }
  if (!c.contains("name")) return ".name: expected a non-empty text";
  return "";
}

std::string AnimatorFault(const SceneSheet&, const JsonValue& v) {
  if (!v.is_object()) return "expected an animator object";
  for (const auto& [key, x] : v.items()) {
    if (key == "realTime") {
      if (!x.is_boolean()) return ".realTime: expected true or false";
    } else if (key == "clips") {
      if (!x.is_array()) return ".clips: expected a list of clips";
      std::set<std::string> names;
      for (size_t i = 0; i < x.size(); ++i) {
        const std::string what = ClipFault(x[i]);
        if (!what.empty()) return At("clips", i) + what;
        // The animator plays its states by name: a second one would hide the first.
        if (!names.insert(x[i]["name"].get_string()).second)
          return At("clips", i) + ".name: another clip has this name";
      }
    } else {
      return "." + key + ": unknown key";
    }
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

std::string EmitterFault(const SceneSheet& sheet, const JsonValue& v) {
  if (!v.is_object()) return "expected an emitter object";
  for (const auto& [key, x] : v.items()) {
    if (key == "sprite") {
      if (!x.is_string()) return ".sprite: expected a text";
    } else if (key == "burst" || key == "maxParticles") {
      const long long least = key == "burst" ? 0 : 1;
      if (!x.is_number_integer() || x.get<long long>() < least || x.get<long long>() > 100000)
        return "." + key + ": expected a whole number from " + std::to_string(least) + " to 100000";
    } else if (key == "rate" || key == "drag") {
      if (!IsAtLeast(x, 0)) return "." + key + ": expected a number of at least 0";
    } else if (key == "duration" || key == "angle" || key == "spread") {
      if (!x.is_number()) return "." + key + ": expected a number";
    } else if (key == "life" || key == "speed" || key == "spin") {
      if (!IsNumbers(x, 2, 2)) return "." + key + ": expected [min, max] numbers";
    } else if (key == "size") {
      if (!IsNumbers(x, 2, 2)) return ".size: expected [start, end] numbers";
    } else if (key == "gravity") {
      if (!IsNumbers(x, 2, 2)) return ".gravity: expected [x, y] numbers";
    } else if (key == "box") {
      if (!IsNumbers(x, 2, 2)) return ".box: expected [width, height] numbers";
    } else if (key == "colors") {
      if (!x.is_array() || x.empty()) return ".colors: expected a list of colours";
      for (size_t i = 0; i < x.size(); ++i)
        if (!IsColor(x[i])) return At("colors", i) + ": expected [r, g, b, a] numbers or \"#RRGGBBAA\"";
    } else if (key == "endTint") {
      if (!IsColor(x)) return ".endTint: expected [r, g, b, a] numbers or \"#RRGGBBAA\"";
    } else if (key == "layer") {
      if (!sheet.IsLayer(x)) return ".layer: expected a whole number or a sorting layer's name";
    } else if (key == "order") {
      if (!x.is_number_integer()) return ".order: expected a whole number";
    } else if (key == "playOnEnable" || key == "worldSpace") {
      if (!x.is_boolean()) return "." + key + ": expected true or false";
    } else {
      return "." + key + ": unknown key";
    }
  }
  return "";
}

void BuildEmitter(const SceneSheet& sheet, Node* node, const JsonValue& v) {
  auto* em = node->AddComponent<ParticleEmitter>();
  auto range = [&v](const char* key, float& a, float& b) {
    if (!v.contains(key)) return;
    a = v[key][0].get<float>();
    b = v[key][1].get<float>();
  };
  auto number = [&v](const char* key, float& out) {
    if (v.contains(key)) out = v[key].get<float>();
  };
  if (v.contains("sprite")) em->spriteName = v["sprite"].get_string();
  em->burst = v.value("burst", em->burst);
  number("rate", em->rate);
  number("duration", em->duration);
  range("life", em->lifeMin, em->lifeMax);
  range("speed", em->speedMin, em->speedMax);
  number("angle", em->angle);
  number("spread", em->spread);
  if (v.contains("gravity")) em->gravity = ToVec2(v["gravity"]);
  range("spin", em->spinMin, em->spinMax);
  range("size", em->sizeStart, em->sizeEnd);
  if (v.contains("colors")) {
    em->colors.clear();
    for (const JsonValue& c : v["colors"]) em->colors.push_back(ToColor(c));
  }
  if (v.contains("endTint")) em->endTint = ToColor(v["endTint"]);
  if (v.contains("box")) em->emitBox = ToVec2(v["box"]);
  number("drag", em->drag);
  if (v.contains("layer")) em->sortingLayer = sheet.Layer(v["layer"]);
  em->sortingOrder = v.value("order", em->sortingOrder);
  em->playOnEnable = v.value("playOnEnable", em->playOnEnable);
  em->worldSpace = v.value("worldSpace", em->worldSpace);
  em->maxParticles = v.value("maxParticles", em->maxParticles);
}

// --- collider --------------------------------------------------------------------------

std::string ColliderFault(const SceneSheet&, const JsonValue& v) {
  if (!v.is_object()) return "expected a collider object";
  for (const auto& [key, x] : v.items()) {
    if (key == "size") {
      if (!IsNumbers(x, 2, 2)) return ".size: expected [width, height] numbers";
    } else if (key == "shape") {
      if (!x.is_string() || (x.get_string() != "box" && x.get_string() != "circle"))
        return ".shape: expected box or circle";
    } else if (key == "radius") {
      if (!IsAtLeast(x, 0)) return ".radius: expected a number of at least 0";
    } else if (key == "trigger") {
      if (!x.is_boolean()) return ".trigger: expected true or false";
    } else {
      return "." + key + ": unknown key";
    }
  }
  return "";
}

void BuildCollider(const SceneSheet&, Node* node, const JsonValue& v) {
  auto* col = node->AddComponent<Collider2D>();
  if (v.contains("size")) col->size = ToVec2(v["size"]);
  if (v.contains("shape") && v["shape"].get_string() == "circle") col->shape = Collider2D::Shape::Circle;
  if (v.contains("radius")) col->radius = v["radius"].get<float>();
  col->isTrigger = v.value("trigger", false);
}

}  // namespace

bool IsNumbers(const JsonValue& v, size_t least, size_t most) {
  if (!v.is_array() || v.size() < least || v.size() > most) return false;
  for (const JsonValue& x : v)
    if (!x.is_number()) return false;
  return true;
}

bool IsColor(const JsonValue& v) { return IsNumbers(v, 4, 4) || IsHex(v, false); }

Color ToColor(const JsonValue& v) {
  if (v.is_string()) return Color::FromHex(v.get_string().c_str());
  return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
}

Vec2 ToVec2(const JsonValue& v) { return Vec2(v[0].get<float>(), v[1].get<float>()); }

void AddSheetParts(SceneSheet& sheet) {
  sheet.AddKind("animator", {AnimatorFault, BuildAnimator});
  sheet.AddKind("emitter", {EmitterFault, BuildEmitter});
  sheet.AddKind("collider", {ColliderFault, BuildCollider});
}

}  // namespace engine::kit
