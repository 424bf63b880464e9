// blockpuzzle-headless: the game on a virtual clock, driven by JSON lines (see README).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "AppServices.h"
#include "Automation.h"
#include "board/ReplayCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Harness.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: blockpuzzle-headless [--headless] [--profile DIR] [--seed N] [--screen WxH]\n"
               "                            [--content DIR] [--assets DIR] [--scene NAME]\n"
               "                            [--script FILE|-] [--no-render] [--draw-every-frame]\n"
               "                            [--no-vibration]\n"
               "                            [--remote-config FILE]\n"
               "       blockpuzzle-headless --verify-replay FILE [--content DIR]\n"
               "One JSON command per line in (default: standard input), one JSON answer per line\n"
               "out on standard output; logs go to standard error. Frames are drawn only for\n"
               "screenshots unless --draw-every-frame; --no-render opens no GL at all.\n"
               "--verify-replay plays a game record out with no screen and prints one JSON line:\n"
               "exit 0 when its score and board match the record, 1 when not or unreadable.\n");
}

// Exactly three conversions must succeed: "800x600" gives three, "800x" two, and "800x600px" four
// because the extra character is read too. w and h are written after the checks, so a refused text
// leaves them unchanged.
bool ParseSize(const std::string& s, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X') || a <= 0 || b <= 0)
    return false;
  w = a;
  h = b;
  return true;
}

// Gives nothing when the file cannot be opened. An oversized file is not an error here: the text
// comes back longer than the bound, by at most one 4096-byte block, so the reader of the text can
// still see that it is too long.
std::optional<std::string> ReadWhole(const std::string& path, std::size_t most) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::string s;
  char buf[4096];
  // The last block is usually short, which makes read report failure although bytes arrived, so
  // gcount is asked as well. A 5000-byte file comes in as 4096, then 904, then 0, which ends the
  // loop.
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    s.append(buf, static_cast<size_t>(f.gcount()));
    // One byte past the bound is enough to call the file oversized.
    if (s.size() > most) break;
  }
  return s;
}

// The record is checked against the content folder alone: no engine, no scene, no screen.
int VerifyReplay(const std::string& file, std::string contentDir) {
  if (contentDir.empty()) contentDir = BP_CONTENT_DIR;
  // A failure to read still prints a verdict line on standard output, so the caller gets one JSON
  // line whatever happened, along with exit code 1.
  auto fail = [](const std::string& why) {
    ReplaySimulator::Verdict v;
    v.error = why;
    std::printf("%s\n", ReplayCheck::VerdictLine(v).c_str());
    return 1;
  };
  auto pieces = ReadWhole(contentDir + "/pieces.json", 1 << 20);
  if (!pieces) return fail("cannot read " + contentDir + "/pieces.json");
  auto layout = ReadWhole(contentDir + "/layout.json", 1 << 20);
  Dealer dealer;
  std::string error;
  // A missing layout.json is passed on as empty text, while a missing pieces.json has already
  // ended the check above.
  if (!ReplayCheck::DealerFromContent(*pieces, layout.value_or(""), dealer, error)) return fail(error);
  auto text = ReadWhole(file, ReplayRecord::kMaxText);
  if (!text) return fail("cannot read the record \"" + file + "\"");
  ReplaySimulator::Verdict v = ReplaySimulator::Verify(*text, dealer);
  std::printf("%s\n", ReplayCheck::VerdictLine(v).c_str());
  return v.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Harness::Options options;
  options.render = true;
  options.drawEveryFrame = false;
  std::string script = "-";
  std::string verify;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "blockpuzzle-headless: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    // Accepted and ignored, since this runner has no other mode.
    if (arg == "--headless") continue;
    if (arg == "--profile") options.profileDir = value();
    else if (arg == "--seed") {
      std::string v = value();
      char* end = nullptr;
      options.seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull stops at the first character it cannot use, so "12a" leaves end at the "a" and is
      // refused. An empty value leaves end at the terminator and would pass as 0, hence the
      // separate test.
      if (v.empty() || *end) {
        std::fprintf(stderr, "blockpuzzle-headless: --seed wants a number, got \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (arg == "--screen") {
      std::string v = value();
      if (!ParseSize(v, options.width, options.height)) {
        std::fprintf(stderr, "blockpuzzle-headless: --screen wants WxH, got \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (arg == "--content") options.contentDir = value();
    else if (arg == "--assets") options.assetsDir = value();
    else if (arg == "--scene") options.scene = value();
    else if (arg == "--remote-config") ServiceOptions().remoteConfigPath = value();
    else if (arg == "--script") script = value();
    else if (arg == "--verify-replay")
      verify = value();
    else if (arg == "--no-render") options.render = false;
    else if (arg == "--no-vibration")
      options.canVibrate = false;
    else if (arg == "--draw-every-frame") options.drawEveryFrame = true;
    else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "blockpuzzle-headless: unknown option \"%s\"\n", arg.c_str());
      Usage();
      return 2;
    }
  }

  // Must come before standard output is redirected below, because the verdict is printed with
  // plain printf.
  if (!verify.empty()) return VerifyReplay(verify, options.contentDir);

  // Answers own standard output; anything else that prints there goes to standard error.
  std::FILE* answers = fdopen(dup(STDOUT_FILENO), "w");
  // The order matters: the line above has duplicated the real standard output, and from here
  // descriptor 1 leads to standard error. Swapped, the answers would go to standard error too.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (!answers) {
    std::fprintf(stderr, "blockpuzzle-headless: cannot open the answer stream\n");
    return 1;
  }

  std::ifstream file;
  // Points at standard input or at the file above, which is declared outside the branch so that it
  // lives as long as the loop reads from it.
  std::istream* in = &std::cin;
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::fprintf(stderr, "blockpuzzle-headless: cannot read the script \"%s\"\n", script.c_str());
      return 2;
    }
    in = &file;
  }

  engine::Harness harness(options);
  if (!harness.Ok()) {
    engine::Log::Error("blockpuzzle-headless: the scene \"" + options.scene + "\" did not start");
    return 1;
  }
  AutomationSession session(harness);

  std::string line;
  // Finished is asked before the read, so after a quit the runner ends at once and does not wait
  // for another line from the client.
  while (!session.Finished() && std::getline(*in, line)) {
    std::string answer = session.HandleLine(line);
    // A blank line has no answer, so a client that counts answers must not count blank lines.
    if (answer.empty()) continue;
    std::fputs(answer.c_str(), answers);
    std::fputc('\n', answers);
    // Flushed after each answer because a pipe is normally block-buffered: a client that waits for
    // the answer before sending its next command would otherwise hang.
    std::fflush(answers);
  }
  // Reached at the end of the input as well, so a script without a quit command still closes the
  // run. The exit code is 0 even when commands failed; those failures are in the answers.
  harness.Quit();
  std::fclose(answers);
  return 0;
}
