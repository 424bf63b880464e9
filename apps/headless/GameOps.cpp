// The game's automation ops for the headless runner: "state" and "cell".
#include <stdexcept>

#include "Automation.h"
#include "board/GameStateReport.h"

void RegisterServiceOps();  // ServiceOps.cpp

void RegisterGameOps() {
  RegisterServiceOps();
  RegisterAutomationOp("state", [](const nlohmann::json&) { return DescribeGameState(); });
  RegisterAutomationOp("cell", [](const nlohmann::json& request) {
    auto it = request.find("index");
    if (it == request.end() || !it->is_number_integer()) throw std::runtime_error("\"index\" must be an integer");
    nlohmann::json answer = DescribeCell(it->get<int>());
    if (answer.contains("error")) throw std::runtime_error(answer["error"].get<std::string>());
    return answer;
  });
}
