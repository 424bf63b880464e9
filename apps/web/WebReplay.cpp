// The page hook's game records: replay() hands out the record of the game in play (or the
// last finished one), verifyReplay(text) plays a record out here, as the runner does;
// progress() and importProgress(text) are the whole progress's export and import.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "board/GameController.h"
#include "board/ProgressFile.h"
#include "board/ReplayCheck.h"
#include "engine/core/Json.h"
#include "ui/ProgressTransfer.h"

// The text the page left for verifyReplay, at most `most` bytes (one more marks it oversized).
EM_JS(char*, bp_replay_take_text, (int most), {
  var s = String(Module.bpReplayText == null ? "" : Module.bpReplayText);
  Module.bpReplayText = null;
  if (s.length > most) s = s.slice(0, most + 1);
  var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_replay() {
  static std::string s;
  auto* gc = GameController::Instance;
  const std::string text = gc ? gc->CurrentRecord() : "";
  s = text.empty() ? "null" : engine::Json(text).dump();
  return s.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_verify_replay() {
  static std::string s;
  char* raw = bp_replay_take_text(static_cast<int>(ReplayRecord::kMaxText));
  std::string text = raw ? raw : "";
  std::free(raw);
  auto* gc = GameController::Instance;
  ReplaySimulator::Verdict v;
  if (!gc || !gc->dealer.Configured())
    v.error = "the game's pieces are not loaded";
  else
    v = ReplaySimulator::Verify(text, gc->dealer);
  s = ReplayCheck::VerdictLine(v);
  return s.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_progress() {
  static std::string s;
  s = engine::Json(ProgressFile::Write()).dump();
  return s.c_str();
}

// The text the page left, offered as the Import button offers a paste: {} or {"error":…}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_import_progress() {
  static std::string s;
  char* raw = bp_replay_take_text(static_cast<int>(ProgressFile::kMaxText));
  const std::string text = raw ? raw : "";
  std::free(raw);
  const std::string refused = ProgressTransfer::Offer(text);
  engine::Json answer = engine::Json::object();
  if (!refused.empty()) answer["error"] = refused;
  s = answer.dump();
  return s.c_str();
}
