// The one vertex shader: sprites, text, particles and shapes are all quads. Built twice, as
// the fragment shader is: without SHAPES it hands on only what a page read needs (a software
// rasterizer interpolates every varying for every pixel).
attribute vec2 aPos;
attribute vec4 aUvLocal;  // page coordinates, then 0..1 across the quad
attribute vec4 aColor;
attribute vec4 aParams;
attribute vec4 aShape;
attribute vec4 aGeom;     // shapes: inset, radius (bytes of half design pixels), layer switches
attribute vec4 aTop;
attribute vec4 aBottom;
uniform vec4 uView;  // camera centre, 1 / half extents
varying vec2 vUv;
varying vec4 vColor;
varying vec4 vParams;
varying vec2 vLocal;
#ifdef SHAPES
varying vec4 vShape;  // style row, pixels per design pixel, inset and radius in pixels
varying vec4 vEdge;
varying vec4 vFill;   // the body's gradient, carried linearly across the quad
#endif
void main() {
  vLocal = aUvLocal.zw;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4((aPos - uView.xy) * uView.zw, 0.0, 1.0);
#ifdef SHAPES
  // A shape reads no page: its layer switches ride in the page coordinates' place, which
  // keeps the varyings within the eight rows every GLES2 / WebGL1 device has.
  vUv = aGeom.zw;
  float w = aShape.y, h = aShape.z, s = aShape.w;
  vShape = vec4(aShape.x, s, aGeom.x * 0.5 * s, aGeom.y > 254.5 ? 1e4 : aGeom.y * 0.5 * s);
  // Distances to the quad's edges in screen pixels: small near the edges whatever the
  // quad's size, so edges stay exact at mediump precision.
  vEdge = vec4(vLocal.x * w, vLocal.y * h, (1.0 - vLocal.x) * w, (1.0 - vLocal.y) * h);
  // The gradient runs over the body (inside the inset), so the corners carry it extended.
  float inset = vShape.z;
  vFill = mix(aTop, aBottom, (vEdge.w - inset) / max(h - 2.0 * inset, 1.0));
#else
  vUv = aUvLocal.xy;
#endif
}
