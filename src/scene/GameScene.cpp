// Builds "GameScene" from the content folder: every scene value the board's classes need
// (templates, sprites, layers, slots, effect templates, limits) is set here.
#include "scene/GameScene.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BackgroundItem.h"
#include "board/Block.h"
#include "board/BlockFxController.h"
#include "board/BlockItem.h"
#include "board/BoardItemPool.h"
#include "board/DataStatic.h"
#include "board/EffectBonus.h"
#include "board/EffectScore.h"
#include "board/GameContent.h"
#include "board/GameController.h"
#include "board/HandTutorialController.h"
#include "board/LifeTimeEffect.h"
#include "board/PoolingBlock.h"
#include "board/PoolingEffect.h"
#include "board/RaycasCheckFull.h"
#include "board/StoreVersion.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneSheet.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "services/ServiceObjects.h"
#include "ui/AnimatedButton.h"
#include "ui/AudioManager.h"
#include "ui/UiKit.h"
#include "ui/CameraController.h"
#include "ui/PopupController.h"
#include "ui/ScreenCover.h"
#include "ui/UIController.h"
#include "ui/UIScene.h"

using namespace engine;

namespace {

constexpr float kPitch = 0.82f;
constexpr std::uint32_t Mask(int layer) { return 1u << layer; }

// Templates live as long as the program: pools key their free copies by template.
struct Templates {
  Prefab boardCell{"BoardCell", {}};
  Prefab probe{"RaycasCheckFull", {}};
  Prefab block{"Block", {}};
  Prefab blockItem{"BlockItem", {}};
  Prefab score{"EffectScore", {}};
  Prefab bonus{"EffectBonus", {}};
  std::vector<std::unique_ptr<Prefab>> breaks;
};
Templates& T() {
  static Templates t;
  return t;
}

// The sorting layers by the names the scene sheet gives them.
SceneSheet::Layers SheetLayers() {
  return {{"background", DataStatic::SORT_BACKGROUND},
          {"board", DataStatic::SORT_BOARD},
          {"cells", DataStatic::SORT_CELLS},
          {"hand", DataStatic::SORT_HAND},
          {"fx", DataStatic::SORT_FX},
          {"ui", DataStatic::SORT_UI},
          {"home", ui::SORT_HOME},
          {"popup", ui::SORT_POPUP},
          {"highscore", ui::SORT_HIGHSCORE},
          {"notice", ui::SORT_NOTICE}};
}

// A template's nodes, sprites, labels, colliders, emitter and clip come from the sheet
// (scene-effects.json); its behaviour and what differs per colour come from here.
void DefineTemplates(const GameLayoutData& layout) {
  Templates& t = T();
  t.boardCell.build = [](Node& root) {
    GameContent::Sheet().BuildParts("boardCell", &root);
    root.layer = DataStatic::LAYER_BOARD_CELL;
    root.AddComponent<BackgroundItem>()->Preview =
        SceneSheet::Part(&root, "Preview")->GetOrAddComponent<SpriteRenderer>();
  };
  t.probe.build = [](Node& root) {
    auto* probe = root.AddComponent<RaycasCheckFull>();
    probe->LayerCheck = Mask(DataStatic::LAYER_BOARD_CELL);
  };
  t.block.build = [](Node& root) {
    GameContent::Sheet().BuildParts("block", &root);
    auto* block = root.AddComponent<Block>();
    block->BlocksContain = SceneSheet::Part(&root, "Items");
    block->RotateIcon = SceneSheet::Part(&root, "RotateIcon");
    block->_layerCheck = Mask(DataStatic::LAYER_BOARD_CELL);
  };
  t.blockItem.build = [](Node& root) {
    GameContent::Sheet().BuildParts("blockItem", &root);
    root.AddComponent<BlockItem>()->Render = root.GetOrAddComponent<SpriteRenderer>();
  };
  std::vector<Color> colours;
  for (auto& hex : layout.colorScore) colours.push_back(Color::FromHex(hex.c_str()));
  float life = layout.scoreLifeTime;
  t.score.build = [colours, life](Node& root) {
    GameContent::Sheet().BuildParts("effectScore", &root);
    auto* fx = root.AddComponent<EffectScore>();
    fx->txScore = SceneSheet::Part(&root, "Text")->GetOrAddComponent<TextLabel>();
    fx->colorScore = colours;
    fx->_ani = root.GetOrAddComponent<Animator>();
    root.AddComponent<LifeTimeEffect>()->LiveTime = life;
  };
  std::vector<std::string> bonusNames = layout.bonusImages, bonusWords = layout.bonusWords;
  float bonusLife = layout.bonusLifeTime;
  t.bonus.build = [bonusNames, bonusWords, bonusLife](Node& root) {
    GameContent::Sheet().BuildParts("effectBonus", &root);
    auto* fx = root.AddComponent<EffectBonus>();
    for (auto& n : bonusNames) fx->BonusImgs.push_back(Atlas::Get(n));
    fx->BonusWords = bonusWords;
    fx->_word = SceneSheet::Part(&root, "Image/Word")->GetOrAddComponent<TextLabel>();
    fx->_render = SceneSheet::Part(&root, "Image")->GetOrAddComponent<SpriteRenderer>();
    fx->_ani = root.GetOrAddComponent<Animator>();
    root.AddComponent<LifeTimeEffect>()->LiveTime = bonusLife;
  };
  t.breaks.clear();
  for (size_t i = 0; i < layout.cellSprites.size(); ++i) {
    Color c = i < colours.size() ? colours[i] : Color::White();
    auto prefab = std::make_unique<Prefab>();
    prefab->name = "BreakEffect" + std::to_string(i);
    Vec2 force = layout.breakForce;
    float torque = layout.breakTorque;
    float breakLife = layout.breakLifeTime;
    std::string cellSprite = layout.cellSprites[i];
    // A fragment: a shrunken copy of the cell that tumbles away, shards and sparks of its colour.
    prefab->build = [c, force, torque, breakLife, cellSprite](Node& root) {
      GameContent::Sheet().BuildParts("breakEffect", &root);
      root.layer = DataStatic::LAYER_FX;
      root.tag = DataStatic::TAG_FXBOX;
      root.GetOrAddComponent<SpriteRenderer>()->sprite = Atlas::Get(cellSprite);
      for (Node* part : root.Children())
        if (part->name.rfind("Shard", 0) == 0)
          if (auto* sr = part->GetComponent<SpriteRenderer>()) sr->color = c;
      SceneSheet::Part(&root, "Sparks")->GetOrAddComponent<ParticleEmitter>()->colors = {c,
                                                                                         Color(1, 1, 1, 1)};
      auto* body = root.AddComponent<Rigidbody2D>();
      body->gravityScale = 1.6f;
      auto* fx = root.AddComponent<BlockFxController>();
      fx->rig = body;
      fx->addForce = force;
      fx->torque = torque;
      root.AddComponent<LifeTimeEffect>()->LiveTime = breakLife;
    };
    t.breaks.push_back(std::move(prefab));
  }
}

Node* BuildPieceTemplates(Scene& scene, const PieceSetData& pieces, std::vector<Block*>& all) {
  Node* holder = scene.CreateNode("PieceTemplates");
  holder->SetActive(false);
  for (const PieceTemplateData& d : pieces.all) {
    Node* root = holder->CreateChild("Piece" + std::to_string(d.id) + "_" + d.name);
    Node* items = root->CreateChild("Items");
    // Centred on the template's origin, so a waiting piece sits in the middle of its slot.
    Vec2 mean;
    for (Vec2 c : d.cells) mean = mean + c;
    mean = mean / static_cast<float>(d.cells.size());
    for (size_t k = 0; k < d.cells.size(); ++k) {
      Node* cell = items->CreateChild("Cell" + std::to_string(k));
      cell->localPosition = Vec3((d.cells[k].x - mean.x) * kPitch, (d.cells[k].y - mean.y) * kPitch, 0);
      cell->AddComponent<BlockItem>();
    }
    auto* block = root->AddComponent<Block>();
    block->id = d.id;
    block->IsHard = d.hard;
    block->BlocksContain = items;
    block->_layerCheck = Mask(DataStatic::LAYER_BOARD_CELL);
    block->InitItemPrefab();
    all.push_back(block);
  }
  return holder;
}

// --- fitting the layout to the screen ---------------------------------------------------

// The layout file places everything for a 16:9 screen (visible half-height 6.4). The camera
// keeps the visible width, so other shapes show more or less height: the header then follows
// the top edge and the slots with their hints the bottom edge, and the board stays where the
// file puts it while that leaves room, else it sits between them. Short screens tighten the
// hint lines, then the header, then the gaps; the board is never overlapped, so on the very
// shortest the header's top leaves the screen rather than covering the board.
struct FitRules {
  float referenceHalfHeight;
  float headerBarBelowTop, headerBarHeight, headerBarWidth;
  float headerDepth;  // top edge to the header's lower edge
  float headerMinScale;
  Vec2 hintLead;                  // slot bottom to the first hint line: roomy, tight
  Vec2 hintStep;                  // first to second hint line
  float hintMinBand;              // slot bottom to the bottom edge, at its tightest
  Vec2 boardGap;                  // board to header and to slots: at least, at the tightest
  float tallInset, tallInsetMax;  // margin at each edge from the extra height
  // Below this header scale the header turns into one row: best, score and rotate side by side.
  float compactBelow;
  float compactDepth, compactBarBelowTop, compactBarHeight;
  Vec2 compactScore, compactBest, compactRotate;  // from the top
  float compactScoreFont;
  // The pause and home buttons at the header's left, in both header forms, inside the
  // bar's rounded end with a margin to its outline.
  Vec2 pauseAt, homeAt;
  Vec2 compactPauseAt, compactHomeAt;
  // The least visible half-height: squatter screens widen the view instead of losing the header.
  float minHalfHeight;
};

// Every rule comes from layout.json's "screenFit"; one missing or malformed is a refusal to
// start, named in `error`, as for the other content files. One table read by one loop.
struct FitField {
  const char* key;
  float FitRules::*num;  // or
  Vec2 FitRules::*pair;
};
constexpr FitField kFitFields[] = {
    {"referenceHalfHeight", &FitRules::referenceHalfHeight, nullptr},
    {"headerBarBelowTop", &FitRules::headerBarBelowTop, nullptr},
    {"headerBarHeight", &FitRules::headerBarHeight, nullptr},
    {"headerBarWidth", &FitRules::headerBarWidth, nullptr},
    {"headerDepth", &FitRules::headerDepth, nullptr},
    {"headerMinScale", &FitRules::headerMinScale, nullptr},
    {"hintLead", nullptr, &FitRules::hintLead},
    {"hintStep", nullptr, &FitRules::hintStep},
    {"hintMinBand", &FitRules::hintMinBand, nullptr},
    {"boardGap", nullptr, &FitRules::boardGap},
    {"tallInset", &FitRules::tallInset, nullptr},
    {"tallInsetMax", &FitRules::tallInsetMax, nullptr},
    {"compactBelow", &FitRules::compactBelow, nullptr},
    {"compactDepth", &FitRules::compactDepth, nullptr},
    {"compactBarBelowTop", &FitRules::compactBarBelowTop, nullptr},
    {"compactBarHeight", &FitRules::compactBarHeight, nullptr},
    {"compactScore", nullptr, &FitRules::compactScore},
    {"compactBest", nullptr, &FitRules::compactBest},
    {"compactRotate", nullptr, &FitRules::compactRotate},
    {"compactScoreFont", &FitRules::compactScoreFont, nullptr},
    {"pauseAt", nullptr, &FitRules::pauseAt},
    {"homeAt", nullptr, &FitRules::homeAt},
    {"compactPauseAt", nullptr, &FitRules::compactPauseAt},
    {"compactHomeAt", nullptr, &FitRules::compactHomeAt},
    {"minHalfHeight", &FitRules::minHalfHeight, nullptr},
};

FitRules LoadFitRules(const GameLayoutData& layout, std::string& error) {
  FitRules r{};
  const std::string file = GameContent::PathOf("layout.json");
  if (!layout.screenFit.is_object()) {
    error = file + ": screenFit: expected an object of fit rules";
    return r;
  }
  const Json& fit = layout.screenFit;
  for (const FitField& f : kFitFields) {
    const Json& v = fit[f.key];
    if (f.num && v.is_number()) {
      r.*f.num = v.get<float>();
    } else if (f.pair && v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      r.*f.pair = Vec2(v[0].get<float>(), v[1].get<float>());
    } else if (error.empty()) {
      error = file + ": screenFit." + f.key + (f.num ? ": expected a number" : ": expected [a, b] numbers");
    }
  }
  // A refused file still lays the column out somewhere sane.
  if (r.referenceHalfHeight <= 0) r.referenceHalfHeight = 6.4f;
  if (r.headerDepth <= 0) r.headerDepth = 1;
  return r;
}

struct FittedLayout {
  float headerTop = 0;    // y of the header's anchor (the top edge, less a margin on tall screens)
  float headerScale = 1;  // the header group shrinks about its anchor
  bool compactHeader = false;
  float boardY = 0;
  float slotsY = 0;
  float hintY = 0, hint2Y = 0;
};

FittedLayout FitLayout(const GameLayoutData& layout, const FitRules& r, float halfHeight) {
  FittedLayout out;
  const float ref = r.referenceHalfHeight, half = layout.boardPanelSize * 0.5f, slotHalf = layout.slotSize.y * 0.5f;
  const float inset = std::clamp((halfHeight - ref) * r.tallInset, 0.0f, r.tallInsetMax);
  const float top = halfHeight - inset, bottom = -halfHeight + inset;
  // Slot bottom to the bottom edge, as the file has it on the reference screen.
  const float band = std::max(layout.slots[0].y - slotHalf + ref, r.hintMinBand);
  const float bandCut = band - r.hintMinBand;
  const float minScale = std::clamp(r.headerMinScale, 0.1f, 1.0f);
  const float gapCut = 2 * std::max(r.boardGap.x - r.boardGap.y, 0.0f);
  // Height the column lacks at the roomy sizes, taken from the hints, the gaps, the header.
  float shortBy = (r.headerDepth + r.boardGap.x + layout.boardPanelSize + r.boardGap.x + 2 * slotHalf + band) -
                  (top - bottom);
  auto take = [&shortBy](float most) {
    float t = std::clamp(shortBy, 0.0f, most);
    shortBy -= t;
    return t;
  };
  const float bandNow = band - take(bandCut);
  const float t = bandCut > 0 ? (band - bandNow) / bandCut : 0;
  const float gap = r.boardGap.x - take(gapCut) * 0.5f;
  float depth = r.headerDepth;
  if (shortBy > r.headerDepth * (1 - r.compactBelow)) {
    out.compactHeader = true;
    shortBy -= r.headerDepth - r.compactDepth;
    depth = r.compactDepth;
  }
  out.headerScale = 1 - take(depth * (1 - minScale)) / depth;

  out.slotsY = bottom + bandNow + slotHalf;
  const float headerBottom = top - depth * out.headerScale;
  const float lo = out.slotsY + slotHalf + gap + half, hi = headerBottom - gap - half;
  out.boardY = lo <= hi ? std::clamp(layout.boardCenter.y, lo, hi) : lo;
  // Still short: the header keeps clear of the board and its top goes past the edge.
  out.headerTop = top + std::max(lo - hi, 0.0f);
  const float lead = r.hintLead.x + (r.hintLead.y - r.hintLead.x) * t;
  const float step = r.hintStep.x + (r.hintStep.y - r.hintStep.x) * t;
  out.hintY = out.slotsY - slotHalf - lead;
  out.hint2Y = out.hintY - step;
  return out;
}

void BuildGameScene(Scene& scene) {
  // Before anything reads the store.
  StoreVersion::Migrate();
  GameLayoutData layout = GameContent::LoadLayout();
  PieceSetData pieces;
  std::string piecesError;
  bool piecesOk = GameContent::LoadPieces(pieces, piecesError);
  if (!piecesOk) Log::Error(piecesError);
  DefineTemplates(layout);
  std::string sheetError;
  SceneSheet prepared(SheetLayers());
  ui::AddSheetKinds(prepared);
  const bool sheetOk = GameContent::LoadSheet(std::move(prepared), sheetError);
  if (!sheetOk) Log::Error(sheetError);
  const SceneSheet& sheet = GameContent::Sheet();

  float w = static_cast<float>(Engine::ScreenWidth()), h = static_cast<float>(Engine::ScreenHeight());
  float ratio = (w > 0 && h > 0) ? h / w : 16.0f / 9.0f;
  std::string rulesError;
  const FitRules rules = LoadFitRules(layout, rulesError);
  if (!rulesError.empty()) Log::Error(rulesError);
  // The view keeps its width of 7.2 units while the screen is tall enough for the column of
  // header, board and slots; a squatter screen shows more width around it.
  float halfHeight = std::max(6.4f * ratio / 1.7777778f, rules.minHalfHeight);
  const float halfWidth = halfHeight / ratio;
  const FittedLayout fit = FitLayout(layout, rules, halfHeight);
  const float ref = rules.referenceHalfHeight;

  // --- camera -------------------------------------------------------------------------
  Node* camNode = scene.CreateNode("Main Camera");
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = halfHeight;
  cam->background = Color(0.06f, 0.07f, 0.15f, 1);
  auto* camCtl = camNode->AddComponent<CameraController>();
  camCtl->minHalfHeight = rules.minHalfHeight;
  camCtl->left = camNode->CreateChild("left");
  camCtl->right = camNode->CreateChild("right");
  camCtl->top = camNode->CreateChild("top");
  camCtl->bottom = camNode->CreateChild("bottom");

  // --- background and header ----------------------------------------------------------
  Node* bg = sheet.Build("background", scene);
  bg->AddComponent<ScreenCover>();
  // The view keeps its height when a desktop window is widened later, so the backdrop reaches
  // far past the sides: the window fills while the column stays in the middle.
  if (auto* sr = bg->GetComponent<SpriteRenderer>())
    sr->size = Vec2(std::max(halfWidth, halfHeight * ui::WIDEST_ASPECT) * 2 + 0.4f, halfHeight * 2 + 0.4f);
  // The header's parts hang from its anchor by their distance from the reference top edge.
  Node* header = sheet.Build("header", scene);
  header->localPosition = Vec3(0, fit.headerTop, 0);
  header->localScale = Vec3(fit.headerScale, fit.headerScale, 1);
  auto fromTop = [ref](Vec2 p) { return Vec3(p.x, p.y - ref, 0); };
  Node* headerBar = SceneSheet::Part(header, "HeaderBar");
  const bool compact = fit.compactHeader;
  headerBar->localPosition = Vec3(0, compact ? -rules.compactBarBelowTop : -rules.headerBarBelowTop, 0);
  if (auto* sr = headerBar->GetComponent<SpriteRenderer>())
    sr->size = Vec2(rules.headerBarWidth, compact ? rules.compactBarHeight : rules.headerBarHeight);
  const Vec3 scoreAt = compact ? Vec3(rules.compactScore.x, rules.compactScore.y, 0) : fromTop(layout.scoreLabel);
  const Vec3 bestAt = compact ? Vec3(rules.compactBest.x, rules.compactBest.y, 0) : fromTop(layout.bestLabel);
  const Vec3 rotateAt = compact ? Vec3(rules.compactRotate.x, rules.compactRotate.y, 0) : fromTop(layout.rotateButton);

  // --- audio ---------------------------------------------------------------------------
  Node* audioNode = scene.CreateNode("AudioManager");
  auto* audio = audioNode->AddComponent<AudioManager>();
  if (auto text = GameContent::ReadText("sounds.json"))
    audio->LoadSoundTable(*text, GameContent::PathOf("sounds.json"));
  else
    Log::Error(GameContent::PathOf("sounds.json") + ": the file is missing; the game plays without sounds");

  // --- pools ---------------------------------------------------------------------------
  Node* pools = scene.CreateNode("Pools");
  Node* boardPool = pools->CreateChild("BoardItemPool");
  boardPool->AddComponent<BoardItemPool>(boardPool);
  Node* blockPool = pools->CreateChild("PoolingBlock");
  blockPool->AddComponent<PoolingBlock>(blockPool);
  Node* fxPool = pools->CreateChild("PoolingEffect");
  fxPool->AddComponent<PoolingEffect>(fxPool);

  // --- board ---------------------------------------------------------------------------
  Node* board = sheet.Build("boardContainer", scene);
  board->localPosition = Vec3(layout.boardCenter.x, fit.boardY, 0);
  if (auto* sr = SceneSheet::Part(board, "BoardPanel")->GetComponent<SpriteRenderer>())
    sr->size = Vec2(layout.boardPanelSize, layout.boardPanelSize);

  // --- spawn slots ----------------------------------------------------------------------
  // One row following the bottom edge; each slot keeps its height in the row from the file.
  Node* slots = sheet.Build("spawnSlots", scene);
  slots->localPosition = Vec3(0, fit.slotsY, 0);
  std::vector<Node*> slotNodes;
  for (int i = 0; i < 3; ++i) {
    Vec2 p = layout.slots[i] - Vec2(0, layout.slots[0].y);
    Node* slotBg = sheet.Build("slotBg", slots, "SlotBg" + std::to_string(i));
    slotBg->localPosition = Vec3(p.x, p.y, 0);
    if (auto* sr = slotBg->GetComponent<SpriteRenderer>()) sr->size = layout.slotSize;
    // A slot's only child is its waiting piece, so the backdrop stands beside it.
    Node* slot = slots->CreateChild("Slot" + std::to_string(i));
    slot->localPosition = Vec3(p.x, p.y, 0);
    slot->layer = DataStatic::LAYER_SPAWN_SLOT;
    slot->AddComponent<Collider2D>()->size = layout.slotSize;
    slotNodes.push_back(slot);
  }

  // --- score labels ----------------------------------------------------------------------
  Node* scoreNode = sheet.Build("scoreText", header);
  scoreNode->localPosition = scoreAt;
  if (auto* l = scoreNode->GetComponent<TextLabel>())
    l->fontSize = compact ? rules.compactScoreFont : layout.scoreFontSize;
  Node* bestNode = sheet.Build("bestScoreText", header);
  // The sheet places the best score and its crown about the best label's point.
  bestNode->localPosition = bestNode->localPosition + bestAt;
  if (auto* l = bestNode->GetComponent<TextLabel>()) l->fontSize = layout.bestFontSize;
  Node* crown = sheet.Build("crown", header);
  crown->localPosition = crown->localPosition + bestAt;

  // --- rotate controls and hints ------------------------------------------------------------
  Node* rotateControl = sheet.Build("getMoreRotate", header);
  rotateControl->localPosition = rotateAt;
  auto* rotateAnim = rotateControl->GetOrAddComponent<Animator>();
  // Off is still a live button (the tutorial's second board asks for a tap on it): the
  // icon loses its colour but not its weight; the count is a badge, as on every screen.
  auto makeRotateButton = [&](const std::string& name) {
    Node* n = SceneSheet::Part(rotateControl, name);
    TextLabel* label = SceneSheet::Part(n, "Badge/Count")->GetComponent<TextLabel>();
    auto* button = n->AddComponent<Button>();
    button->size = Vec2(1.1f, 1.1f);
    button->sortingLayer = DataStatic::SORT_UI;
    n->AddComponent<AnimatedButton>();
    return std::pair<Node*, TextLabel*>(n, label);
  };
  auto [btnOn, txtOn] = makeRotateButton("BtnRotateOn");
  auto [btnOff, txtOff] = makeRotateButton("BtnRotateOff");

  Node* tapHint = sheet.Build("tapHint", scene);
  tapHint->localPosition = Vec3(0, fit.hintY, 0);
  // The tutorial's line stands where the rotate hint would: the two never show together.
  Node* tipNode = sheet.Build("tutorialTip", scene);
  tipNode->localPosition = Vec3(0, fit.hintY, 0);
  auto* tipLabel = tipNode->GetComponent<TextLabel>();
  Node* stepNode = sheet.Build("tutorialStep", header);
  stepNode->localPosition = rotateAt;
  auto* stepLabel = SceneSheet::Part(stepNode, "Text")->GetComponent<TextLabel>();
  Node* hiddenHint = sheet.Build("hiddenHint", scene);
  hiddenHint->localPosition = Vec3(0, fit.hint2Y, 0);

  // --- play zone and limits -----------------------------------------------------------------
  Node* zone = scene.CreateNode("ZoneGame");
  auto edge = [&](const char* name, Vec2 pos, Vec2 size) {
    Node* n = zone->CreateChild(name);
    n->tag = DataStatic::TAG_GAMEZONE;
    n->layer = DataStatic::LAYER_ZONE;
    n->localPosition = Vec3(pos.x, pos.y, 0);
    auto* c = n->AddComponent<Collider2D>();
    c->size = size;
    c->isTrigger = true;
  };
  float zw = layout.zoneHalfWidth, zh = std::max(layout.zoneHalfHeight, halfHeight + 1.5f);
  edge("Top", Vec2(0, zh + 1), Vec2(2 * zw + 4, 2));
  edge("Bottom", Vec2(0, -zh - 1), Vec2(2 * zw + 4, 2));
  edge("Left", Vec2(-zw - 1, 0), Vec2(2, 2 * zh + 4));
  edge("Right", Vec2(zw + 1, 0), Vec2(2, 2 * zh + 4));
  Node* leftLimit = sheet.Build("leftLimited", scene);
  Node* rightLimit = sheet.Build("rightLimited", scene);

  // --- the controller ---------------------------------------------------------------------------
  std::vector<Block*> all;
  if (piecesOk) BuildPieceTemplates(scene, pieces, all);
  Node* gcNode = scene.CreateNode("GameController");
  gcNode->CreateChild("RaycastContainer");
  auto* gc = gcNode->AddComponent<GameController>();
  gc->BoardSize = 8;
  gc->_bgItemIngamePrefab = &T().boardCell;
  gc->_bgItemInGameContainer = board;
  gc->RaycasCheckFullPrefab = &T().probe;
  gc->BlockPrefab = &T().block;
  gc->ItemBlockPrefab = &T().blockItem;
  gc->BlockAllPrefabs = all;
  auto pick = [&all](const std::vector<int>& ids) {
    std::vector<Block*> out;
    for (int id : ids) out.push_back(all[static_cast<size_t>(id)]);
    return out;
  };
  if (piecesOk) {
    gc->BlocksPrefabs = pick(pieces.easy);
    gc->NormalBlocksPrefabs = pick(pieces.normal);
    gc->HardBlockPrefabs = pick(pieces.hard);
    gc->idNoneRotation = pieces.idNoneRotation;
    gc->idRotaTion2 = pieces.idRotaTion2;
    gc->dealer.Configure(std::move(pieces), static_cast<int>(layout.cellSprites.size()));
  } else {
    gc->contentError = piecesError;
  }
  if (!sheetOk && gc->contentError.empty()) gc->contentError = sheetError;
  if (!rulesError.empty() && gc->contentError.empty()) gc->contentError = rulesError;
  for (auto& name : layout.cellSprites) {
    gc->BlockItemPlainSprites.push_back(Atlas::Get(name));
    // Without a twin the colour-blind look keeps the plain cell.
    gc->BlockItemSymbolSprites.push_back(Atlas::Has(name + "_sym") ? Atlas::Get(name + "_sym")
                                                                   : Atlas::Get(name));
  }
  gc->BlockItemSprites = gc->BlockItemPlainSprites;
  gc->_listSpawnPos = slotNodes;
  gc->_setPositionLayer = Mask(DataStatic::LAYER_SPAWN_SLOT);
  for (auto& p : T().breaks) gc->_breakBlockEffect.push_back(p.get());
  gc->_scoreEffect = &T().score;
  gc->_bonusEffect = &T().bonus;
  gc->transLeftLimited = leftLimit;
  gc->transRightLimited = rightLimit;
  gc->distanceBonusFxText = layout.distanceBonusFxText;
  gc->_tapTheBlockToRotate = tapHint;
  gc->txtTutorialTip = tipLabel;
  gc->txtTutorialStep = stepLabel;
  gc->_theHiddenBlockCanBeRotated = hiddenHint;
  gc->_txtNumberRotateOn = txtOn;
  gc->_txtNumberRotateOff = txtOff;
  gc->_getMoreRotateAnim = rotateAnim;
  gc->_btnRotateOn = btnOn;
  gc->_btnRotateOff = btnOff;

  btnOn->GetComponent<Button>()->AddListener([] {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundClick();
    if (auto* g = GameController::Instance) g->ToggleRotate(false);
  });
  btnOff->GetComponent<Button>()->AddListener([] {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundClick();
    auto* g = GameController::Instance;
    if (!g) return;
    if (GameController::NumRotate() <= 0) {
      if (g->_getMoreRotateAnim) g->_getMoreRotateAnim->Play("Show");
      if (auto* ui = UIController::Instance; ui && ui->Popup) ui->Popup->ShowShop();
      return;
    }
    g->ToggleRotate(true);
  });

  // --- screens ---------------------------------------------------------------------------------
  UiSceneRefs ui;
  ui.header = header;
  ui.footer = slots;
  ui.halfWidth = halfWidth;
  ui.halfHeight = halfHeight;
  const Vec2 pauseAt = compact ? rules.compactPauseAt : rules.pauseAt;
  const Vec2 homeAt = compact ? rules.compactHomeAt : rules.homeAt;
  ui.pauseAt = Vec3(pauseAt.x, pauseAt.y, 0);
  ui.homeAt = Vec3(homeAt.x, homeAt.y, 0);
  BuildUiScene(scene, ui);

  // --- the tutorial's hand: its fingertip is the node's position -----------------------------
  Node* handNode = sheet.Build("handTutorial", scene);
  auto* handAnim = handNode->GetOrAddComponent<Animator>();
  handAnim->SetEnabled(false);
  handNode->AddComponent<HandTutorialController>()->aniHand = handAnim;

  BuildServiceObjects(scene);
}

}  // namespace

void RegisterGameScenes() { Scene::Register("GameScene", BuildGameScene); }
