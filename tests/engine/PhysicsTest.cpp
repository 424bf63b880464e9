// Physics through the real engine loop: point queries and ray casts on a board-like grid,
// shape details, trigger contacts as flying effect pieces meet the play-zone frame, bodies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr int kCellLayer = 8;
constexpr int kSlotLayer = 9;
constexpr float kPitch = 0.82f;

std::unique_ptr<Harness> Boot(const std::string& name, std::function<void(Scene&)> build) {
  Scene::Register(name, [build](Scene& s) {
    s.CreateNode("Camera")->AddComponent<Camera>();
    build(s);
  });
  Harness::Options o;
  o.scene = name;
  auto h = std::make_unique<Harness>(o);
  EXPECT_TRUE(h->Ok());
  return h;
}

Vec2 CellCentre(int r, int c) { return {(c - 3.5f) * kPitch, (3.5f - r) * kPitch}; }

Collider2D* AddBox(Node* n, Vec2 size, bool trigger = false) {
  auto* col = n->AddComponent<Collider2D>();
  col->size = size;
  col->isTrigger = trigger;
  return col;
}

// The board: 64 cells of 0.78 on a 0.82 pitch, and one big slot-layer box over all of it
// that queries on the cell layer must never see.
void BuildBoard(Scene& s) {
  Node* board = s.CreateNode("Board");
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      Node* cell = board->CreateChild("Cell" + std::to_string(c + r * 8));
      cell->layer = kCellLayer;
      cell->localPosition = CellCentre(r, c);
      AddBox(cell, {0.78f, 0.78f});
    }
  Node* decoy = s.CreateNode("Decoy");
  decoy->layer = kSlotLayer;
  AddBox(decoy, {20, 20});
}

std::string NameOf(const RaycastHit2D& h) { return h ? h.collider->GetNode()->name : "none"; }

}  // namespace

// --- queries on the board ------------------------------------------------------------

TEST(PhysicsQueries, PointQueryFindsExactlyTheCellAtEachCentreAndNothingBetween) {
  auto h = Boot("PhysicsBoard", BuildBoard);
  const std::uint32_t cells = 1u << kCellLayer;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const Vec2 p = CellCentre(r, c);
      const std::string want = "Cell" + std::to_string(c + r * 8);
      auto all = Physics2D::RaycastAll(p, {0, 0}, 10, cells);
      ASSERT_EQ(all.size(), 1u) << want;
      EXPECT_EQ(NameOf(all[0]), want);
      EXPECT_EQ(NameOf(Physics2D::Raycast(p, {0, 0}, 10, cells)), want);
      // Halfway to the next cell lies in the gap between the two boxes.
      EXPECT_FALSE(Physics2D::Raycast(p + Vec2{kPitch / 2, 0}, {0, 0}, 10, cells)) << want;
      EXPECT_FALSE(Physics2D::Raycast(p + Vec2{0, kPitch / 2}, {0, 0}, 10, cells)) << want;
    }
  EXPECT_FALSE(Physics2D::Raycast({4, 0}, {0, 0}, 10, cells));   // right of the board
  EXPECT_FALSE(Physics2D::Raycast({0, -4}, {0, 0}, 10, cells));  // below it
  // The mask picks the layer: the decoy alone answers on its own layer.
  EXPECT_EQ(NameOf(Physics2D::Raycast(CellCentre(0, 0), {0, 0}, 10, 1u << kSlotLayer)), "Decoy");
  EXPECT_EQ(Physics2D::RaycastAll(CellCentre(0, 0), {0, 0}, 10, Physics2D::kAllLayers).size(), 2u);
}

TEST(PhysicsQueries, LineRaysReturnTheEightCellsOfTheirLineNearestFirst) {
  auto h = Boot("PhysicsBoardRays", BuildBoard);
  const std::uint32_t cells = 1u << kCellLayer;
  for (int i = 0; i < 8; ++i) {
    // Row i from 5 units left of its first cell; column i from 5 units above.
    auto row = Physics2D::RaycastAll(CellCentre(i, 0) - Vec2{5, 0}, {1, 0}, 20, cells);
    auto col = Physics2D::RaycastAll(CellCentre(0, i) + Vec2{0, 5}, {0, -1}, 20, cells);
    ASSERT_EQ(row.size(), 8u);
    ASSERT_EQ(col.size(), 8u);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(NameOf(row[k]), "Cell" + std::to_string(k + i * 8));
      EXPECT_EQ(NameOf(col[k]), "Cell" + std::to_string(i + k * 8));
      EXPECT_NEAR(row[k].distance, 5 - 0.39f + k * kPitch, 1e-4f);
      if (k > 0) {
        EXPECT_LT(col[k - 1].distance, col[k].distance);
      }
    }
  }
  // A ray starting inside a cell meets it at distance 0; a short ray stops early.
  auto inside = Physics2D::RaycastAll(CellCentre(2, 3), {1, 0}, 20, cells);
  ASSERT_EQ(inside.size(), 5u);
  EXPECT_EQ(NameOf(inside[0]), "Cell19");
  EXPECT_EQ(inside[0].distance, 0);
  EXPECT_EQ(Physics2D::RaycastAll(CellCentre(0, 0) - Vec2{5, 0}, {1, 0}, 6, cells).size(), 2u);
  // The single-hit cast answers the nearest; a ray pointing away meets nothing.
  EXPECT_EQ(NameOf(Physics2D::Raycast(CellCentre(7, 7) + Vec2{5, 0}, {-3, 0}, 20, cells)), "Cell63");
  EXPECT_TRUE(Physics2D::RaycastAll(CellCentre(7, 7) + Vec2{5, 0}, {1, 0}, 20, cells).empty());
}

TEST(PhysicsQueries, ShapesFollowScaleOffsetRotationAndRadius) {
  Collider2D *scaled = nullptr, *offset = nullptr, *turned = nullptr, *circle = nullptr;
  auto h = Boot("PhysicsShapes", [&](Scene& s) {
    Node* parent = s.CreateNode("Parent");
    parent->localScale = {2, 2, 1};
    Node* n = parent->CreateChild("Scaled");
    scaled = AddBox(n, {1, 1});  // 2 x 2 in the world
    n = s.CreateNode("Offset");
    n->localPosition = {10, 0, 0};
    offset = AddBox(n, {1, 1});
    offset->offset = {0, 3};
    n = s.CreateNode("Turned");
    n->localPosition = {0, 10, 0};
    n->localEuler = {0, 0, 45};
    turned = AddBox(n, {2, 0.2f});  // a thin bar along the diagonal
    n = s.CreateNode("Circle");
    n->localPosition = {-10, 0, 0};
    n->localScale = {3, 1, 1};
    circle = n->AddComponent<Collider2D>();
    circle->shape = Collider2D::Shape::Circle;
    circle->radius = 0.5f;  // 1.5 in the world (scaled by x)
  });
  struct Case {
    Collider2D** col;
    Vec2 point;
    bool inside;
  } cases[] = {
      {&scaled, {0.95f, 0.95f}, true}, {&scaled, {1.05f, 0}, false},
      {&offset, {10, 3.4f}, true},     {&offset, {10, 0}, false},
      {&turned, {0.6f, 10.6f}, true},  {&turned, {0.6f, 9.4f}, false},
      {&circle, {-8.6f, 0}, true},     {&circle, {-10, 1.6f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ((*c.col)->ContainsPoint(c.point), c.inside)
        << (*c.col)->GetNode()->name << " at " << c.point.x << "," << c.point.y;
  EXPECT_NEAR(circle->RayEntry({-20, 0}, {1, 0}, 50), 8.5f, 1e-4f);
  EXPECT_LT(circle->RayEntry({-20, 5}, {1, 0}, 50), 0);
  EXPECT_NEAR(scaled->RayEntry({0, -5}, {0, 1}, 50), 4, 1e-4f);
}

// --- trigger contacts ----------------------------------------------------------------

namespace {

struct ContactLog : Component {
  std::vector<std::string> met;
  bool hideOnZone = false;  // as an effect piece does: back to its pool on leaving the play zone
  void OnTriggerEnter(Collider2D* other) override {
    met.push_back(other->GetNode()->name);
    if (hideOnZone && other->GetNode()->tag == "ZoneGame") GetNode()->SetActive(false);
  }
};

struct Flight {
  Node* piece = nullptr;
  Rigidbody2D* body = nullptr;
  ContactLog* pieceLog = nullptr;
  ContactLog* zoneLog = nullptr;
};

// A play-zone frame of four trigger bars around [-5, 5] x [-7, 7] and a piece at the origin.
void BuildZone(Scene& s, Flight& f, bool pieceTrigger, bool zoneTrigger) {
  struct Bar { const char* name; Vec2 at, size; } bars[] = {
      {"ZoneBottom", {0, -8}, {12, 2}}, {"ZoneTop", {0, 8}, {12, 2}},
      {"ZoneLeft", {-6, 0}, {2, 18}},   {"ZoneRight", {6, 0}, {2, 18}}};
  Node* zone = s.CreateNode("Zone");
  for (const Bar& b : bars) {
    Node* n = zone->CreateChild(b.name);
    n->tag = "ZoneGame";
    n->localPosition = b.at;
    AddBox(n, b.size, zoneTrigger);
  }
  f.zoneLog = zone->Find("ZoneBottom")->AddComponent<ContactLog>();
  f.piece = s.CreateNode("Piece");
  f.body = f.piece->AddComponent<Rigidbody2D>();
  f.body->gravityScale = 0;
  AddBox(f.piece, {0.5f, 0.5f}, pieceTrigger);
  f.pieceLog = f.piece->AddComponent<ContactLog>();
}

}  // namespace

TEST(PhysicsTriggers, ContactBeginsOnceWhenEitherSideIsATrigger) {
  struct Case { bool pieceTrigger, zoneTrigger; size_t contacts; } cases[] = {
      {false, true, 1}, {true, false, 1}, {true, true, 1}, {false, false, 0}};
  for (const Case& c : cases) {
    Flight f;
    auto h = Boot("PhysicsTriggers", [&](Scene& s) { BuildZone(s, f, c.pieceTrigger, c.zoneTrigger); });
    f.body->velocity = {0, -4};
    h->Seconds(1.0);
    EXPECT_TRUE(f.pieceLog->met.empty());  // still inside the frame
    h->Seconds(2.0);                       // meets the bottom bar at 1.7 s, inside it until 2.3 s
    SCOPED_TRACE(std::to_string(c.pieceTrigger) + "/" + std::to_string(c.zoneTrigger));
    ASSERT_EQ(f.pieceLog->met.size(), c.contacts);
    ASSERT_EQ(f.zoneLog->met.size(), c.contacts);
    if (c.contacts) {
      EXPECT_EQ(f.pieceLog->met[0], "ZoneBottom");
      EXPECT_EQ(f.zoneLog->met[0], "Piece");
    }
  }
}

TEST(PhysicsTriggers, APieceThatLeavesAndComesBackMeetsTheZoneAgain) {
  Flight f;
  auto h = Boot("PhysicsZoneReturn", [&](Scene& s) { BuildZone(s, f, false, true); });
  f.pieceLog->hideOnZone = true;
  for (int round = 1; round <= 3; ++round) {
    f.piece->SetPosition({0, 0, 0});
    f.piece->SetActive(true);  // as a pool hands the piece out again
    f.body->velocity = {round % 2 ? 5.0f : -5.0f, 0};
    h->Seconds(1.5);
    EXPECT_FALSE(f.piece->ActiveSelf()) << "round " << round;
    ASSERT_EQ(f.pieceLog->met.size(), static_cast<size_t>(round));
    EXPECT_EQ(f.pieceLog->met.back(), round % 2 ? "ZoneRight" : "ZoneLeft");
  }
  EXPECT_EQ(Physics2D::ContactCount(), 0u);  // hidden colliders hold no contacts
}

// --- bodies ----------------------------------------------------------------------------

TEST(PhysicsBodies, GravityImpulseAndTorqueRunOnGameTime) {
  Rigidbody2D *falling = nullptr, *pushed = nullptr;
  auto h = Boot("PhysicsBodies", [&](Scene& s) {
    falling = s.CreateNode("Falling")->AddComponent<Rigidbody2D>();
    Node* p = s.CreateNode("Pushed");
    p->localPosition = {1, 1, 0};
    pushed = p->AddComponent<Rigidbody2D>();
    pushed->gravityScale = 0;
    pushed->mass = 2;
  });
  pushed->AddImpulse({4, 0});
  pushed->AddTorque(3);
  const float spin = pushed->angularVelocity;
  EXPECT_GT(spin, 0);
  const double t0 = h->GameTime();
  h->Seconds(1.0);
  const float elapsed = static_cast<float>(h->GameTime() - t0);
  EXPECT_NEAR(falling->velocity.y, Physics2D::gravity.y * elapsed, 1e-3f);
  EXPECT_NEAR(falling->GetNode()->Position().y, 0.5f * Physics2D::gravity.y * elapsed * elapsed, 0.15f);
  EXPECT_NEAR(pushed->GetNode()->Position().x, 1 + 2 * elapsed, 1e-3f);
  EXPECT_NEAR(pushed->GetNode()->Position().y, 1, 1e-6f);
  EXPECT_NEAR(pushed->GetNode()->Euler().z, spin * elapsed, 0.01f);

  // Frozen game time (a rewarded video on screen) holds every body where it is.
  Time::timeScale = 0;
  const Vec3 at = falling->GetNode()->Position();
  h->Frames(30);
  Time::timeScale = 1;
  EXPECT_EQ(falling->GetNode()->Position(), at);
}
