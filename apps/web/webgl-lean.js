// Lean forms of GL calls the renderer makes, in place of the glue's general ones. The
// renderer reads back only single integers (the texture size limit, the framebuffer bound)
// and the compile and link results, and asks uniform locations by plain name (no arrays)
// right after linking, setting them only while their own program is in use. Locations here
// are indexes into one list of WebGL locations, not numbers per program.
mergeInto(LibraryManager.library, {
  // A number or a flag as is; a GL object (a framebuffer) as its id, none as 0.
  glGetIntegerv__deps: ['$GL'],
  glGetIntegerv: function(name, p) {
    var r = GLctx.getParameter(name);
    HEAP32[p >> 2] = r && typeof r == 'object' ? r.name | 0 : r;
  },

  // A status as 1 or 0, a log's length with its terminating zero as GL counts it; what WebGL
  // does not know (the longest uniform name and such) reads 0.
  $webglLeanParameter: function(object, name, p, get, log) {
    var r = name == 0x8B84 ? (GLctx[log](object) || '').length : GLctx[get](object, name);
    HEAP32[p >> 2] = name == 0x8B84 && r ? r + 1 : r;
  },
  glGetShaderiv__deps: ['$GL', '$webglLeanParameter'],
  glGetShaderiv: function(shader, name, p) {
    webglLeanParameter(GL.shaders[shader], name, p, 'getShaderParameter', 'getShaderInfoLog');
  },
  glGetProgramiv__deps: ['$GL', '$webglLeanParameter'],
  glGetProgramiv: function(program, name, p) {
    webglLeanParameter(GL.programs[program], name, p, 'getProgramParameter', 'getProgramInfoLog');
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
