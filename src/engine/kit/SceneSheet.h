// A scene's nodes as data: each entry of the sheet is a tree of named nodes with their places,
// sizes, colours, texts, sprites and drawing order. The sheet is checked whole when read; a bad
// one is refused with the file, the path in it and the fault. Behaviour is attached by code,
// which finds the built nodes by name.
//
// An entry: {"name": "Crown", "at": [x, y], "scale": [x, y], "active": false,
//            "sprite": "crown", "size": [w, h], "color": [r, g, b, a] or "#RRGGBBAA",
//            "greyscale": 0.7, "layer": "ui" or 6, "order": 1,
//            "text": "0", "font": 0.42, "align": "left", "outline": 0.08,
//            "outlineColor": [r, g, b, a], "maxWidth": 1.4, "children": [ ... ]}
// "sprite" adds a sprite ("" one whose picture code sets), "text" a label; "layer" and
// "order" sort either.
#pragma once
#include <map>
#include <string>

#include "engine/core/JsonValue.h"

namespace engine {

class Node;
class Scene;

class SceneSheet {
 public:
  // Sorting layers by the names the sheet may use for them.
  explicit SceneSheet(std::map<std::string, int> layers = {});

  // Reads and checks the whole sheet. On a fault returns false with `error` naming the file,
  // the path (e.g. "header.children[2].size") and the fault; the sheet then builds stand-ins.
  bool Parse(const std::string& text, const std::string& fileName, std::string& error);

  // Builds entry `id` under `parent` (or at the scene's root). Without the entry (a refused
  // sheet) an empty node named `id` stands in, so the screen's code still finds its nodes.
  // `name` renames the built node (one entry for a row of alike nodes).
  Node* Build(const std::string& id, Node* parent, const std::string& name = "") const;
  Node* Build(const std::string& id, Scene& scene) const;

  // The node at `path` under `root`, or an empty stand-in created there.
  static Node* Part(Node* root, const std::string& path);

 private:
  bool Check(const JsonValue& node, const std::string& path, std::string& fault) const;
  void Fill(Node* node, const JsonValue& spec) const;
  int Layer(const JsonValue& v) const;

  std::map<std::string, int> layers_;
  JsonValue doc_;
};

}  // namespace engine
