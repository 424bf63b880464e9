// A scene's nodes as data: each entry of the sheet is a tree of named nodes with their places,
// sizes, colours, texts, sprites and drawing order. The sheet is checked whole when read; a bad
// one is refused with the file, the path in it and the fault. Behaviour is attached by code,
// which finds the built nodes by name.
//
// An entry: {"name": "Crown", "at": [x, y], "scale": [x, y], "active": false,
//            "sprite": "crown", "size": [w, h], "color": [r, g, b, a] or "#RRGGBBAA",
//            "greyscale": 0.7, "layer": "ui" or 6, "order": 1,
//            "text": "0", "font": 0.42, "align": "left", "outline": 0.08,
//            "outlineColor": [r, g, b, a], "maxWidth": 1.4, "rotation": 40, "children": [ ... ]}
// "sprite" adds a sprite ("" one whose picture code sets), "text" a label; "layer" and
// "order" sort either; "rotation" turns the node in the board plane (degrees). "animator",
// "emitter" and "collider" add those components (see SheetParts.h).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/core/Shared.h"

namespace engine {

class Node;
class Scene;
struct AnimationClip;

class SceneSheet {
 public:
  // Sorting layers by the names the sheet may use for them (names in the program's text,
  // which outlive the sheet).
  using Layers = std::vector<std::pair<std::string_view, int>>;
  explicit SceneSheet(Layers layers = {});

  // A part a layer above the engine adds under its own key (a button, say): `check` names the
  // fault of the key's value or returns "", `build` makes the part on the node. Added before
  // Parse; built after the node's sprite or text and before its children.
  struct Kind {
    std::function<std::string(const SceneSheet&, const JsonValue&)> check;
    std::function<void(const SceneSheet&, Node*, const JsonValue&)> build;
  };
  void AddKind(const std::string& key, Kind kind);
  // Both sheets name the same sorting layers and kinds, so either reads a text alike.
  bool SameKinds(const SceneSheet& other) const;

  // Reads and checks one file of the sheet whole, adding its entries to those of the files read
  // before (a screen's nodes may keep a file of their own). On a fault returns false with
  // `error` naming the file, the path (e.g. "header.children[2].size") and the fault; the
  // whole sheet is then dropped and builds stand-ins. An entry two files define is a fault.
  bool Parse(const std::string& text, const std::string& fileName, std::string& error);
  void Clear();

  // Builds entry `id` under `parent` (or at the scene's root). Without the entry (a refused
  // sheet) an empty node named `id` stands in, so the screen's code still finds its nodes.
  // `name` renames the built node (one entry for a row of alike nodes).
  Node* Build(const std::string& id, Node* parent, const std::string& name = "") const;
  Node* Build(const std::string& id, Scene& scene) const;
  // The same for an id written in the code: its string is made here, not at each call.
  Node* Build(const char* id, Node* parent) const;
  Node* Build(const char* id, Scene& scene) const;

  // Adds entry `id`'s parts and children to a node made elsewhere (its name and place stay),
  // so code may put nodes of its own between two entries.
  void BuildParts(const std::string& id, Node* node) const;
  void BuildParts(const char* id, Node* node) const;

  // The node at `path` under `root`, or an empty stand-in created there.
  static Node* Part(Node* root, const std::string& path);
  static Node* Part(Node* root, const char* path);

 private:
  struct PathLink;
  bool Check(const JsonValue& node, const PathLink& path, std::string& fault) const;
  void Fill(Node* node, const JsonValue& spec, bool place = true) const;
  const JsonValue* Entry(std::string_view id) const;

 public:
  // A sorting layer by its name or number, as a kind's check and build take it.
  bool IsLayer(const JsonValue& v) const;
  int Layer(const JsonValue& v) const;
  // The clip a checked sheet's clip data makes, read once and shared by every copy built.
  Shared<AnimationClip> Clip(const JsonValue& data) const;

 private:
  Layers layers_;
  const int* FindLayer(std::string_view name) const;
  std::map<std::string, Kind> kinds_;
  // Each file's parsed document stays whole; entries point into it (a moved document keeps
  // its members where they are).
  std::vector<JsonValue> docs_;
  std::vector<std::string> files_;
  struct Found {
    const JsonValue* spec;
    std::size_t file;  // in files_
  };
  std::map<std::string, Found, std::less<>> entries_;
  mutable std::map<const JsonValue*, Shared<AnimationClip>> clips_;
};

}  // namespace engine
