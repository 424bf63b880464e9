// The automation protocol: generic ops over the harness, game ops from the registry.
#include "Automation.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"

using nlohmann::json;

namespace {

// Held in a function-local static, so the table exists at the first registration, whatever order
// files are initialised in. Dispatch searches it after its own ops, so a registered op named
// "wait" would not be reached.
std::map<std::string, AutomationOp>& Ops() {
  static std::map<std::string, AutomationOp> ops;
  return ops;
}

// One command advances at most 10 minutes of game time, so every command answers.
constexpr double kMostSeconds = 600;
// Ten minutes at 60 frames a second, 36000 frames: the ceiling for both "frames" and the length of
// a "drag".
constexpr int kMostFrames = 600 * 60;

// A malformed request: becomes {"ok":false,"error":...}.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts integers and floats alike. The request must already be a JSON object, which Handle
// checks before it dispatches.
double Number(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_number()) throw BadRequest(std::string("\"") + key + "\" must be a number");
  return it->get<double>();
}

// A whole number within [lo, hi]; anything else is refused rather than wrapped.
int WholeNumber(const json& request, const char* key, long long lo, long long hi) {
  double n = Number(request, key);
  // Written as a negated "all of these hold", so a NaN, which fails the comparisons, is refused
  // too. 3.0 passes as 3 and 2.5 does not. Callers must keep lo and hi within int, or the cast
  // below could not hold the result.
  if (!(n == std::floor(n) && n >= double(lo) && n <= double(hi)))
    throw BadRequest(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
  return int(n);
}

// A coordinate a float can hold.
float Coordinate(const json& request, const char* key) {
  double v = Number(request, key);
  // Checked while still a double: 1e39 is a valid double but lies past the largest float, about
  // 3.4e38, and converting it would be undefined behaviour.
  if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
    throw BadRequest(std::string("\"") + key + "\" is out of range");
  return float(v);
}

std::string String(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_string()) throw BadRequest(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

// Takes exactly two numbers, so [1, 2, 3] is refused instead of silently losing its last entry.
// Both numbers get the same float range check as in Coordinate.
engine::Vec2 Point(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number())
    throw BadRequest(std::string("\"") + key + "\" must be [x, y]");
  double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
  const double most = std::numeric_limits<float>::max();
  if (!(std::fabs(x) <= most && std::fabs(y) <= most)) throw BadRequest(std::string("\"") + key + "\" is out of range");
  return {float(x), float(y)};
}

json Clock(const engine::Harness& h) { return {{"ok", true}, {"frame", h.Frame()}, {"time", h.GameTime()}}; }

// Starts as an object so that empty settings answer {} and not null. The visitor stores whichever
// type the entry holds, so an int comes out as a JSON integer and a string as a string.
json SettingsValues() {
  json values = json::object();
  for (const auto& entry : engine::Settings::All())
    std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
  return values;
}

}  // namespace

#ifndef BP_HAS_GAME_OPS
// No game ops built into this runner: only the generic protocol answers.
void RegisterGameOps() {}
#endif

// Registering a name a second time replaces the earlier function.
void RegisterAutomationOp(const std::string& op, AutomationOp fn) { Ops()[op] = std::move(fn); }

// The op table belongs to the process and not to the session, so the first session registers the
// game's ops and later ones find them there. The session keeps a reference, so the harness must
// outlive it.
AutomationSession::AutomationSession(engine::Harness& harness) : harness_(harness) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterGameOps();
  }
}

// Also counts a quit request, which the check inside Handle does not look at.
bool AutomationSession::Finished() const { return harness_.Finished() || harness_.QuitRequested(); }

// Parsing is told not to throw, so a bad line comes back as a discarded value and gets an error
// answer. That answer carries no "id", since none could be read.
std::string AutomationSession::HandleLine(const std::string& line) {
  if (line.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  json request = json::parse(line, nullptr, false);
  json answer;
  if (request.is_discarded())
    answer = {{"ok", false}, {"error", "malformed JSON line"}};
  else
    answer = Handle(request);
  // An indent of -1 keeps the answer on one line. The replace handler substitutes invalid UTF-8,
  // where dump would otherwise throw outside the try block in Handle.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Failures travel as exceptions: Dispatch and the registered ops throw, and the catches here turn
// that into an error answer, so one bad command does not end the session. This covers the JSON
// library's own type errors as well, such as a number given for "space".
json AutomationSession::Handle(const json& request) {
  json answer;
  try {
    if (!request.is_object()) throw BadRequest("a command must be a JSON object");
    auto op = request.find("op");
    if (op == request.end() || !op->is_string()) throw BadRequest("missing \"op\"");
    if (harness_.Finished()) throw BadRequest("the run has quit");
    answer = Dispatch(op->get<std::string>(), request);
    if (!answer.is_object()) throw BadRequest("the op gave no answer object");
    // An op that reports its own failure has set "ok" to false, and that must survive. An empty
    // object becomes {"ok":true}.
    if (!answer.contains("ok")) answer["ok"] = true;
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (...) {
    answer = {{"ok", false}, {"error", "unknown failure"}};
  }
  // Done after the catches, so a failed command carries its id too and a client can match answers
  // to requests. The id may be any JSON value.
  if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
  return answer;
}

json AutomationSession::Dispatch(const std::string& op, const json& request) {
  engine::Harness& h = harness_;

  if (op == "frames") {
    h.Frames(WholeNumber(request, "n", 0, kMostFrames));
    return Clock(h);
  }
  if (op == "wait") {
    double s = Number(request, "seconds");
    if (!(s >= 0 && s <= kMostSeconds))
      throw BadRequest("\"seconds\" must be from 0 to " + std::to_string(int(kMostSeconds)));
    h.Seconds(s);
    return Clock(h);
  }
  if (op == "pointer") {
    std::string action = String(request, "action");
    engine::Vec2 p{Coordinate(request, "x"), Coordinate(request, "y")};
    // Without "space" the point is in world coordinates. The flag alone cannot tell "world" from a
    // misspelt name, so the next check refuses the rest.
    bool screen = request.value("space", std::string("world")) == "screen";
    if (!screen && request.value("space", std::string("world")) != "world")
      throw BadRequest("\"space\" must be \"world\" or \"screen\"");
    if (action == "down") screen ? h.PointerDownScreen(p) : h.PointerDown(p);
    else if (action == "move") screen ? h.PointerMoveScreen(p) : h.PointerMove(p);
    else if (action == "up") screen ? h.PointerUpScreen(p) : h.PointerUp(p);
    else throw BadRequest("\"action\" must be \"down\", \"move\" or \"up\"");
    return {{"ok", true}};
  }
  if (op == "drag") {
    engine::Vec2 from = Point(request, "from"), to = Point(request, "to");
    int frames = request.contains("frames") ? WholeNumber(request, "frames", 1, kMostFrames) : 10;
    h.Drag(from, to, frames);
    return Clock(h);
  }
  if (op == "click") {
    std::string node = String(request, "node");
    // Answered here instead of thrown, yet the client sees the same shape, because Handle leaves
    // an existing "ok" alone.
    if (!h.Click(node)) return {{"ok", false}, {"error", "no visible button \"" + node + "\""}};
    return Clock(h);
  }
  if (op == "key") {
    std::string name = String(request, "key"), action = String(request, "action");
    engine::Input::Key key;
    if (!engine::Input::KeyFromName(name.c_str(), key)) throw BadRequest("unknown key \"" + name + "\"");
    if (action != "down" && action != "up" && action != "press")
      throw BadRequest("\"action\" must be \"down\", \"up\" or \"press\"");
    // "press" passes both tests and feeds a down followed by an up, with no frame advanced here in
    // between. "down" passes the first test and "up" the second.
    if (action != "up") engine::Input::FeedKey(key, true);
    if (action != "down") engine::Input::FeedKey(key, false);
    return {{"ok", true}};
  }
  if (op == "back") {
    h.Back();
    return {{"ok", true}};
  }
  if (op == "settings") return {{"ok", true}, {"values", SettingsValues()}};
  if (op == "set") {
    std::string key = String(request, "key");
    auto value = request.find("value");
    if (value == request.end()) throw BadRequest("missing \"value\"");
    // Every check comes before the write: a refused value changes nothing.
    if (value->is_null()) {
      engine::Settings::DeleteKey(key);
    } else if (value->is_number_integer()) {
      // Parsed integers without a minus sign are held as unsigned, and reading a huge one as
      // signed would wrap, so each kind is compared in its own type. 2147483647 is accepted;
      // 2147483648 and -2147483649 are refused.
      bool fits = value->is_number_unsigned()
                      ? value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                      : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                            value->get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (!fits) throw BadRequest("\"value\" is out of range for an int (" + value->dump() + ")");
      engine::Settings::SetInt(key, int(value->get<std::int64_t>()));
    } else if (value->is_number_float()) {
      // The client picks the stored type by how it writes the number: 3 was taken by the integer
      // branch, while 3.0 arrives here and is set as a float.
      double f = value->get<double>();
      if (!(std::fabs(f) <= double(std::numeric_limits<float>::max())))
        throw BadRequest("\"value\" is out of range for a float (" + value->dump() + ")");
      engine::Settings::SetFloat(key, float(f));
    } else if (value->is_string()) {
      if (!engine::Settings::SetString(key, value->get<std::string>()))
        throw BadRequest("\"value\" would make the stored settings larger than they may be");
    } else {
      throw BadRequest("\"value\" must be an integer, a float, a string or null");
    }
    // The setter has already run, so unlike the refusals above, this error does not mean that
    // nothing changed.
    if (!engine::Settings::Save()) return {{"ok", false}, {"error", "the settings could not be saved"}};
    return {{"ok", true}};
  }
  if (op == "lifecycle") {
    std::string event = String(request, "event");
    if (event == "pause") h.Pause();
    else if (event == "resume") h.Resume();
    else if (event == "reload") h.Reload();
    else if (event == "quit") h.Quit();
    else throw BadRequest("\"event\" must be \"pause\", \"resume\", \"reload\" or \"quit\"");
    return {{"ok", true}};
  }
  if (op == "screenshot") {
    std::string path = String(request, "path");
    if (!h.Screenshot(path)) return {{"ok", false}, {"error", "screenshot failed (is rendering on?)"}};
    return {{"ok", true}, {"path", path}};
  }
  if (op == "log") {
    json lines = json::array();
    for (const auto& line : engine::Log::TakeNew()) lines.push_back(engine::Log::Format(line));
    return {{"ok", true}, {"lines", lines}};
  }
  if (op == "sounds") return {{"ok", true}, {"sounds", h.TakeSounds()}};
  if (op == "announced") return {{"ok", true}, {"texts", h.TakeAnnounced()}};
  if (op == "haptics") return {{"ok", true}, {"pulses", h.TakeVibrations()}};
  if (op == "resize") {
    int w = WholeNumber(request, "width", 1, 16384), hgt = WholeNumber(request, "height", 1, 16384);
    if (!h.Resize(w, hgt))
      return {{"ok", false}, {"error", "a drawn run cannot grow past its --screen size"}};
    return {{"ok", true}, {"width", w}, {"height", hgt}};
  }

  auto game = Ops().find(op);
  if (game == Ops().end()) throw BadRequest("unknown op \"" + op + "\"");
  return game->second(request);
}
