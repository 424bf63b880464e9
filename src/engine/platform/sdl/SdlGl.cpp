// Opens an SDL window with an OpenGL ES 2 context (desktop and offscreen alike).
#include "engine/platform/sdl/SdlGl.h"

#include <SDL.h>

namespace engine {

// Brings up SDL video, a window and its context in that order. A failure at one of these writes
// its reason to error, if given, and returns an empty GlWindow, so callers need only test the
// result as a bool. CloseGlWindow undoes the last two and leaves SDL video running.
GlWindow OpenGlWindow(const char* title, int width, int height, unsigned windowFlags, std::string* error) {
  GlWindow gl;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return gl;
  }
  // The attributes must be set before SDL_CreateWindow, which picks the pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  gl.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | windowFlags);
  if (!gl.window) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    return gl;
  }
  gl.context = SDL_GL_CreateContext(gl.window);
  if (!gl.context) {
    if (error) *error = std::string("OpenGL ES 2 context: ") + SDL_GetError();
    SDL_DestroyWindow(gl.window);
    gl.window = nullptr;
    return gl;
  }
  SDL_GL_MakeCurrent(gl.window, static_cast<SDL_GLContext>(gl.context));
  return gl;
}

void CloseGlWindow(GlWindow& gl) {
  // The context goes before the window it was made for; emptying gl afterwards makes a second call
  // do nothing.
  if (gl.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl.context));
  if (gl.window) SDL_DestroyWindow(gl.window);
  gl = {};
}

}  // namespace engine
