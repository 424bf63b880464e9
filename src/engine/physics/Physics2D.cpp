// The physics world: the registry of active colliders and bodies, the shape tests behind
// point queries and ray casts, body integration and trigger contact tracking.
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// (lower, higher) address.
using Contact = std::pair<Collider2D*, Collider2D*>;

// Never destroyed: components may unregister from static destructors at exit.
struct World {
  std::vector<Collider2D*> colliders;  // registration order = query order for ties
  std::vector<Rigidbody2D*> bodies;
  // A handful at a time: a list searched in turn is less code in the web build than a tree.
  std::vector<Contact> contacts;
};
World& W() {
  static World* w = new World;
  return *w;
}

Contact Key(Collider2D* a, Collider2D* b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A collider's shape in world space.
struct WorldShape {
  Collider2D::Shape shape;
  Vec2 c;          // centre
  Vec2 u{1, 0};    // box axes
  Vec2 v{0, 1};
  float hx = 0, hy = 0;  // box half extents
  float r = 0;           // circle radius
};

WorldShape ShapeOf(const Collider2D& col) {
  WorldShape s;
  s.shape = col.shape;
  const Node* n = col.GetNode();
  if (!n) return s;
  // One walk up the chain gives the centre, the turn and the scale (queries run this for
  // every collider they test, so it stays cheap). Tilts about x or y are left to Node.
  Vec2 c = col.offset;
  float angle = 0, sx = 1, sy = 1;
  bool planar = true;
  for (const Node* k = n; k; k = k->Parent()) {
    if (k->localEuler.x != 0 || k->localEuler.y != 0) { planar = false; break; }
    c = {c.x * k->localScale.x, c.y * k->localScale.y};
    if (k->localEuler.z != 0) {
      const float a = k->localEuler.z * kDegToRad, ca = std::cos(a), sa = std::sin(a);
      c = {c.x * ca - c.y * sa, c.x * sa + c.y * ca};
      angle += k->localEuler.z;
    }
    c = c + Vec2{k->localPosition.x, k->localPosition.y};
    sx *= k->localScale.x;
    sy *= k->localScale.y;
  }
  if (!planar) {
    const Vec3 scale = n->LossyScale();
    sx = scale.x;
    sy = scale.y;
    angle = n->Euler().z;
    c = n->TransformPoint({col.offset.x, col.offset.y, 0}).xy();
  }
  s.c = c;
  if (angle != 0) {
    const float a = angle * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    s.u = {ca, sa};
    s.v = {-sa, ca};
  }
  if (col.shape == Collider2D::Shape::Box) {
    s.hx = std::fabs(col.size.x * sx) * 0.5f;
    s.hy = std::fabs(col.size.y * sy) * 0.5f;
  } else {
    s.r = std::fabs(col.radius * sx);
  }
  return s;
}

bool Contains(const WorldShape& s, Vec2 p) {
  const Vec2 d = p - s.c;
  if (s.shape == Collider2D::Shape::Circle) return Dot(d, d) <= s.r * s.r;
  return std::fabs(Dot(d, s.u)) <= s.hx && std::fabs(Dot(d, s.v)) <= s.hy;
}

float Entry(const WorldShape& s, Vec2 origin, Vec2 dir, float maxDistance) {
  if (s.shape == Collider2D::Shape::Circle) {
    const Vec2 o = origin - s.c;
    const float c = Dot(o, o) - s.r * s.r;
    if (c <= 0) return 0;
    const float b = Dot(o, dir);
    const float disc = b * b - c;
    if (disc < 0) return -1;
    const float t = -b - std::sqrt(disc);
    return (t < 0 || t > maxDistance) ? -1 : t;
  }
  const Vec2 rel = origin - s.c;
  const float o[2] = {Dot(rel, s.u), Dot(rel, s.v)};
  const float d[2] = {Dot(dir, s.u), Dot(dir, s.v)};
  const float h[2] = {s.hx, s.hy};
  float tmin = -INFINITY, tmax = INFINITY;
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(o[i]) > h[i]) return -1;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (tmax < 0) return -1;
  const float t = std::max(tmin, 0.0f);
  return t > maxDistance ? -1 : t;
}

bool BoxCircle(const WorldShape& box, const WorldShape& circle) {
  const Vec2 d = circle.c - box.c;
  const float lx = std::clamp(Dot(d, box.u), -box.hx, box.hx);
  const float ly = std::clamp(Dot(d, box.v), -box.hy, box.hy);
  const Vec2 nearest = box.c + box.u * lx + box.v * ly;
  const Vec2 gap = circle.c - nearest;
  return Dot(gap, gap) <= circle.r * circle.r;
}

// Separating axis test over the four box axes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  const Vec2 axes[4] = {a.u, a.v, b.u, b.v};
  const Vec2 d = b.c - a.c;
  for (const Vec2& ax : axes) {
    const float ra = a.hx * std::fabs(Dot(a.u, ax)) + a.hy * std::fabs(Dot(a.v, ax));
    const float rb = b.hx * std::fabs(Dot(b.u, ax)) + b.hy * std::fabs(Dot(b.v, ax));
    if (std::fabs(Dot(d, ax)) > ra + rb) return false;
  }
  return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using S = Collider2D::Shape;
  if (a.shape == S::Circle && b.shape == S::Circle) {
    const Vec2 d = a.c - b.c;
    const float r = a.r + b.r;
    return Dot(d, d) <= r * r;
  }
  if (a.shape == S::Box && b.shape == S::Box) return BoxBox(a, b);
  return a.shape == S::Box ? BoxCircle(a, b) : BoxCircle(b, a);
}

bool InMask(const Collider2D* c, std::uint32_t mask) { return (c->LayerBit() & mask) != 0; }

// Tells every enabled component of `node` that a contact with `other` began.
void SendTriggerEnter(Node* node, Collider2D* other) {
  if (!node) return;
  std::vector<Component*> targets;
  for (const auto& comp : node->Components())
    if (comp->Enabled()) targets.push_back(comp.get());
  for (Component* comp : targets) Guarded("trigger handler", [&] { comp->OnTriggerEnter(other); });
}

}  // namespace

// --- Collider2D ------------------------------------------------------------------------

Collider2D::~Collider2D() {
  if (registered_) Physics2D::Unregister(this);
}

bool Collider2D::ContainsPoint(Vec2 world) const { return Contains(ShapeOf(*this), world); }

float Collider2D::RayEntry(Vec2 origin, Vec2 dir, float maxDistance) const {
  const float len = dir.Length();
  if (len < 1e-9f) return ContainsPoint(origin) ? 0.0f : -1.0f;
  return Entry(ShapeOf(*this), origin, dir / len, maxDistance);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  return ShapesOverlap(ShapeOf(*this), ShapeOf(other));
}

std::uint32_t Collider2D::LayerBit() const {
  const Node* n = GetNode();
  if (!n || n->layer < 0 || n->layer > 31) return 0;
  return 1u << n->layer;
}

Vec2 Collider2D::WorldCenter() const { return ShapeOf(*this).c; }

Rigidbody2D* Collider2D::AttachedBody() const {
  for (Node* n = GetNode(); n; n = n->Parent())
    if (auto* b = n->GetComponent<Rigidbody2D>()) return b;
  return nullptr;
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

// --- Rigidbody2D -----------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
  if (registered_) Physics2D::Unregister(this);
}

void Rigidbody2D::OnEnable() { Physics2D::Register(this); }
void Rigidbody2D::OnDisable() { Physics2D::Unregister(this); }

// --- registry --------------------------------------------------------------------------

void Physics2D::Register(Collider2D* c) {
  if (!c || c->registered_) return;
  c->registered_ = true;
  W().colliders.push_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
  if (!c || !c->registered_) return;
  c->registered_ = false;
  World& w = W();
  w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
  // A collider that comes back (a pooled effect) must be able to begin a contact again.
  std::erase_if(w.contacts, [c](const Contact& k) { return k.first == c || k.second == c; });
}

void Physics2D::Register(Rigidbody2D* b) {
  if (!b || b->registered_) return;
  b->registered_ = true;
  W().bodies.push_back(b);
}

void Physics2D::Unregister(Rigidbody2D* b) {
  if (!b || !b->registered_) return;
  b->registered_ = false;
  auto& v = W().bodies;
  v.erase(std::remove(v.begin(), v.end(), b), v.end());
}

void Physics2D::Clear() {
  World& w = W();
  for (Collider2D* c : w.colliders) c->registered_ = false;
  for (Rigidbody2D* b : w.bodies) b->registered_ = false;
  w.colliders.clear();
  w.bodies.clear();
  w.contacts.clear();
}

size_t Physics2D::ColliderCount() { return W().colliders.size(); }
size_t Physics2D::BodyCount() { return W().bodies.size(); }
size_t Physics2D::ContactCount() { return W().contacts.size(); }

// --- queries ---------------------------------------------------------------------------

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  const float len = direction.Length();
  const bool pointQuery = len < 1e-9f;
  const Vec2 dir = pointQuery ? Vec2{} : direction / len;
  for (Collider2D* c : W().colliders) {
    if (!InMask(c, layerMask)) continue;
    const WorldShape s = ShapeOf(*c);
    if (pointQuery) {
      if (Contains(s, origin)) hits.push_back({c, 0, origin});
      continue;
    }
    const float t = Entry(s, origin, dir, distance);
    if (t < 0) continue;
    // Each hit goes in after those no farther: nearest first, ties in collider order. A ray
    // meets a handful of colliders, and a stable sort (or a vector insert) would cost the web
    // build kilobytes of code: the new hit steps back past the farther ones.
    hits.push_back({c, t, origin + dir * t});
    for (size_t i = hits.size() - 1; i > 0 && hits[i - 1].distance > t; --i) std::swap(hits[i - 1], hits[i]);
  }
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  const float len = direction.Length();
  if (len < 1e-9f) {
    Collider2D* c = OverlapPoint(origin, layerMask);
    return c ? RaycastHit2D{c, 0, origin} : RaycastHit2D{};
  }
  const Vec2 dir = direction / len;
  RaycastHit2D best;
  for (Collider2D* c : W().colliders) {
    if (!InMask(c, layerMask)) continue;
    const float t = Entry(ShapeOf(*c), origin, dir, distance);
    if (t >= 0 && (!best || t < best.distance)) best = {c, t, origin + dir * t};
  }
  return best;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  for (Collider2D* c : W().colliders)
    if (InMask(c, layerMask) && Contains(ShapeOf(*c), point)) return c;
  return nullptr;
}

// --- stepping --------------------------------------------------------------------------

void Physics2D::Step(float dt) {
  World& w = W();
  if (dt > 0) {
    for (Rigidbody2D* b : w.bodies) {
      Node* n = b->GetNode();
      if (!b->simulated || !n) continue;
      b->velocity = b->velocity + gravity * (b->gravityScale * dt);
      Vec3 p = n->Position();
      p.x += b->velocity.x * dt;
      p.y += b->velocity.y * dt;
      n->SetPosition(p);
      if (b->angularVelocity != 0) {
        Vec3 e = n->Euler();
        e.z += b->angularVelocity * dt;
        n->SetEuler(e);
      }
    }
  }
  if (w.bodies.empty()) {
    w.contacts.clear();
    return;
  }

  // Trigger contacts need a body on at least one side and a trigger on at least one side.
  const size_t count = w.colliders.size();
  std::vector<WorldShape> shapes(count);
  std::vector<Rigidbody2D*> body(count);
  std::vector<size_t> triggers, moving;
  for (size_t i = 0; i < count; ++i) {
    Collider2D* c = w.colliders[i];
    Rigidbody2D* b = c->AttachedBody();
    body[i] = (b && b->registered_) ? b : nullptr;
    if (body[i]) moving.push_back(i);
    if (c->isTrigger) triggers.push_back(i);
  }
  std::vector<std::uint8_t> shaped(count, 0);  // a byte each: no bit-vector code in the web build
  auto shapeAt = [&](size_t i) -> const WorldShape& {
    if (!shaped[i]) { shapes[i] = ShapeOf(*w.colliders[i]); shaped[i] = true; }
    return shapes[i];
  };

  std::vector<Contact> now, begins;
  std::vector<size_t> all;
  for (size_t i : moving) {
    Collider2D* a = w.colliders[i];
    const std::vector<size_t>* candidates = &triggers;
    if (a->isTrigger) {
      if (all.empty()) for (size_t k = 0; k < count; ++k) all.push_back(k);
      candidates = &all;
    }
    for (size_t j : *candidates) {
      if (j == i) continue;
      if (body[j] == body[i]) continue;  // parts of one body never meet
      if (body[j] && j < i) continue;  // two moving colliders: already seen from j
      Collider2D* b = w.colliders[j];
      if (!ShapesOverlap(shapeAt(i), shapeAt(j))) continue;
      const auto key = Key(a, b);
      if (std::find(now.begin(), now.end(), key) != now.end()) continue;
      now.push_back(key);
      if (std::find(w.contacts.begin(), w.contacts.end(), key) == w.contacts.end()) begins.emplace_back(a, b);
    }
  }
  w.contacts = std::move(now);

  auto live = [&w](const Collider2D* c) {
    return std::find(w.colliders.begin(), w.colliders.end(), c) != w.colliders.end();
  };
  for (auto& [a, b] : begins) {
    // An earlier handler may have switched either side off (a piece back in its pool) or
    // even removed it, so the registry is asked rather than the collider itself.
    if (!live(a) || !live(b)) continue;
    Node* na = a->GetNode();
    Node* nb = b->GetNode();
    SendTriggerEnter(na, b);
    if (Rigidbody2D* ba = a->AttachedBody(); ba && ba->GetNode() != na) SendTriggerEnter(ba->GetNode(), b);
    SendTriggerEnter(nb, a);
    if (Rigidbody2D* bb = b->AttachedBody(); bb && bb->GetNode() != nb) SendTriggerEnter(bb->GetNode(), a);
  }
}

}  // namespace engine
