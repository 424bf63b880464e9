// Modes (params.w): 0 an atlas sprite, 1 distance-field text, 2 a shape from its style row,
// 3 a shape read back from the shape page. Built twice: with SHAPES defined for the quads
// that draw a shape by the shader (mode 2 only) and for the shape page's fills, and without
// for every other quad: software rasterizers run every branch of a shader for every pixel,
// so the shape layers would cost each sprite and glyph as much as a shape. For the same
// reason modes 0, 1 and 3 read one page (the atlas and the font sit in its corner).
precision mediump float;
#ifdef SHAPES
uniform sampler2D uStyle;
#else
uniform sampler2D uPage;
#endif
varying vec2 vUv;
varying vec4 vColor;
varying vec4 vParams;
varying vec2 vLocal;
#ifdef SHAPES
varying vec4 vShape;  // style row (v), pixels per design pixel, inset and radius in pixels
varying vec4 vEdge;   // pixels to the left, bottom, right and top edges
varying vec4 vFill;
#endif

#ifdef SHAPES
vec4 St(float k) { return texture2D(uStyle, vec2((k + 0.5) / 32.0, vShape.x)); }
// A stored length (half design pixels) in screen pixels.
float Len(float b) { return b * 127.5 * vShape.y; }

vec4 Over(vec4 d, vec4 c, float cov) { float a = c.a * cov; return vec4(c.rgb * a, a) + d * (1.0 - a); }
vec4 Inside(vec4 d, vec4 c, float cov) { float a = c.a * cov; return vec4(d.rgb * (1.0 - a) + c.rgb * a * d.a, d.a); }
vec4 Screen(vec4 d, vec4 c, float cov) { float a = c.a * cov; return vec4(d.rgb + a * (c.rgb * d.a - d.rgb * c.rgb), d.a); }
vec4 Add(vec4 d, vec4 c, float cov) {
  float a = min(max(d.a, c.a * cov), 1.0);
  return vec4(min(min(d.rgb + c.rgb * c.a * cov, 1.0), a), a);
}

// Rounded box: edge distances e less insets i, corner radius r. Returns the signed distance
// (pixels, negative inside) and the outward normal n (y up).
float Box(vec4 e, vec4 i, float r, out vec2 n) {
  vec4 k = e - i;
  r = min(r, min(k.x + k.z, k.y + k.w) * 0.5);
  vec2 q = vec2(r - min(k.x, k.z), r - min(k.y, k.w));
  vec2 g = (q.x > 0.0 && q.y > 0.0) ? normalize(q) : (q.x > q.y ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
  n = g * vec2(k.x < k.z ? -1.0 : 1.0, k.y < k.w ? -1.0 : 1.0);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// A ribbon's tail seen from the nearer end: X in from that end, Y down from the top.
float Tail(float X, float Y, vec4 rb, float outer, float W, float H) {
  float inner = (0.56 - rb.x) * W, top = (rb.y + 0.1) * H, bottom = (rb.z + 0.1) * H;
  float box = max(max(outer - X, X - inner), max(top - Y, Y - bottom));
  float mid = (rb.y + rb.z) * 0.5 * H + 0.08 * H, deep = rb.w * 0.25 * W;
  float span = Y < mid ? mid - top : bottom - mid;
  float slope = deep / max(span, 1.0);
  float notch = (X - outer - deep * (1.0 - clamp(abs(Y - mid) / max(span, 1.0), 0.0, 1.0))) / sqrt(1.0 + slope * slope);
  return max(box, -notch);
}

// Symbols, centred at p = 0 with radius r (pixels): signed distances, negative inside.
float SBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float SPlus(vec2 p, float r) { return min(SBox(p, vec2(r, r * 0.26)), SBox(p, vec2(r * 0.26, r))); }
float STri(vec2 p, float r) {
  const float k = 1.7320508;
  p.y += r * 0.2;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}
float Symbol(float kind, vec2 p, float r) {
  if (kind < 1.5) return length(p) - r * 0.55;
  if (kind < 2.5) return STri(p, r * 0.92);
  if (kind < 3.5) return abs(length(p) - r * 0.62) - r * 0.2;
  if (kind < 4.5) return (abs(p.x) + abs(p.y) - r * 0.82) * 0.7071;
  if (kind < 5.5) return SPlus(vec2(p.x + p.y, p.y - p.x) * 0.7071, r * 0.92);
  if (kind < 6.5) return SPlus(p, r * 0.85);
  return min(SBox(p - vec2(0.0, r * 0.4), vec2(r * 0.85, r * 0.2)), SBox(p + vec2(0.0, r * 0.4), vec2(r * 0.85, r * 0.2)));
}

// Layer switches: bit p (1, 2, 4 ...) of a stored byte.
bool On(float flags, float p) { return mod(floor(flags / p), 2.0) > 0.5; }

vec4 Shape() {
  float fa = floor(vUv.x + 0.5), fb = floor(vUv.y + 0.5);  // layer switches, see the vertex shader
  vec4 e = vEdge;
  float W = e.x + e.z, H = e.y + e.w;
  vec4 col = vec4(0.0);
  vec4 ins = vec4(vShape.z);
  vec4 fill = clamp(vFill, 0.0, 1.0);
  float X = min(e.x, e.z), Y = e.w;
  if (On(fa, 1.0)) {
    vec4 rb = St(25.0);
    ins = vec4((0.5 - rb.x) * W, (1.0 - rb.z) * H, (0.5 - rb.x) * W, rb.y * H);
    if (On(fb, 4.0)) {
      float outer = vShape.z;
      float ds = Tail(X, Y - 2.0 * vShape.y, rb, outer, W, H);
      col = Over(col, vec4(0.0, 0.0, 0.0, 0.35), 1.0 - smoothstep(-3.0 * vShape.y, 3.0 * vShape.y, ds));
      float dt = Tail(X, Y, rb, outer, W, H);
      col = Over(col, mix(St(22.0), St(23.0), clamp((Y - rb.y * H) / ((rb.z - rb.y) * H), 0.0, 1.0)), clamp(0.5 - dt, 0.0, 1.0));
      float xe = (0.5 - rb.x) * W, yb = rb.z * H, fw = 0.06 * W, fh = 0.1 * H;
      float df = max(max(yb - Y, X - xe - fw), ((Y - yb) * fw - (X - xe) * fh) / sqrt(fw * fw + fh * fh));
      col = Over(col, St(24.0), clamp(0.5 - df, 0.0, 1.0));
    }
  }
  float r = vShape.w;
  vec2 n;
  bool shadow = On(fa, 2.0), inner = On(fa, 4.0), outline = On(fa, 64.0);
  vec4 sp = (shadow || inner || outline) ? St(4.0) : vec4(0.0);
  if (shadow) {
    float b = max(Len(sp.g), 0.5), dy = Len(sp.r);
    float ds = Box(e + vec4(0.0, dy, 0.0, -dy), ins, r, n);
    col = Over(col, St(3.0), 1.0 - smoothstep(-b, b, ds));
  }
  float d = Box(e, ins, r, n);
  vec4 gp = (On(fb, 2.0) || On(fa, 32.0)) ? St(11.0) : vec4(0.0);
  if (On(fb, 2.0)) { float t = Len(gp.b); d = abs(d + t * 0.5) - t * 0.5; }
  float ty = clamp((Y - ins.w) / max(H - ins.y - ins.w, 1.0), 0.0, 1.0);
  // A ribbon's band is not where the vertices put the gradient: read its ends instead.
  if (On(fa, 1.0)) fill = mix(St(1.0), St(2.0), ty);
  col = Over(col, fill, clamp(0.5 - d, 0.0, 1.0));

  if (inner && d < 0.0) {
    float t = 1.0 - clamp(-d / max(Len(sp.b), 0.5), 0.0, 1.0);
    col = Inside(col, St(5.0), t * t);
  }
  if (On(fa, 8.0)) {
    vec4 tp = St(15.0), tl = St(16.0);
    vec2 tn;
    float dt = Box(e, ins + vec4(Len(tp.r)), Len(tp.g), tn);
    vec2 p = vec2(vLocal.x - tl.x, 1.0 - vLocal.y - tl.y) * vec2(W, H);
    float reach = max(tl.z * 2.0 * (W - ins.x - ins.z) * 0.5, 1.0);
    col = Over(col, mix(St(12.0), St(13.0), clamp(length(p) / reach, 0.0, 1.0)), clamp(0.5 - dt, 0.0, 1.0) * tp.b);
    if (On(fb, 8.0)) col = Over(col, St(14.0), clamp(0.5 - (abs(dt) - Len(tp.a) * 0.5), 0.0, 1.0));
  }
  vec4 bp = (On(fa, 16.0) || On(fa, 32.0)) ? St(9.0) : vec4(0.0);
  if (On(fa, 16.0)) {
    float w = max(Len(bp.r), 0.5);
    float f = -dot(vec2(n.x, -n.y), vec2(bp.g, bp.b) * 2.0 - 1.0);
    float k = (d > 0.5 || d < -w) ? 0.0 : (1.0 - clamp(-d / w, 0.0, 1.0)) * clamp(0.5 - d, 0.0, 1.0);
    col = Inside(col, St(7.0), clamp(f, 0.0, 1.0) * k);
    col = Inside(col, St(8.0), clamp(-f, 0.0, 1.0) * k);
  }
  if (On(fa, 32.0)) {
    vec4 gc = St(10.0);
    float gt = clamp((ty - gp.x) / max(gp.y - gp.x, 0.001), 0.0, 1.0);
    col = Screen(col, vec4(gc.rgb, gc.a * (1.0 - gt)), clamp(0.5 - (d + Len(bp.a)), 0.0, 1.0));
  }
  if (outline) {
    float hw = Len(sp.a) * 0.5;
    col = Over(col, St(6.0), clamp(0.5 - (abs(d + hw) - hw), 0.0, 1.0));
  }
  if (On(fa, 128.0)) {
    vec4 kp = St(19.0), kg = St(18.0);
    float dk = length(vec2(vLocal.x - kp.x, 1.0 - vLocal.y - kp.y) * vec2(W, H)) - Len(kp.b);
    col = Over(col, St(17.0), clamp(0.5 - dk, 0.0, 1.0));
    float dg = dk + Len(kp.b) * 0.4;
    if (kg.a > 0.0 && dg > 0.0) {
      float t = 1.0 - clamp(dg / max(Len(kp.a), 0.5), 0.0, 1.0);
      col = Add(col, kg, t * t);
    }
  }
  if (On(fb, 1.0)) {
    vec4 wc = St(20.0), wp = St(21.0);
    float t = length(vec2(vLocal.x - wp.x, 1.0 - vLocal.y - wp.y) / max(wp.zw * 2.0, 0.001));
    col = Over(col, vec4(wc.rgb, wc.a * (1.0 - min(t, 1.0))), clamp((1.0 - t) * min(W, H), 0.0, 1.0));
  }
  if (On(fb, 16.0)) {
    vec4 sy = St(26.0);
    float ds = Symbol(floor(sy.r * 255.0 + 0.5), (vLocal - 0.5) * vec2(W, H), sy.g * 0.5 * min(W, H));
    col = Over(col, St(28.0), clamp(0.5 - (ds - Len(sy.b)), 0.0, 1.0));
    col = Over(col, St(27.0), clamp(0.5 - ds, 0.0, 1.0));
  }
  return col;
}
#endif

void main() {
#ifdef SHAPES
  vec4 t = Shape();
#else
  vec4 t = texture2D(uPage, vUv);
  if (vParams.w > 0.5 && vParams.w < 1.5) {
    // Distance-field text: coverage from the field around the edge value.
    gl_FragColor = vColor * smoothstep(vParams.x - vParams.y, vParams.x + vParams.y, t.a);
    return;
  }
#endif
  vec4 c = t * vColor;
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  c.rgb = mix(c.rgb, vec3(lum), vParams.x);
  if (vParams.y > 0.0) {
    // A diagonal band of light, bottom-left to top-right, centred by shineTime.
    float along = (vLocal.x + vLocal.y) * 0.5;
    float centre = vParams.z * 1.6 - 0.3;
    float band = 1.0 - smoothstep(0.0, 0.14, abs(along - centre));
    c.rgb += vec3(band * vParams.y * c.a);
  }
  gl_FragColor = c;
}
