// The headless runner's JSON-lines automation protocol: one JSON object per line in, one
// answer per line out, spoken over the test harness. Game-specific ops plug in by name.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Harness;
}

// A game op answers its request; "ok":true is added when the answer does not say.
// Throwing (or answering a non-object) gives {"ok":false,"error":...}.
using AutomationOp = std::function<nlohmann::json(const nlohmann::json& request)>;
void RegisterAutomationOp(const std::string& op, AutomationOp);

// Defined by the game (apps/headless/GameOps.cpp): registers "state", "cell" and friends.
void RegisterGameOps();

// One protocol session over a running harness.
class AutomationSession {
 public:
  explicit AutomationSession(engine::Harness& harness);

  // Answers one request object; never throws.
  nlohmann::json Handle(const nlohmann::json& request);
  // Parses one line and answers it as one line (no newline). Blank lines answer nothing
  // and return an empty string.
  std::string HandleLine(const std::string& line);
  // True after {"op":"lifecycle","event":"quit"} (or when the game asked to quit).
  bool Finished() const;

 private:
  nlohmann::json Dispatch(const std::string& op, const nlohmann::json& request);
  engine::Harness& harness_;
};
