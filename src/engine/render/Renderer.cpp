// The batched sprite renderer: scene walk, sorting, vertex building (no GL) and the GL side
// (shader, buffers, textures, draw calls, read-back). One shader serves sprites, SDF text
// and shapes. The atlas and the font sit in a corner of the shape page, so a sprite, a glyph
// and a kept shape all read one texture: a software rasterizer samples every texture a
// shader names for every pixel, whichever branch the pixel takes.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstddef>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Occlusion.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/Shaders.h"  // generated from render/shaders/
#include "engine/render/ShapeStyle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

constexpr int kMaxQuadsPerDraw = 16384;  // 16-bit indices

struct DrawItem {
  int layer, order;
  std::uint32_t seq;  // scene order
  int kind;           // 0 sprite, 1 text, 2 particles
  const Component* comp;
  float opacity;
};

std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(Clamp01(v) * 255.f)); }

}  // namespace

struct Renderer::Impl {
  std::vector<DrawItem> items;
  std::vector<RenderVertex> vertices;
  std::vector<RenderBatch> batches;
  std::vector<GlyphQuad> glyphs;
  std::uint32_t seq = 0;
  // The view used by the last build.
  float camX = 0, camY = 0, halfW = 1, halfH = 1;
  Color clear{0, 0, 0, 1};
  float pixelsPerUnit = 1;  // screen pixels per world unit

  // GL
  bool gl = false;
  GLuint programs[2] = {0, 0}, vbo = 0, ibo = 0;  // without, with the shape layers
  GLuint styleTex = 0, pageTex = 0;               // shape styles; the page: atlas, font and kept shapes
  GLuint cacheFbo = 0;
  // Where the atlas and the font sit on the page: offset and size in page texels.
  float atlasBox[4] = {0, 0, 1, 1}, fontBox[4] = {0, 0, 1, 1};
  bool cacheOn = true;
  bool setupChecked = false;  // the page's completeness and set-up errors, asked at the first draw
  ShapeCache cache;
  std::vector<RenderVertex> fill;
  bool occlusionOn = true;
  Occlusion occlusion;
  int styleRows = 1;
  GLint uView[2] = {-1, -1}, uPage[2] = {-1, -1}, uStyle[2] = {-1, -1};
  // Attributes sit at the same places in both programs.
  enum : GLint { aPos, aUvLocal, aColor, aParams, aShape, aGeom, aTop, aBottom };
  int viewW = 0, viewH = 0;
  bool drawn = false;
  // The last drawn frame, as built (before the shape page rewrote it), for SetSkipUnchanged.
  bool skipUnchanged = false;
  std::vector<RenderVertex> lastVertices;
  float lastView[9] = {};
  long framesDrawn = 0;

  void Collect(Node* node, float opacity);
  int StyleRows() const {
    if (gl) return styleRows;
    int rows = 1;
    while (rows < Atlas::ShapeCount()) rows *= 2;
    return rows;
  }
  void AddQuad(const Vec3 corners[4], float u0, float v0, float u1, float v1, const std::uint8_t col[4],
               const float params[4], const float shape[4] = nullptr, const std::uint8_t head[12] = nullptr);
  void EmitSprite(const SpriteRenderer& sr, float opacity);
  void EmitText(const TextLabel& tl, float opacity);
  void EmitParticles(const ParticleEmitter& pe, float opacity);
  bool MakePage();
  void ToPage();
  void BindTextures(bool pageToo);
  // A run of quads drawn by one program (0: sprites, text and kept shapes; 1: the shape layers).
  struct Run {
    int program;
    RenderBatch batch;
  };
  std::vector<Run> runs;
  void UseProgram(int program, float x, float y, float sx, float sy);
  void Upload(const std::vector<RenderVertex>& verts);
  void DrawRange(const RenderBatch& batch);
  void FillCache();
  void CheckSetup();
};

Renderer::Renderer() : impl_(new Impl) {}
Renderer::~Renderer() {
  Shutdown();
  delete impl_;
}

const std::vector<RenderVertex>& Renderer::Vertices() const { return impl_->vertices; }
const std::vector<RenderBatch>& Renderer::Batches() const { return impl_->batches; }

// --- building batches (no GL) -------------------------------------------------------------

void Renderer::Impl::Collect(Node* node, float opacity) {
  if (!node->ActiveSelf() || node->IsDestroyed()) return;
  opacity *= node->opacity;
  for (auto& c : node->Components()) {
    if (!c->Enabled()) continue;
    const Component* comp = c.get();
    if (auto* sr = comp->As<SpriteRenderer>()) {
      if (sr->sprite) items.push_back({sr->sortingLayer, sr->sortingOrder, seq++, 0, comp, opacity});
    } else if (auto* tl = comp->As<TextLabel>()) {
      if (!tl->text.empty()) items.push_back({tl->sortingLayer, tl->sortingOrder, seq++, 1, comp, opacity});
    } else if (auto* pe = comp->As<ParticleEmitter>()) {
      if (!pe->Particles().empty()) items.push_back({pe->sortingLayer, pe->sortingOrder, seq++, 2, comp, opacity});
    }
  }
  for (Node* child : node->Children()) Collect(child, opacity);
}

void Renderer::Impl::AddQuad(const Vec3 c[4], float u0, float v0, float u1, float v1, const std::uint8_t col[4],
                             const float params[4], const float shape[4], const std::uint8_t head[12]) {
  static const float kNoShape[4] = {0, 0, 0, 0};
  static const std::uint8_t kNoHead[12] = {};
  if (!shape) shape = kNoShape;
  if (!head) head = kNoHead;
  if (batches.empty() || batches.back().quadCount >= kMaxQuadsPerDraw) batches.push_back({int(vertices.size() / 4), 0});
  batches.back().quadCount++;
  // Corners: bottom-left, bottom-right, top-right, top-left; v0 is the texture's top row.
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
  const float lx[4] = {0, 1, 1, 0}, ly[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    RenderVertex v;
    v.x = c[i].x;
    v.y = c[i].y;
    v.u = us[i];
    v.v = vs[i];
    std::copy(col, col + 4, v.color);
    std::copy(params, params + 4, v.params);
    v.localX = lx[i];
    v.localY = ly[i];
    std::copy(shape, shape + 4, v.shape);
    std::copy_n(head, 12, v.shapeHead);
    vertices.push_back(v);
  }
}

namespace {

// The world frame of a drawable node: position, z turn, and the x/y axes with scale and
// the squash of a y spin (or x tilt) folded in.
struct Frame2D {
  Vec3 origin;
  float ax, ay, bx, by;  // world vectors of local +x and +y
  Vec3 Map(float x, float y) const { return {origin.x + ax * x + bx * y, origin.y + ay * x + by * y, 0}; }
};

Frame2D FrameOf(const Node& n) {
  Vec3 p = n.Position(), e = n.Euler(), s = n.LossyScale();
  float sx = s.x * std::cos(e.y * kDegToRad), sy = s.y * std::cos(e.x * kDegToRad);
  float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
  return {p, cz * sx, sz * sx, -sz * sy, cz * sy};
}

void PackColor(Color c, float opacity, std::uint8_t out[4]) {
  float a = Clamp01(c.a * opacity);
  out[0] = ToByte(c.r * a);
  out[1] = ToByte(c.g * a);
  out[2] = ToByte(c.b * a);
  out[3] = ToByte(a);
}

}  // namespace

void Renderer::Impl::EmitSprite(const SpriteRenderer& sr, float opacity) {
  const Sprite* sp = sr.sprite;
  Vec2 size = sr.DrawSize();
  Frame2D f = FrameOf(*sr.GetNode());
  float x0 = -sp->pivot.x * size.x, y0 = -sp->pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  Vec3 c[4] = {f.Map(x0, y0), f.Map(x1, y0), f.Map(x1, y1), f.Map(x0, y1)};
  std::uint8_t col[4];
  PackColor(sr.color, opacity, col);
  if (col[3] == 0) return;
  if (sp->shape >= 0 && sp->shapeW > 0 && sp->shapeH > 0) {
    // Lengths follow the drawn size: the quad's sides in screen pixels, and the smaller
    // stretch for the style's design pixels, so corners stay round on a stretched panel.
    const float params[4] = {Clamp01(sr.greyscale), std::max(0.f, sr.shine), sr.shineTime, float(kShapeMode)};
    float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) * pixelsPerUnit;
    float h = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y) * pixelsPerUnit;
    const float shape[4] = {(float(sp->shape) + 0.5f) / float(StyleRows()), w, h,
                            std::min(w / sp->shapeW, h / sp->shapeH)};
    AddQuad(c, 0, 0, 0, 0, col, params, shape, sp->shapeHead);
    return;
  }
  const float params[4] = {Clamp01(sr.greyscale), std::max(0.f, sr.shine), sr.shineTime, float(kAtlasMode)};
  float u0 = sp->u0, u1 = sp->u1;
  if (sr.flipX) std::swap(u0, u1);
  AddQuad(c, u0, sp->v0, u1, sp->v1, col, params);
}

void Renderer::Impl::EmitText(const TextLabel& tl, float opacity) {
  const Font* font = tl.font ? tl.font : Font::Default();
  const float fontSize = tl.DrawnFontSize();
  if (!font || fontSize <= 0) return;
  glyphs.clear();
  font->Layout(tl.text, fontSize, tl.lineSpacing, tl.align, glyphs);
  if (glyphs.empty()) return;
  Frame2D f = FrameOf(*tl.GetNode());
  // Edge softness of about one screen pixel, whatever the size the text is drawn at.
  float scale = std::max(std::fabs(f.by), 1e-4f);
  float screenPxPerBakedPx = fontSize / font->LineHeight() * scale * pixelsPerUnit;
  float soft = std::clamp(0.5f * font->FieldPerPixel() / std::max(screenPxPerBakedPx, 1e-4f), 0.004f, 0.25f);
  auto emit = [&](Color color, float edge) {
    std::uint8_t col[4];
    PackColor(color, opacity, col);
    if (col[3] == 0) return;
    const float params[4] = {edge, soft, 0, float(kTextMode)};
    for (const GlyphQuad& g : glyphs) {
      Vec3 c[4] = {f.Map(g.x0, g.y0), f.Map(g.x1, g.y0), f.Map(g.x1, g.y1), f.Map(g.x0, g.y1)};
      AddQuad(c, g.u0, g.v0, g.u1, g.v1, col, params);
    }
  };
  if (tl.outline > 0 && tl.outlineColor.a > 0) {
    float bakedPx = tl.outline * fontSize / (fontSize / font->LineHeight());
    emit(tl.outlineColor, std::max(0.5f - bakedPx * font->FieldPerPixel(), 0.02f));
  }
  emit(tl.color, 0.5f);
}

void Renderer::Impl::EmitParticles(const ParticleEmitter& pe, float opacity) {
  const Sprite* sp = Atlas::Get(pe.spriteName);
  if (!sp) return;
  const Node& n = *pe.GetNode();
  Vec3 base = pe.worldSpace ? Vec3{} : n.Position();
  const float params[4] = {0, 0, 0, 0};
  const auto& ps = pe.Particles();
  for (size_t i = 0; i < ps.size(); ++i) {
    const Particle& p = ps[i];
    std::uint8_t col[4];
    PackColor(pe.ColorOf(p, i), opacity, col);
    if (col[3] == 0 || p.size <= 0) continue;
    float h = p.size * 0.5f;
    float cz = std::cos(p.rotation * kDegToRad) * h, sz = std::sin(p.rotation * kDegToRad) * h;
    Vec3 o{base.x + p.position.x, base.y + p.position.y, 0};
    Vec3 c[4] = {{o.x - cz + sz, o.y - sz - cz, 0},
                 {o.x + cz + sz, o.y + sz - cz, 0},
                 {o.x + cz - sz, o.y + sz + cz, 0},
                 {o.x - cz - sz, o.y - sz + cz, 0}};
    AddQuad(c, sp->u0, sp->v0, sp->u1, sp->v1, col, params);
  }
}

void Renderer::BuildBatches(Scene& scene) {
  Impl& m = *impl_;
  m.items.clear();
  m.vertices.clear();
  m.batches.clear();
  m.seq = 0;

  Camera* cam = Camera::Main();
  Vec2 screen = Camera::ScreenSize();
  if (cam) {
    Vec3 c = cam->Center();
    m.camX = c.x;
    m.camY = c.y;
    m.halfH = std::max(cam->orthographicSize, 1e-4f);
    m.clear = cam->background;
  } else {
    m.camX = m.camY = 0;
    m.halfH = 6.4f;
    m.clear = {0, 0, 0, 1};
  }
  m.halfW = m.halfH * screen.x / screen.y;
  m.pixelsPerUnit = screen.y / (2 * m.halfH);

  for (Node* top : scene.TopLevel()) m.Collect(top, 1.f);
  // Mostly in order already (scene order within a layer): an insertion sort takes about one
  // pass, and is less code in the web build than a general sort.
  const auto before = [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  };
  for (size_t i = 1; i < m.items.size(); ++i) {
    const DrawItem it = m.items[i];
    size_t j = i;
    for (; j > 0 && before(it, m.items[j - 1]); --j) m.items[j] = m.items[j - 1];
    m.items[j] = it;
  }
  for (const DrawItem& it : m.items) {
    switch (it.kind) {
      case 0: m.EmitSprite(*static_cast<const SpriteRenderer*>(it.comp), it.opacity); break;
      case 1: m.EmitText(*static_cast<const TextLabel*>(it.comp), it.opacity); break;
      case 2: m.EmitParticles(*static_cast<const ParticleEmitter*>(it.comp), it.opacity); break;
    }
  }
  quads_ = int(m.vertices.size() / 4);
  drawCalls_ = int(m.batches.size());
}

// --- GL ---------------------------------------------------------------------------------

namespace {

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// A question to GL waits for all the work sent before it: each status is asked once all four
// shaders and both programs are on their way, so the start waits for them once.
bool Compiled(GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader does not compile: ") + log);
  }
  return ok != 0;
}

GLuint MakeTexture(int w, int h, GLenum format, const std::uint8_t* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Both programs, without and with the shape layers, from one vertex shader. False (and no
// program left) when a shader does not compile or a program does not link.
bool LinkPrograms(GLuint programs[2]) {
  const std::string vertShapes = std::string("#define SHAPES 1\n") + kShader_Quad_vert;
  const std::string fragShapes = std::string("#define SHAPES 1\n") + kShader_Quad_frag;
  const GLuint vs[2] = {Compile(GL_VERTEX_SHADER, kShader_Quad_vert),
                        Compile(GL_VERTEX_SHADER, vertShapes.c_str())};
  const GLuint fs[2] = {Compile(GL_FRAGMENT_SHADER, kShader_Quad_frag),
                        Compile(GL_FRAGMENT_SHADER, fragShapes.c_str())};
  const char* names[] = {"aPos", "aUvLocal", "aColor", "aParams", "aShape", "aGeom", "aTop", "aBottom"};
  for (int p = 0; p < 2; ++p) {
    programs[p] = glCreateProgram();
    glAttachShader(programs[p], vs[p]);
    glAttachShader(programs[p], fs[p]);
    for (GLuint i = 0; i < 8; ++i) glBindAttribLocation(programs[p], i, names[i]);
    glLinkProgram(programs[p]);
  }
  bool ok = Compiled(vs[0]) && Compiled(vs[1]) && Compiled(fs[0]) && Compiled(fs[1]);
  for (int p = 0; p < 2 && ok; ++p) {
    GLint linked = 0;
    glGetProgramiv(programs[p], GL_LINK_STATUS, &linked);
    if (!linked) Log::Error("Renderer: shader program does not link");
    ok = linked != 0;
  }
  glDeleteShader(vs[0]);
  glDeleteShader(vs[1]);
  glDeleteShader(fs[0]);
  glDeleteShader(fs[1]);
  if (!ok) {
    for (int p = 0; p < 2; ++p) glDeleteProgram(programs[p]);
    programs[0] = programs[1] = 0;
  }
  return ok;
}

}  // namespace

bool Renderer::Init(const std::string& assetsDir) {
  Impl& m = *impl_;
  if (m.gl) Shutdown();
  if (!Atlas::IsLoaded()) Atlas::Load(assetsDir);
  if (!Font::Default()) Font::Load(assetsDir);

  if (!LinkPrograms(m.programs)) return false;
  for (int p = 0; p < 2; ++p) {
    m.uView[p] = glGetUniformLocation(m.programs[p], "uView");
    m.uPage[p] = glGetUniformLocation(m.programs[p], "uPage");
    m.uStyle[p] = glGetUniformLocation(m.programs[p], "uStyle");
  }

  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  std::vector<std::uint16_t> idx(size_t(kMaxQuadsPerDraw) * 6);
  for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
    auto b = std::uint16_t(q * 4);
    std::uint16_t* i = &idx[size_t(q) * 6];
    i[0] = b; i[1] = std::uint16_t(b + 1); i[2] = std::uint16_t(b + 2);
    i[3] = b; i[4] = std::uint16_t(b + 2); i[5] = std::uint16_t(b + 3);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint16_t)), idx.data(), GL_STATIC_DRAW);

  // Style rows are read texel by texel: nearest, never filtered between parameters.
  // A power-of-two height keeps the texture on every rasterizer's fast path.
  m.styleRows = 1;
  while (m.styleRows < Atlas::ShapeCount()) m.styleRows *= 2;
  std::vector<std::uint8_t> styles = Atlas::ShapeTexels();
  styles.resize(size_t(m.styleRows) * kShapeTexels * 4, 0);
  m.styleTex = MakeTexture(kShapeTexels, m.styleRows, GL_RGBA, styles.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (!m.MakePage()) {
    Log::Error("Renderer: the atlas and the font do not fit this GPU's largest texture");
    glDeleteTextures(1, &m.styleTex);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    for (GLuint& p : m.programs) glDeleteProgram(p), p = 0;
    m.styleTex = m.vbo = m.ibo = 0;
    return false;
  }

  m.gl = true;
  m.setupChecked = false;
  return true;
}

void Renderer::Shutdown() {
  Impl& m = *impl_;
  if (!m.gl) return;
  const GLuint textures[2] = {m.styleTex, m.pageTex};
  glDeleteTextures(2, textures);
  if (m.cacheFbo) glDeleteFramebuffers(1, &m.cacheFbo);
  m.cacheFbo = 0;
  m.cache.Reset();
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  for (GLuint& p : m.programs) glDeleteProgram(p), p = 0;
  m.styleTex = m.pageTex = 0;
  m.vbo = m.ibo = 0;
  m.gl = false;
  m.drawn = false;
}

void Renderer::Resize(int widthPixels, int heightPixels) {
  impl_->viewW = widthPixels;
  impl_->viewH = heightPixels;
}

void Renderer::Draw(Scene& scene) {
  BuildBatches(scene);
  Impl& m = *impl_;
  if (!m.gl) return;
  m.CheckSetup();
  Vec2 screen = Camera::ScreenSize();
  int w = m.viewW > 0 ? m.viewW : int(screen.x), h = m.viewH > 0 ? m.viewH : int(screen.y);
  if (m.skipUnchanged) {
    // The screen already shows this frame: a redraw would only cost the GPU and the page.
    const float view[9] = {float(w), float(h), m.camX, m.camY, m.halfH, m.clear.r, m.clear.g, m.clear.b, m.clear.a};
    const bool same = m.drawn && std::memcmp(view, m.lastView, sizeof view) == 0 &&
                      m.vertices.size() == m.lastVertices.size() &&
                      (m.vertices.empty() ||
                       std::memcmp(m.vertices.data(), m.lastVertices.data(), m.vertices.size() * sizeof(RenderVertex)) == 0);
    if (same) return;
    std::memcpy(m.lastView, view, sizeof view);
    m.lastVertices = m.vertices;
  }
  ++m.framesDrawn;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // New page entries first: the frame's own target is then drawn in one go.
  if (m.cacheFbo && m.cacheOn) {
    m.fill.clear();
    m.cache.Plan(m.vertices, m.fill);
    m.FillCache();
  }
  m.ToPage();
  if (m.occlusionOn) {
    const float view[4] = {m.camX - m.halfW, m.camY - m.halfH, m.camX + m.halfW, m.camY + m.halfH};
    m.occlusion.Cull(m.vertices, view, m.pixelsPerUnit, float(m.cache.Size()));
  }
  glViewport(0, 0, w, h);
  glClearColor(m.clear.r * m.clear.a, m.clear.g * m.clear.a, m.clear.b * m.clear.a, m.clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  m.drawn = true;
  if (m.vertices.empty()) return;

  // Runs of quads by program: a shape left to the shader costs its own quads the shape
  // layers, not the whole frame's sprites and glyphs.
  m.runs.clear();
  for (int q = 0, n = int(m.vertices.size() / 4); q < n; ++q) {
    const int program = m.vertices[size_t(q) * 4].params[3] == float(kShapeMode) ? 1 : 0;
    if (m.runs.empty() || m.runs.back().program != program ||
        m.runs.back().batch.quadCount >= kMaxQuadsPerDraw)
      m.runs.push_back({program, {q, 0}});
    m.runs.back().batch.quadCount++;
  }
  drawCalls_ = int(m.runs.size());
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m.BindTextures(true);
  m.Upload(m.vertices);
  int current = -1;
  for (const Impl::Run& r : m.runs) {
    if (r.program != current) {
      current = r.program;
      m.UseProgram(current, m.camX, m.camY, 1.f / m.halfW, 1.f / m.halfH);
    }
    m.DrawRange(r.batch);
  }
}

void Renderer::SetShapeCache(bool on) {
  impl_->cacheOn = on;
  impl_->cache.Reset();
  impl_->lastVertices.clear();
  impl_->drawn = false;
}

void Renderer::SetOcclusion(bool on) { impl_->occlusionOn = on; }

double Renderer::HiddenPixels() const {
  return impl_->occlusionOn ? impl_->occlusion.HiddenPixels(impl_->vertices) : 0;
}

void Renderer::SetSkipUnchanged(bool on) {
  impl_->skipUnchanged = on;
  impl_->drawn = impl_->drawn && on;
}

long Renderer::FramesDrawn() const { return impl_->framesDrawn; }

int Renderer::ShapePageEntries() const { return impl_->cache.Entries(); }

void Renderer::Impl::UseProgram(int p, float x, float y, float sx, float sy) {
  glUseProgram(programs[p]);
  glUniform4f(uView[p], x, y, sx, sy);
  if (uPage[p] >= 0) glUniform1i(uPage[p], 0);
  if (uStyle[p] >= 0) glUniform1i(uStyle[p], 1);
}

// Unit 0 the page, unit 1 the shape styles; the page stays unbound while it is the target.
void Renderer::Impl::BindTextures(bool pageToo) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, styleTex);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, pageToo ? pageTex : 0);
}

// Sprites and glyphs read the page's corner: their texture coordinates, made for the atlas
// and the font on their own, are moved there (after the frame was compared and planned).
void Renderer::Impl::ToPage() {
  for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
    const float mode = vertices[q].params[3];
    const float* box = mode == float(kAtlasMode) ? atlasBox : mode == float(kTextMode) ? fontBox : nullptr;
    if (!box) continue;
    for (size_t i = q; i < q + 4; ++i) {
      vertices[i].u = box[0] + vertices[i].u * box[2];
      vertices[i].v = box[1] + vertices[i].v * box[3];
    }
  }
}

void Renderer::Impl::Upload(const std::vector<RenderVertex>& verts) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(RenderVertex)), verts.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

void Renderer::Impl::DrawRange(const RenderBatch& b) {
  const GLsizei stride = sizeof(RenderVertex);
  auto attrib = [&](GLint loc, int n, GLenum type, GLboolean norm, size_t offset) {
    glEnableVertexAttribArray(GLuint(loc));
    glVertexAttribPointer(GLuint(loc), n, type, norm, stride, reinterpret_cast<const void*>(offset));
  };
  // Each draw restarts the index buffer's quad 0 at the batch's first vertex.
  const size_t first = size_t(b.firstQuad) * 4 * sizeof(RenderVertex);
  attrib(aPos, 2, GL_FLOAT, GL_FALSE, first + offsetof(RenderVertex, x));
  attrib(aUvLocal, 4, GL_FLOAT, GL_FALSE, first + offsetof(RenderVertex, u));
  attrib(aColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, first + offsetof(RenderVertex, color));
  attrib(aParams, 4, GL_FLOAT, GL_FALSE, first + offsetof(RenderVertex, params));
  attrib(aShape, 4, GL_FLOAT, GL_FALSE, first + offsetof(RenderVertex, shape));
  attrib(aGeom, 4, GL_UNSIGNED_BYTE, GL_FALSE, first + offsetof(RenderVertex, shapeHead));
  attrib(aTop, 4, GL_UNSIGNED_BYTE, GL_TRUE, first + offsetof(RenderVertex, shapeHead) + 4);
  attrib(aBottom, 4, GL_UNSIGNED_BYTE, GL_TRUE, first + offsetof(RenderVertex, shapeHead) + 8);
  glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
}

// --- the shape page ---------------------------------------------------------------------

namespace {

// `w` x `h` pixels (`channels` 4, or 1 taken as alpha) to the page with their edge repeated
// one texel out on every side, as clamping to the edge would read it: the content at (x, y).
void PutOnPage(int x, int y, int w, int h, int channels, const std::uint8_t* px) {
  // The content in one upload (an alpha page widened to RGBA first), then the four edges.
  std::vector<std::uint8_t> wide;
  const std::uint8_t* src = px;
  if (channels != 4) {
    wide.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) std::memset(&wide[i * 4], px[i], 4);
    src = wide.data();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, src);
  const auto at = [&](int sx, int sy) { return src + (size_t(sy) * size_t(w) + size_t(sx)) * 4; };
  std::vector<std::uint8_t> edge(size_t(std::max(w, h) + 2) * 4);
  for (const int row : {0, h - 1}) {  // below and above, with the corners
    std::memcpy(&edge[0], at(0, row), 4);
    std::memcpy(&edge[4], at(0, row), size_t(w) * 4);
    std::memcpy(&edge[size_t(w + 1) * 4], at(w - 1, row), 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x - 1, row == 0 ? y - 1 : y + h, w + 2, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    edge.data());
  }
  for (const int col : {0, w - 1}) {  // left and right
    for (int sy = 0; sy < h; ++sy) std::memcpy(&edge[size_t(sy) * 4], at(col, sy), 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, col == 0 ? x - 1 : x + w, y, 1, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    edge.data());
  }
}

}  // namespace

// The page: the atlas and the font in its bottom-left corner, kept shapes in the rest.
bool Renderer::Impl::MakePage() {
  static const std::uint8_t white[4] = {255, 255, 255, 255};
  const bool atlas = Atlas::IsLoaded() && Atlas::PageWidth() > 0 && Atlas::PageHeight() > 0;
  const int aw = atlas ? Atlas::PageWidth() : 1, ah = atlas ? Atlas::PageHeight() : 1;
  const Font* font = Font::Default();
  const bool glyphs = font && font->PageWidth() > 0 && font->PageHeight() > 0;
  const int fw = glyphs ? font->PageWidth() : 1, fh = glyphs ? font->PageHeight() : 1;
  // Each with its repeated edge; the font to the atlas's right.
  const int cornerW = aw + fw + 4, cornerH = std::max(ah, fh) + 2;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const int size = std::min(2048, int(maxSize));
  if (cornerW > size || cornerH > size / 2) return false;
  pageTex = MakeTexture(size, size, GL_RGBA, nullptr);
  PutOnPage(1, 1, aw, ah, 4, atlas ? Atlas::PagePixels().data() : white);
  PutOnPage(aw + 3, 1, fw, fh, 1, glyphs ? font->PagePixels().data() : white);
  const float inv = 1.f / float(size);
  const float a[4] = {inv, inv, float(aw) * inv, float(ah) * inv};
  const float f[4] = {float(aw + 3) * inv, inv, float(fw) * inv, float(fh) * inv};
  std::copy_n(a, 4, atlasBox);
  std::copy_n(f, 4, fontBox);
  cache = ShapeCache(size, size / 2, cornerW, cornerH);
  if (size < 512) {
    Log::Warning("Renderer: no shape page (too small a texture size): shapes drawn every frame");
    return true;
  }
  GLint prev = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  glGenFramebuffers(1, &cacheFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pageTex, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
  return true;
}

// Questions to GL wait for all the work sent before them: asked at set-up, they made the
// start wait for the page's allocation and every upload. By the first draw (after the scene
// is built) that work is done.
void Renderer::Impl::CheckSetup() {
  if (setupChecked) return;
  setupChecked = true;
  if (cacheFbo) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    if (!ok) {
      glDeleteFramebuffers(1, &cacheFbo);
      cacheFbo = 0;
      Log::Warning("Renderer: no shape page (framebuffer incomplete): shapes drawn every frame");
    }
  }
  if (GLenum err = glGetError(); err != GL_NO_ERROR)
    Log::Warning("Renderer: GL error " + std::to_string(err) + " during set-up");
}

// Draws this frame's new page entries: the shader's own output, written as it is.
void Renderer::Impl::FillCache() {
  const bool clearPage = cache.TakeClear();
  if (fill.empty() && !clearPage) return;
  GLint prev = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo);
  const int size = cache.Size();
  glViewport(0, 0, size, size);
  if (clearPage) {
    // All but the corner that holds the atlas and the font.
    const int cw = cache.CornerWidth(), ch = cache.CornerHeight();
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, ch, size, size - ch);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(cw, 0, size - cw, ch);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  if (!fill.empty()) {
    glDisable(GL_BLEND);
    const float half = float(size) * 0.5f;
    UseProgram(1, half, half, 1.f / half, 1.f / half);
    BindTextures(false);
    Upload(fill);
    for (int q = 0, n = int(fill.size() / 4); q < n; q += kMaxQuadsPerDraw)
      DrawRange({q, std::min(kMaxQuadsPerDraw, n - q)});
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.gl || !m.drawn) {
    Log::Error("Renderer: nothing drawn to read back");
    return false;
  }
  Vec2 screen = Camera::ScreenSize();
  width = m.viewW > 0 ? m.viewW : int(screen.x);
  height = m.viewH > 0 ? m.viewH : int(screen.y);
  std::vector<std::uint8_t> raw(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows start at the bottom; images start at the top.
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&raw[size_t(height - 1 - y) * row], row, &rgba[size_t(y) * row]);
  return glGetError() == GL_NO_ERROR;
}

bool Renderer::WritePng(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  // The frame is opaque on screen; keep the file opaque too.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (!image::WritePng(path, w, h, rgba)) {
    Log::Error("Renderer: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
