#include "engine/kit/SceneSheet.h"

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/kit/SceneKit.h"
#include "engine/kit/SheetParts.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

using kit::IsColor;
using kit::IsNumbers;
using kit::ToColor;

Vec3 ToVec3(const JsonValue& v) {
  return Vec3(v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f);
}

float Num(const JsonValue& spec, const char* key, float fallback) {
  return spec.contains(key) ? spec[key].get<float>() : fallback;
}

}  // namespace

SceneSheet::SceneSheet(std::map<std::string, int> layers) : layers_(std::move(layers)) {
  kit::AddSheetParts(*this);
}

bool SceneSheet::Parse(const std::string& text, const std::string& fileName, std::string& error) {
  auto refuse = [&](const std::string& what) {
    Clear();
    error = fileName + ": " + what;
    return false;
  };
  JsonValue doc;
  if (!ParseJson(text, doc)) return refuse("not valid JSON");
  if (!doc.is_object()) return refuse("expected an object of named entries");
  for (const auto& [id, node] : doc.items()) {
    std::string fault;
    if (!Check(node, id, fault)) return refuse(fault);
    if (auto seen = fileOf_.find(id); seen != fileOf_.end())
      return refuse(id + ": the entry is in " + seen->second + " too");
  }
  if (!doc_.is_object()) doc_ = JsonValue::object();
  clips_.clear();  // keyed by place in doc_, which the new entries may move
  for (auto& [id, node] : doc.items()) {
    fileOf_[id] = fileName;
    doc_[id] = std::move(node);
  }
  return true;
}

void SceneSheet::Clear() {
  doc_ = JsonValue();
  clips_.clear();
  fileOf_.clear();
}

bool SceneSheet::Check(const JsonValue& node, const std::string& path, std::string& fault) const {
  auto fail = [&](const std::string& key, const std::string& what) {
    fault = path + (key.empty() ? "" : "." + key) + ": " + what;
    return false;
  };
  if (!node.is_object()) return fail("", "expected a node object");
  if (!node.contains("name") || !node["name"].is_string() || node["name"].get<std::string>().empty())
    return fail("name", "expected a non-empty text");
  for (const auto& [key, v] : node.items()) {
    if (key == "name") continue;
    if (key == "at" || key == "scale") {
      if (!IsNumbers(v, 2, 3)) return fail(key, "expected [x, y] or [x, y, z] numbers");
    } else if (key == "size") {
      if (!IsNumbers(v, 2, 2)) return fail(key, "expected [width, height] numbers");
    } else if (key == "color" || key == "outlineColor") {
      if (!IsColor(v)) return fail(key, "expected [r, g, b, a] numbers or \"#RRGGBBAA\"");
    } else if (key == "rotation") {
      if (!v.is_number()) return fail(key, "expected a number of degrees");
    } else if (key == "active") {
      if (!v.is_boolean()) return fail(key, "expected true or false");
    } else if (key == "sprite" || key == "text") {
      if (!v.is_string()) return fail(key, "expected a text");
    } else if (key == "font" || key == "outline" || key == "maxWidth" || key == "greyscale") {
      if (!v.is_number() || v.get<double>() < 0) return fail(key, "expected a number of at least 0");
    } else if (key == "order") {
      if (!v.is_number_integer()) return fail(key, "expected a whole number");
    } else if (key == "layer") {
      if (!IsLayer(v)) return fail(key, "expected a whole number or a sorting layer's name");
    } else if (key == "align") {
      const std::string a = v.is_string() ? v.get<std::string>() : "";
      if (a != "left" && a != "center" && a != "right") return fail(key, "expected left, center or right");
    } else if (key == "children") {
      if (!v.is_array()) return fail(key, "expected a list of nodes");
      for (size_t i = 0; i < v.size(); ++i)
        if (!Check(v[i], path + ".children[" + std::to_string(i) + "]", fault)) return false;
    } else if (auto kind = kinds_.find(key); kind != kinds_.end()) {
      const std::string what = kind->second.check(*this, v);
      if (!what.empty())
        return fail(key + (what[0] == '.' ? what.substr(0, what.find(':')) : ""),
                    what[0] == '.' ? what.substr(what.find(':') + 2) : what);
    } else {
      return fail(key, "unknown key");
    }
  }
  if (node.contains("sprite") && node.contains("text"))
    return fail("", "a node has a sprite or a text, not both");
  return true;
}

std::shared_ptr<AnimationClip> SceneSheet::Clip(const JsonValue& data) const {
  auto& clip = clips_[&data];
  if (!clip) clip = AnimationClip::FromJson(data);
  return clip;
}

void SceneSheet::AddKind(const std::string& key, Kind kind) { kinds_[key] = std::move(kind); }

bool SceneSheet::IsLayer(const JsonValue& v) const {
  return v.is_number_integer() || (v.is_string() && layers_.count(v.get<std::string>()));
}

int SceneSheet::Layer(const JsonValue& v) const {
  if (v.is_string()) return layers_.at(v.get<std::string>());
  return v.get<int>();
}

void SceneSheet::Fill(Node* node, const JsonValue& spec, bool place) const {
  if (place && spec.contains("at")) node->localPosition = ToVec3(spec["at"]);
  if (place && spec.contains("scale")) {
    Vec3 s = ToVec3(spec["scale"]);
    node->localScale = Vec3(s.x, s.y, spec["scale"].size() > 2 ? s.z : 1.0f);
  }
  if (place && spec.contains("rotation")) node->localEuler = Vec3(0, 0, spec["rotation"].get<float>());
  const int layer = spec.contains("layer") ? Layer(spec["layer"]) : 0;
  const int order = spec.contains("order") ? spec["order"].get<int>() : 0;
  if (spec.contains("sprite")) {
    Vec2 size;
    if (spec.contains("size")) size = kit::ToVec2(spec["size"]);
    auto* sr = kit::AddSprite(node, spec["sprite"].get<std::string>(), layer, order, size,
                              spec.contains("color") ? ToColor(spec["color"]) : Color::White());
    sr->greyscale = Num(spec, "greyscale", 0);
  } else if (spec.contains("text")) {
    auto* label =
        kit::AddLabel(node, spec["text"].get<std::string>(), Num(spec, "font", 0.5f),
                      spec.contains("color") ? ToColor(spec["color"]) : Color::White(), layer, order);
    if (spec.contains("outlineColor")) label->outlineColor = ToColor(spec["outlineColor"]);
    label->outline = Num(spec, "outline", 0);
    label->maxWidth = Num(spec, "maxWidth", 0);
    const std::string align =
        spec.contains("align") ? spec["align"].get<std::string>() : std::string("center");
    label->align = align == "left"    ? TextAlign::Left
                   : align == "right" ? TextAlign::Right
                                      : TextAlign::Center;
  }
  // Before its parts, as a hidden screen is built: they start hidden, never shown then hidden.
  if (spec.contains("active")) node->SetActive(spec["active"].get<bool>());
  for (const auto& [key, kind] : kinds_)
    if (spec.contains(key)) kind.build(*this, node, spec[key]);
  if (spec.contains("children"))
    for (const JsonValue& c : spec["children"]) Fill(node->CreateChild(c["name"].get<std::string>()), c);
}

Node* SceneSheet::Build(const std::string& id, Node* parent, const std::string& name) const {
  const JsonValue* spec = doc_.is_object() && doc_.contains(id) ? &doc_[id] : nullptr;
  Node* node = parent->CreateChild(!name.empty() ? name : spec ? (*spec)["name"].get<std::string>() : id);
  if (spec) Fill(node, *spec);
  return node;
}

Node* SceneSheet::Build(const std::string& id, Scene& scene) const {
  const JsonValue* spec = doc_.is_object() && doc_.contains(id) ? &doc_[id] : nullptr;
  Node* node = scene.CreateNode(spec ? (*spec)["name"].get<std::string>() : id);
  if (spec) Fill(node, *spec);
  return node;
}

void SceneSheet::BuildParts(const std::string& id, Node* node) const {
  if (doc_.is_object() && doc_.contains(id)) Fill(node, doc_[id], false);
}

Node* SceneSheet::Part(Node* root, const std::string& path) {
  if (Node* found = root->Find(path)) return found;
  Node* at = root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    const std::string name =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Node* next = at->Find(name);
    at = next ? next : at->CreateChild(name);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

}  // namespace engine
