// Opens an SDL window with an OpenGL ES 2 context; shared by the desktop window and the
// headless runner's offscreen surface (SDL's "offscreen" driver on Mesa).
#pragma once
#include <string>

struct SDL_Window;

namespace engine {

struct GlWindow {
  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  explicit operator bool() const { return window && context; }
};

// Initialises SDL video when needed, sets the ES 2.0 attributes and makes the context current.
// `windowFlags` are added to SDL_WINDOW_OPENGL. Returns an empty GlWindow and sets `error`.
GlWindow OpenGlWindow(const char* title, int width, int height, unsigned windowFlags, std::string* error);
void CloseGlWindow(GlWindow& gl);

}  // namespace engine
