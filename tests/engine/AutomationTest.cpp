// The runner's JSON-lines protocol: one answer per command, errors answered and survived,
// through the real runner process and in-process over the harness.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Automation.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each caller gets its own directory under the system temp folder. The process id in the name
// keeps test processes that run side by side apart, and wiping the directory first stops a profile
// left behind under the same name from feeding old settings into a run.
fs::path TempDir(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("bp-auto-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// exitCode stays -1 when the pipe cannot be opened or the runner ends by a signal, so it never
// looks like a real exit status, which is 0 to 255.
struct RunResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Runs the runner on a script file and collects its standard output lines.
RunResult RunRunner(const fs::path& dir, const std::string& script, const std::string& extraArgs) {
  fs::path scriptPath = dir / "script.jsonl";
  std::ofstream(scriptPath) << script;
  // Standard error goes to a file so that the pipe carries standard output alone and every line
  // read from it can be judged as an answer. DemoMissing reads that file afterwards.
  std::string cmd = std::string(BP_RUNNER_PATH) + " --headless --scene Demo --seed 3 --screen 360x640 --no-render " +
                    extraArgs + " --script " + scriptPath.string() + " 2>" + (dir / "stderr.txt").string();
  RunResult r;
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return r;
  char buf[1 << 16];
  // A read can end in the middle of a line, so the whole output is gathered before it is cut into
  // lines.
  std::string acc;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, out)) > 0) acc.append(buf, n);
  int status = pclose(out);
  // pclose gives a wait status, not an exit code, so it has to be unpacked before a test can
  // compare it with 0, 1 or 2.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream ss(acc);
  for (std::string line; std::getline(ss, line);) r.lines.push_back(line);
  return r;
}

// Tells a build without the demo scene from a real failure by searching the error output of the
// last RunRunner call on the same directory. If that file does not exist the text is empty and the
// answer is false.
bool DemoMissing(const fs::path& dir) {
  std::ifstream err(dir / "stderr.txt");
  std::stringstream s;
  s << err.rdbuf();
  return s.str().find("no scene named") != std::string::npos;
}

}  // namespace

TEST(Automation, RunnerAnswersEveryLineAndSurvivesBadOnes) {
  fs::path dir = TempDir("runner");
  fs::path profile = dir / "profile";
  const std::string script =
      "{\"op\":\"frames\",\"n\":30}\n"
      "this is not json\n"
      "\n"
      "[1,2,3]\n"
      "{\"n\":3}\n"
      "{\"op\":\"teleport\"}\n"
      "{\"op\":\"frames\",\"n\":-1}\n"
      "{\"op\":\"wait\",\"seconds\":0.5,\"id\":42}\n"
      "{\"op\":\"pointer\",\"action\":\"down\",\"x\":10,\"y\":20,\"space\":\"screen\"}\n"
      "{\"op\":\"pointer\",\"action\":\"hover\",\"x\":0,\"y\":0}\n"
      "{\"op\":\"pointer\",\"action\":\"up\",\"x\":0,\"y\":0}\n"
      "{\"op\":\"drag\",\"from\":[0,0],\"to\":[1,1],\"frames\":5}\n"
      "{\"op\":\"drag\",\"from\":[0],\"to\":[1,1]}\n"
      "{\"op\":\"click\",\"node\":\"NoSuchButton\"}\n"
      "{\"op\":\"back\"}\n"
      "{\"op\":\"set\",\"key\":\"auto_int\",\"value\":5}\n"
      "{\"op\":\"set\",\"key\":\"auto_float\",\"value\":2.5}\n"
      "{\"op\":\"set\",\"key\":\"auto_str\",\"value\":\"hi\"}\n"
      "{\"op\":\"set\",\"key\":\"auto_bad\",\"value\":[1]}\n"
      "{\"op\":\"settings\"}\n"
      "{\"op\":\"screenshot\",\"path\":\"/tmp/bp-no-render.png\"}\n"
      "{\"op\":\"log\"}\n"
      "{\"op\":\"sounds\"}\n"
      "{\"op\":\"lifecycle\",\"event\":\"pause\"}\n"
      "{\"op\":\"lifecycle\",\"event\":\"resume\"}\n"
      "{\"op\":\"lifecycle\",\"event\":\"reload\"}\n"
      "{\"op\":\"lifecycle\",\"event\":\"explode\"}\n"
      "{\"op\":\"lifecycle\",\"event\":\"quit\"}\n"
      "{\"op\":\"frames\",\"n\":1}\n";
  RunResult r = RunRunner(dir, script, "--profile " + profile.string());
  if (r.exitCode == 1 && DemoMissing(dir)) GTEST_SKIP() << "the demo scene is not built into this tree";
  ASSERT_EQ(r.exitCode, 0);

  // One answer per non-blank line up to and including the quit; nothing after it.
  ASSERT_EQ(r.lines.size(), 27u);
  // Answers are stored in order of arrival, so the position here is the index used by the table
  // and the checks below.
  std::vector<json> a;
  for (const auto& line : r.lines) {
    // With exceptions turned off, a bad line comes back as a discarded value, and the test can
    // print the line that broke the protocol.
    json j = json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
    ASSERT_TRUE(j.contains("ok")) << line;
    a.push_back(j);
  }
  // index counts answers, not script lines: the blank third line has no answer, so from there on
  // the two numberings drift apart. A null errorFragment leaves the error text unchecked.
  struct Expect {
    int index;
    bool ok;
    const char* errorFragment;
  };
  // For example, answer 5 belongs to the frames command with n = -1, the seventh script line, and
  // its error must mention "n" in quotes.
  const Expect table[] = {
      {0, true, nullptr},      {1, false, "malformed"}, {2, false, "object"},  {3, false, "op"},
      {4, false, "unknown op"}, {5, false, "\"n\""},     {6, true, nullptr},     {7, true, nullptr},
      {8, false, "action"},    {9, true, nullptr},      {10, true, nullptr},    {11, false, "from"},
      {12, false, "NoSuchButton"}, {13, true, nullptr}, {14, true, nullptr},    {15, true, nullptr},
      {16, true, nullptr},     {17, false, "value"},    {18, true, nullptr},    {19, false, "screenshot"},
      {20, true, nullptr},     {21, true, nullptr},     {22, true, nullptr},    {23, true, nullptr},
      {24, true, nullptr},     {25, false, "event"},    {26, true, nullptr},
  };
  for (const auto& e : table) {
    const json& j = a[size_t(e.index)];
    EXPECT_EQ(j["ok"].get<bool>(), e.ok) << "answer " << e.index << ": " << j.dump();
    if (e.errorFragment) {
      // A missing error text reads as an empty string here, so it fails the search instead of
      // throwing.
      EXPECT_NE(j.value("error", "").find(e.errorFragment), std::string::npos) << j.dump();
    }
  }

  EXPECT_EQ(a[0]["frame"], 30);
  // 30 frames make 0.5 s, so the runner steps its clock by 1/60 s per frame whatever the real time
  // spent.
  EXPECT_NEAR(a[0]["time"].get<double>(), 0.5, 1e-3);
  // The 0.5 s wait is another 30 frames on top of the first 30; the rejected commands in between
  // moved no frame.
  EXPECT_EQ(a[6]["frame"], 60);
  EXPECT_EQ(a[6]["id"], 42);
  // The count is still 60 when the drag begins, so the pointer commands before it ran no frames of
  // their own.
  EXPECT_EQ(a[10]["frame"], 60 + 7) << "drag: down frame, 5 moving frames, up frame";
  const json& values = a[18]["values"];
  EXPECT_EQ(values["auto_int"], 5);
  // The JSON library holds 5 and 5.0 equal, so the stored type needs a check of its own.
  EXPECT_TRUE(values["auto_int"].is_number_integer());
  EXPECT_DOUBLE_EQ(values["auto_float"].get<double>(), 2.5);
  EXPECT_EQ(values["auto_str"], "hi");
  EXPECT_FALSE(values.contains("auto_bad"));
  EXPECT_TRUE(a[20]["lines"].is_array());
  EXPECT_TRUE(a[21]["sounds"].is_array());

  // "set" saves at once: a second run on the same profile reads the values back.
  RunResult again = RunRunner(dir, "{\"op\":\"settings\"}\n", "--profile " + profile.string());
  ASSERT_EQ(again.exitCode, 0);
  ASSERT_EQ(again.lines.size(), 1u);
  json v = json::parse(again.lines[0])["values"];
  EXPECT_EQ(v["auto_int"], 5);
  EXPECT_EQ(v["auto_str"], "hi");
  // The directory may go only now, because the second run needs the profile the first one wrote.
  fs::remove_all(dir);
}

TEST(Automation, RunnerRejectsBadFlags) {
  fs::path dir = TempDir("flags");
  // The three cases are a size without its height, a seed that is no number and an unknown flag.
  // Exit code 2 keeps them apart from code 1, which the test above accepts as a possible missing
  // scene.
  for (const char* flags : {"--screen 12", "--seed abc", "--bogus"}) {
    RunResult r = RunRunner(dir, "", flags);
    EXPECT_EQ(r.exitCode, 2) << flags;
    EXPECT_TRUE(r.lines.empty()) << "flag errors go to standard error only";
  }
  fs::remove_all(dir);
}

TEST(Automation, GameOpsPlugInAndTheirFailuresAreAnswered) {
  engine::Harness::Options o;
  o.scene = "Demo";
  o.width = 360;
  o.height = 640;
  engine::Harness h(o);
  if (!h.Ok() && engine::Log::Contains("no scene named")) GTEST_SKIP() << "the demo scene is not built into this tree";
  ASSERT_TRUE(h.Ok());
  // The session works on the harness, so it is declared after it and is destroyed first.
  AutomationSession session(h);

  // The ops are registered after the session was made and without naming it, yet its HandleLine
  // finds them. An op returns only its own fields; the session adds "ok".
  RegisterAutomationOp("probe_echo", [](const json& req) { return json{{"echo", req.value("v", 0)}}; });
  RegisterAutomationOp("probe_throw", [](const json&) -> json { throw std::runtime_error("probe failed"); });
  RegisterAutomationOp("probe_scalar", [](const json&) { return json(3); });

  json echo = json::parse(session.HandleLine(R"({"op":"probe_echo","v":9})"));
  // Comparing the whole object also shows that nothing else is added, such as an id the request
  // did not carry.
  EXPECT_EQ(echo, (json{{"ok", true}, {"echo", 9}}));
  json thrown = json::parse(session.HandleLine(R"({"op":"probe_throw"})"));
  EXPECT_EQ(thrown, (json{{"ok", false}, {"error", "probe failed"}}));
  json scalar = json::parse(session.HandleLine(R"({"op":"probe_scalar"})"));
  // A bare number has no fields to which "ok" could be added, so the session answers it as a
  // failure.
  EXPECT_FALSE(scalar["ok"].get<bool>());
  // The empty result stands for "no answer", which is how a blank script line stays out of the
  // runner's output.
  EXPECT_EQ(session.HandleLine("   "), "");

  // The session and the harness share one clock.
  json f = json::parse(session.HandleLine(R"({"op":"frames","n":3})"));
  EXPECT_EQ(f["frame"].get<std::uint64_t>(), h.Frame());
  EXPECT_FALSE(session.Finished());
  session.HandleLine(R"({"op":"lifecycle","event":"quit"})");
  EXPECT_TRUE(session.Finished());
  // In-process, a command after quit is still answered, with a failure; the runner itself prints
  // nothing after the quit, as the 27 answers above show.
  EXPECT_FALSE(json::parse(session.HandleLine(R"({"op":"frames","n":1})"))["ok"].get<bool>());
}
