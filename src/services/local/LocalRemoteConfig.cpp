// Reading and checking the remote configuration text. Only plain values are kept; anything
// else in the file is ignored with a logged line, and a bad file changes nothing.
#include "services/local/LocalRemoteConfig.h"

#include <cstdio>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "services/LogText.h"

LocalRemoteConfig::Source LocalRemoteConfig::FileSource(const std::string& path) {
  if (path.empty()) return nullptr;
  // C stdio, not streams: the web build stays free of the stream and locale machinery.
  return [path](Answer answer) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return answer(false, "", "FileMissing");
    std::string text(kMaxBytes + 1, '\0');
    size_t got = std::fread(text.data(), 1, text.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return answer(false, "", "ReadFailed");
    text.resize(got);
    if (text.size() > kMaxBytes) return answer(false, "", "TooLarge");
    answer(true, text, "");
  };
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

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
  std::map<std::string, std::string> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.value().is_string()) values[it.key()] = it.value().get<std::string>();
    else if (it.value().is_number() || it.value().is_boolean()) values[it.key()] = it.value().dump();
    else engine::Log::Error("remote configuration: " + EscapeForLog(it.key(), 40) + " is not a plain value; ignored");
  }
  fetched_ = std::move(values);
  return true;
}

void LocalRemoteConfig::Activate() { active_ = fetched_; }

std::string LocalRemoteConfig::GetString(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}
