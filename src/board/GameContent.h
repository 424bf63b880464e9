// The board's scene data read from the content folder: piece templates (pieces.json) and
// the screen layout and effect values (layout.json). A bad pieces file is a refusal to start.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kit/SceneSheet.h"

struct PieceTemplateData {
  int id = 0;
  std::string name;
  bool hard = false;
  std::vector<engine::Vec2> cells;  // grid offsets (x right, y up), first cell = reference
};

struct PieceSetData {
  std::vector<PieceTemplateData> all;  // position = id
  std::vector<int> easy, normal, hard;
  std::vector<int> idNoneRotation, idRotaTion2;
};

struct GameLayoutData {
  engine::Vec2 boardCenter{0, 0.35f};
  float boardPanelSize = 6.9f;
  std::vector<engine::Vec2> slots{{-2.4f, -4.55f}, {0, -4.55f}, {2.4f, -4.55f}};
  engine::Vec2 slotSize{2.3f, 2.3f};
  engine::Vec2 scoreLabel{0, 4.75f};
  float scoreFontSize = 1.1f;
  engine::Vec2 bestLabel{0, 5.75f};
  float bestFontSize = 0.42f;
  engine::Vec2 rotateButton{2.45f, 5.15f};
  std::vector<std::string> cellSprites{"cell_blue", "cell_orange", "cell_pink", "cell_sky",
                                       "cell_red",  "cell_green",  "cell_violet"};
  std::vector<std::string> colorScore{"#4FA3FFFF", "#FFA53DFF", "#FF6FC8FF", "#5EE6FFFF",
                                      "#FF5252FF", "#6CF07AFF", "#B784FFFF"};
  std::vector<std::string> bonusImages{"bonus_2", "bonus_2", "bonus_3", "bonus_4"};
  std::vector<std::string> bonusWords{"Great!", "Great!", "Excellent!", "Amazing!"};  // over the pictures
  float distanceBonusFxText = 1.3f;
  engine::Vec2 breakForce{2.5f, 5.0f};
  float breakTorque = 300;
  float breakLifeTime = 3.0f;
  float scoreLifeTime = 1.2f;
  float bonusLifeTime = 1.4f;
  float zoneHalfWidth = 5.0f;   // the "ZoneGame" frame stands this far from the centre
  float zoneHalfHeight = 10.0f;
  // The file's "screenFit" object, left for the scene's fit rules to check (null when absent).
  engine::JsonValue screenFit;
};

class GameContent {
 public:
  // Reads a file of the content folder; nullopt when missing.
  static std::optional<std::string> ReadText(std::string_view fileName);
  static std::string PathOf(std::string_view fileName);

  // Parses and checks the piece templates. On a fault returns false with `error` naming the
  // file and the fault; `out` is then unusable.
  static bool ParsePieces(const std::string& text, const std::string& fileName, PieceSetData& out, std::string& error);
  static bool LoadPieces(PieceSetData& out, std::string& error);

  // Fills what the layout file gives; anything unreadable keeps its default (logged).
  static void ParseLayout(const std::string& text, const std::string& fileName, GameLayoutData& out);
  static GameLayoutData LoadLayout();

  // The screens' nodes, one file per group of screens, read by LoadSheet when a scene is built
  // and used by every screen's builder. On a fault returns false with `error` naming the file,
  // path and fault; the sheet then builds empty stand-ins.
  static constexpr const char* kSheetFiles[] = {"scene.json",        "scene-home.json",
                                                "scene-popups.json", "scene-rotators.json",
                                                "scene-stats.json",  "scene-effects.json"};
  static bool LoadSheet(engine::SceneSheet sheet, std::string& error);
  static const engine::SceneSheet& Sheet();

  // LoadSheet keeps the sheet it read while the files' texts stay the same (a scene built
  // again parses nothing); this drops that, so the next load parses every file anew.
  static void ForgetParsed();
};
