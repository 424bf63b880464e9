// Lean forms of GL calls the renderer makes, in place of the glue's general ones (about 1 KB
// gzip of the first visit). The renderer reads back only single integers (the texture size
// limit, the framebuffer bound), and asks uniform locations by plain name (no arrays) right
// after linking, setting them only while their own program is in use. Locations here are
// indexes into one list of WebGL locations, not numbers per program.
mergeInto(LibraryManager.library, {
  // A number or a flag as is; a GL object (a framebuffer) as its id, none as 0.
  glGetIntegerv__deps: ['$GL'],
  glGetIntegerv: function(name, p) {
    var r = GLctx.getParameter(name);
    HEAP32[p >> 2] = r && typeof r == 'object' ? r.name | 0 : r;
  },

  $webglLeanUniforms: [],
  glGetUniformLocation__deps: ['$GL', '$webglLeanUniforms'],
  glGetUniformLocation: function(program, name) {
    var p = GL.programs[program];
    var loc = p && GLctx.getUniformLocation(p, UTF8ToString(name));
    return loc ? webglLeanUniforms.push(loc) - 1 : -1;
  },
  // An unknown location (-1) reaches WebGL as null, which it ignores, as GL does.
  glUniform1i__deps: ['$GL', '$webglLeanUniforms'],
  glUniform1i: function(loc, v) {
    GLctx.uniform1i(webglLeanUniforms[loc], v);
  },
  glUniform4f__deps: ['$GL', '$webglLeanUniforms'],
  glUniform4f: function(loc, x, y, z, w) {
    GLctx.uniform4f(webglLeanUniforms[loc], x, y, z, w);
  },
});
