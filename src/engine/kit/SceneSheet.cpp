/*
 * Reads JSON documents of named entries and builds trees of nodes from them. Parse checks a whole
 * document before storing any of it, and Fill then reads the values without testing their types
 * again, so a rule loosened in Check must be matched in Fill. Keys the sheet does not know itself
 * go to kinds, each a check and a build function registered under a key, which must be there
 * before a document using it is parsed. Entries and cached clips refer to values inside the stored
 * documents, so they are dropped together.
 */
#include "engine/kit/SceneSheet.h"

#include <cstdint>
#include <utility>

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

// The keys the sheet itself reads; any other is a kind's or a fault.
enum Key : std::uint8_t {
  // Doubles as a slot in Fill's table: every unknown key lands there and the slot is never read.
  kOther,
  kName,
  kAt,
  kScale,
  kSize,
  kColor,
  kOutlineColor,
  kRotation,
  kActive,
  kSprite,
  kText,
  kFont,
  kOutline,
  kMaxWidth,
  kGreyscale,
  kOrder,
  kLayer,
  kAlign,
  kChildren,
  // Sizes Fill's table, so it stays last.
  kKeyCount
};

// An empty key fails the length test before its first letter is read, since no name in the table
// is empty.
Key KeyOf(std::string_view k) {
  // The commonest keys first: every member of every node is looked up here.
  static constexpr std::pair<std::string_view, Key> kKeys[] = {{"name", kName},
                                                               {"layer", kLayer},
                                                               {"at", kAt},
                                                               {"order", kOrder},
                                                               {"size", kSize},
                                                               {"text", kText},
                                                               {"sprite", kSprite},
                                                               {"children", kChildren},
                                                               {"font", kFont},
                                                               {"outlineColor", kOutlineColor},
                                                               {"outline", kOutline},
                                                               {"color", kColor},
                                                               {"active", kActive},
                                                               {"scale", kScale},
                                                               {"maxWidth", kMaxWidth},
                                                               {"rotation", kRotation},
                                                               {"align", kAlign},
                                                               {"greyscale", kGreyscale}};
  // Length and first letter rule out nearly every other key before a compare.
  for (const auto& [name, key] : kKeys)
    if (name.size() == k.size() && name[0] == k[0] && name == k) return key;
  return kOther;
}

// Needs at least two numbers, which Check ensures. A missing z becomes 0: [3, 4] gives (3, 4, 0).
Vec3 ToVec3(const JsonValue& v) {
  return Vec3(v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f);
}

// A null pointer means the entry does not have the key.
float Num(const JsonValue* v, float fallback) { return v ? v->get<float>() : fallback; }

}  // namespace

// Where in the sheet a node stands, spelt out only when a fault names it.
struct SceneSheet::PathLink {
  // Null for the entry itself, which uses id; a child uses its index instead. The links live on
  // the stack of the Check calls, so they must not be kept.
  const PathLink* parent;
  std::string_view id;  // the entry's, at the top
  std::size_t child;

  // Recurses up to the entry and appends on the way back: the first child of the third child of
  // "shop" reads "shop.children[2].children[0]".
  std::string Text() const {
    if (!parent) return std::string(id);
    return parent->Text() + ".children[" + std::to_string(child) + "]";
  }
};

SceneSheet::SceneSheet(Layers layers) : layers_(std::move(layers)) { kit::AddSheetParts(*this); }

// May be called for several files, whose entries add up. One refused file empties the sheet,
// including the entries of files parsed earlier.
bool SceneSheet::Parse(const std::string& text, const std::string& fileName, std::string& error) {
  auto refuse = [&](const std::string& what) {
    Clear();
    error = fileName + ": " + what;
    return false;
  };
  JsonValue doc;
  if (!ParseJson(text, doc)) return refuse("not valid JSON");
  if (!doc.is_object()) return refuse("expected an object of named entries");
  // Nothing is stored in this loop, so a fault in the last entry leaves no half-added document
  // behind.
  for (const auto& [id, node] : doc.items()) {
    std::string fault;
    if (!Check(node, PathLink{nullptr, id, 0}, fault)) return refuse(fault);
    // Ids are shared by all files. The message is put together before refuse runs, because refuse
    // clears the file names it quotes.
    if (auto seen = entries_.find(id); seen != entries_.end())
      return refuse(id + ": the entry is in " + files_[seen->second.file] + " too");
  }
  clips_.clear();
  files_.push_back(fileName);
  // The entries point into doc, so the move into docs_ below must leave its members at their
  // addresses. The file index is the one just pushed, hence size minus one.
  for (const auto& [id, node] : doc.items()) entries_.emplace(id, Found{&node, files_.size() - 1});
  docs_.push_back(std::move(doc));
  return true;
}

// Entries and clips are keyed to or point at values in docs_, so none of them may outlive it.
// Layers and kinds stay, ready for another Parse.
void SceneSheet::Clear() {
  entries_.clear();
  docs_.clear();
  files_.clear();
  clips_.clear();
}

// The pointer is good until the sheet is cleared, which a refused Parse also does. Null means the
// id is unknown.
const JsonValue* SceneSheet::Entry(std::string_view id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.spec;
}

// Stops at the first fault and walks children depth first, handing each a link to this node's
// path.
bool SceneSheet::Check(const JsonValue& node, const PathLink& path, std::string& fault) const {
  auto fail = [&](const std::string& key, const std::string& what) {
    fault = path.Text() + (key.empty() ? "" : "." + key) + ": " + what;
    return false;
  };
  if (!node.is_object()) return fail("", "expected a node object");
  const JsonValue& name = node["name"];
  if (!name.is_string() || name.get_string().empty()) return fail("name", "expected a non-empty text");
  bool sprite = false, text = false;
  for (const auto& [key, v] : node.items()) {
    switch (KeyOf(key)) {
      case kName: break;
      case kAt:
      case kScale:
        if (!IsNumbers(v, 2, 3)) return fail(key, "expected [x, y] or [x, y, z] numbers");
        break;
      case kSize:
        if (!IsNumbers(v, 2, 2)) return fail(key, "expected [width, height] numbers");
        break;
      case kColor:
      case kOutlineColor:
        if (!IsColor(v)) return fail(key, "expected [r, g, b, a] numbers or \"#RRGGBBAA\"");
        break;
      case kRotation:
        if (!v.is_number()) return fail(key, "expected a number of degrees");
        break;
      case kActive:
        if (!v.is_boolean()) return fail(key, "expected true or false");
        break;
      case kSprite:
      // An empty text passes; for a sprite it means a renderer with nothing to draw yet.
      case kText:
        if (!v.is_string()) return fail(key, "expected a text");
        (key == "sprite" ? sprite : text) = true;
        break;
      case kFont:
      case kOutline:
      case kMaxWidth:
      case kGreyscale:
        if (!v.is_number() || v.get<double>() < 0) return fail(key, "expected a number of at least 0");
        break;
      case kOrder:
        if (!v.is_number_integer()) return fail(key, "expected a whole number");
        break;
      case kLayer:
        if (!IsLayer(v)) return fail(key, "expected a whole number or a sorting layer's name");
        break;
      case kAlign: {
        // A value that is no text becomes an empty view, which matches none of the three words and
        // is refused with them.
        const std::string_view a = v.is_string() ? std::string_view(v.get_string()) : std::string_view();
        if (a != "left" && a != "center" && a != "right") return fail(key, "expected left, center or right");
        break;
      }
      case kChildren:
        if (!v.is_array()) return fail(key, "expected a list of nodes");
        for (size_t i = 0; i < v.size(); ++i)
          if (!Check(v[i], PathLink{&path, {}, i}, fault)) return false;
        break;
      default:
        if (auto kind = kinds_.find(key); kind != kinds_.end()) {
          // An empty answer means the value is fine. One that starts with a dot names a place
          // inside the value and must contain ": ". For key "path", ".steps[2]: expected a number"
          // is split so that the fault reads "path.steps[2]: expected a number" after the node's
          // own path.
          const std::string what = kind->second.check(*this, v);
          if (!what.empty())
            return fail(key + (what[0] == '.' ? what.substr(0, what.find(':')) : ""),
                        what[0] == '.' ? what.substr(what.find(':') + 2) : what);
        } else {
          return fail(key, "unknown key");
        }
    }
  }
  // Fill makes one or the other, so with both the text would be lost.
  if (sprite && text) return fail("", "a node has a sprite or a text, not both");
  return true;
}

Shared<AnimationClip> SceneSheet::Clip(const JsonValue& data) const {
  // The cache goes by the address of the JSON value, not its content: asking twice for one value
  // parses it once, while equal data elsewhere gets its own clip.
  auto& clip = clips_[&data];
  if (!clip) clip = AnimationClip::FromJson(data);
  return clip;
}

// Adding a key again replaces its kind. The sheet's own keys are matched first, so a kind named
// "size" would never have its check called.
void SceneSheet::AddKind(const std::string& key, Kind kind) { kinds_[key] = std::move(kind); }

// Compares the layers and the kinds' keys, not their functions. The two maps are walked in step,
// so equal keys must come in equal order.
bool SceneSheet::SameKinds(const SceneSheet& other) const {
  if (layers_ != other.layers_ || kinds_.size() != other.kinds_.size()) return false;
  for (auto a = kinds_.begin(), b = other.kinds_.begin(); a != kinds_.end(); ++a, ++b)
    if (a->first != b->first) return false;
  return true;
}

// Returns a pointer so that a layer numbered 0 can be told from an unknown name.
const int* SceneSheet::FindLayer(std::string_view name) const {
  for (const auto& [layer, number] : layers_)
    if (layer == name) return &number;
  return nullptr;
}

bool SceneSheet::IsLayer(const JsonValue& v) const {
  return v.is_number_integer() || (v.is_string() && FindLayer(v.get_string()));
}

// An unknown name falls back to 0, though Check refuses it in a parsed entry.
int SceneSheet::Layer(const JsonValue& v) const {
  if (!v.is_string()) return v.get<int>();
  const int* layer = FindLayer(v.get_string());
  return layer ? *layer : 0;
}

// With place false the node keeps its own position, scale and rotation; its component, active
// state, kinds and children are still made. The entry's name is left to the caller, who has
// already created the node.
void SceneSheet::Fill(Node* node, const JsonValue& spec, bool place) const {
  // One pass over the entry's keys; the parts are then made in a fixed order.
  const JsonValue* at[kKeyCount] = {};
  // The keys left for kinds; a checked entry has no others.
  constexpr int kMostKinds = 8;
  // Only the first kindCount slots are set. A ninth kind key sets manyKinds, and the list is then
  // set aside for a lookup of every registered kind.
  const JsonMember* kinds[kMostKinds];
  int kindCount = 0;
  bool manyKinds = false;
  for (const JsonMember& m : spec.items()) {
    const Key k = KeyOf(m.first);
    at[k] = &m.second;
    if (k != kOther) continue;
    if (kindCount < kMostKinds)
      kinds[kindCount++] = &m;
    else
      manyKinds = true;
  }
  if (place && at[kAt]) node->localPosition = ToVec3(*at[kAt]);
  if (place && at[kScale]) {
    // ToVec3 fills a missing z with 0, which would flatten the node, so the scale puts 1 there:
    // [2, 3] gives (2, 3, 1).
    Vec3 s = ToVec3(*at[kScale]);
    node->localScale = Vec3(s.x, s.y, at[kScale]->size() > 2 ? s.z : 1.0f);
  }
  if (place && at[kRotation]) node->localEuler = Vec3(0, 0, at[kRotation]->get<float>());
  const int layer = at[kLayer] ? Layer(*at[kLayer]) : 0;
  const int order = at[kOrder] ? at[kOrder]->get<int>() : 0;
  const Color color = at[kColor] ? ToColor(*at[kColor]) : Color::White();
  if (at[kSprite]) {
    const Vec2 size = at[kSize] ? kit::ToVec2(*at[kSize]) : Vec2();
    auto* sr = kit::AddSprite(node, at[kSprite]->get_string(), layer, order, size, color);
    // Greyscale is read for sprites alone, just as font, outline, maxWidth and align are for
    // labels; elsewhere they pass the check and do nothing.
    sr->greyscale = Num(at[kGreyscale], 0);
  } else if (at[kText]) {
    auto* label = kit::AddLabel(node, at[kText]->get_string(), Num(at[kFont], 0.5f), color, layer, order);
    if (at[kOutlineColor]) label->outlineColor = ToColor(*at[kOutlineColor]);
    label->outline = Num(at[kOutline], 0);
    label->maxWidth = Num(at[kMaxWidth], 0);
    const std::string_view align = at[kAlign] ? std::string_view(at[kAlign]->get_string()) : "center";
    label->align = align == "left"    ? TextAlign::Left
                   : align == "right" ? TextAlign::Right
                                      : TextAlign::Center;
  }
  // Before its parts, as a hidden screen is built: they start hidden, never shown then hidden.
  if (at[kActive]) node->SetActive(at[kActive]->get<bool>());
  // In the kinds' own order, whatever the entry's.
  if (manyKinds) {
    // Goes through the registered kinds and looks each up in the entry, which has no limit on
    // their number.
    for (const auto& [key, kind] : kinds_)
      if (const auto it = spec.find(key); it != spec.end()) kind.build(*this, node, *it);
  } else if (kindCount > 0) {
    // The registered kinds form the outer loop, as that is what sets the build order; the inner
    // one scans at most eight keys.
    for (const auto& [key, kind] : kinds_)
      for (int i = 0; i < kindCount; ++i)
        if (kinds[i]->first == key) kind.build(*this, node, kinds[i]->second);
  }
  // Children come last, in list order, when this node's own component and kinds are in place.
  if (at[kChildren])
    for (const JsonValue& c : *at[kChildren]) Fill(node->CreateChild(c["name"].get_string()), c);
}

// The name given wins, then the entry's, then the id. An unknown id still yields a node, bare but
// named, so the caller gets no null for it.
Node* SceneSheet::Build(const std::string& id, Node* parent, const std::string& name) const {
  const JsonValue* spec = Entry(id);
  Node* node = parent->CreateChild(!name.empty() ? std::string_view(name)
                                   : spec        ? std::string_view((*spec)["name"].get_string())
                                                 : std::string_view(id));
  if (spec) Fill(node, *spec);
  return node;
}

Node* SceneSheet::Build(const std::string& id, Scene& scene) const {
  const JsonValue* spec = Entry(id);
  Node* node = scene.CreateNode(spec ? std::string_view((*spec)["name"].get_string()) : std::string_view(id));
  if (spec) Fill(node, *spec);
  return node;
}

// For a node that already exists and stands where it should; an unknown id leaves it untouched.
void SceneSheet::BuildParts(const std::string& id, Node* node) const {
  if (const JsonValue* spec = Entry(id)) Fill(node, *spec, false);
}

// Finds the node at a slash-separated path, creating what is missing. With only "a" present,
// "a/b/c" reuses it and adds "b" under it and "c" under that.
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
    // The last piece has no slash after it, and this is where the walk ends.
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// The overloads for plain C strings only convert and forward, so the pointer must not be null.
Node* SceneSheet::Build(const char* id, Node* parent) const {
  return Build(std::string(id), parent, std::string());
}
Node* SceneSheet::Build(const char* id, Scene& scene) const { return Build(std::string(id), scene); }
void SceneSheet::BuildParts(const char* id, Node* node) const { BuildParts(std::string(id), node); }
Node* SceneSheet::Part(Node* root, const char* path) { return Part(root, std::string(path)); }

}  // namespace engine
