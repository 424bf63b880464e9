// The page hook's game records, all through one entry: the record of the game in play (or the
// last finished one), a check of a record here as the runner does, and the whole progress's
// export and import.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "board/GameController.h"
#include "board/ProgressFile.h"
#include "board/ReplayCheck.h"
#include "engine/core/Json.h"
#include "ui/ProgressTransfer.h"

// The text the page left for a check or an import, at most `most` bytes (one more marks it
// oversized).
EM_JS(char*, bp_replay_take_text, (int most), {
  var s = String(Module.bpReplayText == null ? "" : Module.bpReplayText);
  Module.bpReplayText = null;
  if (s.length > most) s = s.slice(0, most + 1);
  var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

namespace {
enum Ask { kRecord, kVerify, kProgress, kImport };

std::string TakeText(std::size_t most) {
  char* raw = bp_replay_take_text(static_cast<int>(most));
  std::string text = raw ? raw : "";
  std::free(raw);
  return text;
}
}  // namespace

// replay(): the record or null; verifyReplay(text): the check's line; progress(): the whole
// progress as a text; importProgress(text): the text offered as the Import button offers a
// paste, {} or {"error":…}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bp_hook_records(int ask) {
  static std::string s;
  auto* gc = GameController::Instance;
  if (ask == kRecord) {
    const std::string text = gc ? gc->CurrentRecord() : "";
    s = text.empty() ? "null" : engine::Json(text).dump();
  } else if (ask == kVerify) {
    const std::string text = TakeText(ReplayRecord::kMaxText);
    ReplaySimulator::Verdict v;
    if (!gc || !gc->dealer.Configured())
      v.error = "the game's pieces are not loaded";
    else
      v = ReplaySimulator::Verify(text, gc->dealer);
    s = ReplayCheck::VerdictLine(v);
  } else if (ask == kProgress) {
    s = engine::Json(ProgressFile::Write()).dump();
  } else {
    const std::string refused = ProgressTransfer::Offer(TakeText(ProgressFile::kMaxText));
    engine::Json answer = engine::Json::object();
    if (!refused.empty()) answer["error"] = refused;
    s = answer.dump();
  }
  return s.c_str();
}
