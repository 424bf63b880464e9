// One batched sprite renderer on OpenGL ES 2 / WebGL 1 for every target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Scene;

class Renderer {
 public:
  // Needs a current GL context. Loads the atlas and the font from assetsDir.
  bool Init(const std::string& assetsDir);
  void Shutdown();
  void Resize(int widthPixels, int heightPixels);
  // Collects visible sprites, labels and particles, sorts and draws them in batches.
  void Draw(Scene& scene);
  // Builds the vertex batches without touching GL (benchmarks, tests).
  void BuildBatches(Scene& scene);
  // Reads the last drawn frame as RGBA rows, top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool WritePng(const std::string& path);
  int DrawCalls() const { return drawCalls_; }
  int QuadCount() const { return quads_; }

 private:
  int drawCalls_ = 0;
  int quads_ = 0;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace engine
