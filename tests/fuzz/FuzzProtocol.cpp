// The runner's protocol in process: any line gets exactly one JSON answer with "ok", and the
// session goes on. Lines that would write files (screenshot), end the run (quit) or run long
// (more than a few seconds of frames) are left out so each input stays quick and harmless.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Automation.h"
#include "FuzzCheck.h"
#include "engine/platform/headless/Harness.h"

namespace {

bool Harmless(const std::string& line) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return true;
  auto op = j.find("op");
  if (op == j.end() || !op->is_string()) return true;
  const std::string name = *op;
  if (name == "screenshot" || name == "lifecycle") return false;
  for (const char* key : {"n", "seconds", "frames", "loadSeconds"}) {
    auto v = j.find(key);
    if (v != j.end() && v->is_number() && !(v->get<double>() <= 120)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One run for all inputs, never torn down: libFuzzer ends the process with exit().
  static engine::Harness* harness = nullptr;
  static AutomationSession* session = nullptr;
  QuietLog();
  if (!harness) {
    engine::Harness::Options o;
    o.settings["Tutorial"] = 1;
    harness = new engine::Harness(o);
    session = new AutomationSession(*harness);
  }
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line);) {
    if (!Harmless(line)) continue;
    const std::string answer = session->HandleLine(line);
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    FUZZ_CHECK(parsed.is_object() && parsed.contains("ok"), "an answer without \"ok\": " + answer);
    FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer of more than one line");
  }
  return 0;
}
