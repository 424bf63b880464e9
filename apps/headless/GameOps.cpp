// The game's automation ops for the headless runner: "state", "cell", "replay" and "progress".
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "Automation.h"
#include "board/GameController.h"
#include "board/ProgressFile.h"
#include "scene/GameStateReport.h"
#include "ui/ProgressTransfer.h"

namespace {
// The protocol speaks nlohmann-json; the game's own values cross over as text.
nlohmann::json ToProtocol(const engine::Json& v) { return nlohmann::json::parse(v.dump()); }
}  // namespace

void RegisterServiceOps();  // ServiceOps.cpp

void RegisterGameOps() {
  RegisterServiceOps();
  // The record of the game in play, else of the last finished one (null when neither).
  RegisterAutomationOp("replay", [](const nlohmann::json&) {
    auto* gc = GameController::Instance;
    std::string text = gc ? gc->CurrentRecord() : "";
    return nlohmann::json{{"replay", text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text)}};
  });
  // The whole progress as a file holds it; with "import", that text offered as the Import
  // button offers it (the confirmation shows; a refusal answers its reason).
  RegisterAutomationOp("progress", [](const nlohmann::json& request) {
    auto it = request.find("import");
    if (it == request.end()) return nlohmann::json{{"progress", ProgressFile::Write()}};
    if (!it->is_string()) throw std::runtime_error("\"import\" must be a string");
    const std::string refused = ProgressTransfer::Offer(it->get<std::string>());
    if (!refused.empty()) throw std::runtime_error(refused);
    return nlohmann::json::object();
  });
  RegisterAutomationOp("state", [](const nlohmann::json&) { return ToProtocol(DescribeGameState()); });
  RegisterAutomationOp("cell", [](const nlohmann::json& request) {
    auto it = request.find("index");
    if (it == request.end() || !it->is_number_integer()) throw std::runtime_error("\"index\" must be an integer");
    // Read wide, so 2^32 is refused as no cell instead of wrapping onto cell 0.
    long long wide = it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                         ? INT64_MAX
                         : it->get<std::int64_t>();
    if (wide < INT_MIN || wide > INT_MAX) throw std::runtime_error("no board cell " + it->dump());
    nlohmann::json answer = ToProtocol(DescribeCell(int(wide)));
    if (answer.contains("error")) throw std::runtime_error(answer["error"].get<std::string>());
    return answer;
  });
}
