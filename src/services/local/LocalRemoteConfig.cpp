// Reading and checking the remote configuration text. Only plain values are kept; anything
// else in the file is ignored with a logged line, and a bad file changes nothing.
#include "services/local/LocalRemoteConfig.h"

#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "services/LogText.h"

LocalRemoteConfig::Source LocalRemoteConfig::FileSource(const std::string& path) {
  if (path.empty()) return nullptr;
  // Only a regular file, its size checked before any read: a FIFO or device named here must
  // not hold the frame it is read in.
  return [path](Answer answer) {
    engine::FileFault fault;
    std::string why;
    std::optional<std::string> text = engine::ReadRegularFile(path, kMaxBytes, &fault, &why);
    if (text) return answer(true, *text, "");
    switch (fault) {
      case engine::FileFault::Missing: return answer(false, "", "FileMissing");
      case engine::FileFault::NotRegular: return answer(false, "", "NotARegularFile");
      case engine::FileFault::TooLarge: return answer(false, "", "TooLarge");
      default: return answer(false, "", "ReadFailed");
    }
  };
}

void LocalRemoteConfig::SetDefaults(const Values& defaults) { defaults_ = defaults; }

void LocalRemoteConfig::Fetch(double, Completion done) {
  if (!source_) {
    fetched_.clear();
    succeeded_ = true;
    reason_.clear();
    if (done) done(true, "");
    return;
  }
  source_([this, done](bool ok, const std::string& text, const std::string& reason) {
    std::string why = reason;
    succeeded_ = ok && Accept(text, &why);
    reason_ = succeeded_ ? "" : (why.empty() ? "Unknown" : why);
    if (done) done(true, "");
  });
}

bool LocalRemoteConfig::Accept(const std::string& text, std::string* reason) {
  if (text.size() > kMaxBytes) {
    *reason = "TooLarge";
    return false;
  }
  engine::Json doc;
  std::string error;
  if (!engine::ParseJson(text, doc, &error) || !doc.is_object()) {
    *reason = "Malformed";
    return false;
  }
  Values values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.value().is_string())
      values.emplace_back(it.key(), it.value().get<std::string>());
    else if (it.value().is_number() || it.value().is_boolean())
      values.emplace_back(it.key(), it.value().dump());
    else engine::Log::Error("remote configuration: " + EscapeForLog(it.key(), 40) + " is not a plain value; ignored");
  }
  fetched_ = std::move(values);
  return true;
}

void LocalRemoteConfig::Activate() { active_ = fetched_; }

namespace {
// The last text listed for `key`, as a later assignment would leave it.
const std::string* Find(const RemoteConfigService::Values& values, const std::string& key) {
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}
}  // namespace

std::string LocalRemoteConfig::GetString(const std::string& key) const {
  if (const std::string* v = Find(active_, key)) return *v;
  if (const std::string* v = Find(defaults_, key)) return *v;
  return "";
}
