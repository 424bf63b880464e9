// A platform with no GL and no disk, enough for the engine loop, and the GoogleTest fixture
// that boots the engine on it into an empty scene. Benchmarks use the platform alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

// Keeps the last saved bytes so a save and a later load see each other.
class MemoryStorage : public engine::Storage {
 public:
  std::optional<std::string> Load(std::string*) override { return bytes; }
  bool Save(const std::string& b, std::string*) override { bytes = b; return true; }
  std::string MoveAside() override { return {}; }
  std::string Describe() const override { return "memory"; }
  std::optional<std::string> bytes;
};

class NullPlatform : public engine::Platform {
 public:
  double NowSeconds() override { return 0; }
  engine::Storage& GetStorage() override { return storage; }
  bool OpenUrl(const std::string&) override { return true; }
  void Quit() override {}
  bool HasGl() const override { return false; }
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string&) override { return std::nullopt; }
  const char* Name() const override { return "null"; }
  MemoryStorage storage;
};

// The fixture exists only where GoogleTest was included first, so benchmarks can share the
// platform without pulling in the test framework.
#ifdef GTEST_TEST
class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(std::uint64_t seed = 1) : seed_(seed) {}
  // Rendering off, seeded, with the empty scene "Empty" loaded.
  void SetUp() override {
    engine::EngineConfig cfg;
    cfg.seed = seed_;
    cfg.render = false;
    ASSERT_TRUE(engine::Engine::Init(platform, cfg));
    engine::Scene::Register("Empty", [](engine::Scene&) {});
    engine::Scene::LoadNow("Empty");
  }
  void TearDown() override { engine::Engine::Shutdown(); }
  static void Frames(int n) { for (int i = 0; i < n; ++i) engine::Engine::Frame(1.0 / 60.0); }

  NullPlatform platform;

 private:
  std::uint64_t seed_;
};
#endif
