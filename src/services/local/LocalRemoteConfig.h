// Remote configuration from a JSON object of texts: a file on the desktop, a same-origin
// address on the web. Where the text comes from is a source function, so both share the rules.
#pragma once
#include <functional>
#include <string>

#include "services/RemoteConfigService.h"

class LocalRemoteConfig : public RemoteConfigService {
 public:
  // Answers once, maybe later or on another thread: the text, or ok false and a reason's name.
  using Answer = std::function<void(bool ok, const std::string& text, const std::string& reason)>;
  using Source = std::function<void(Answer)>;
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // No source: a service with no values set (the defaults stay).
  explicit LocalRemoteConfig(Source source) : source_(std::move(source)) {}
  // A source reading one file; an empty path is no source.
  static Source FileSource(const std::string& path);

  void SetDefaults(const Values& defaults) override;
  void Fetch(double cacheAgeSeconds, Completion done) override;
  bool LastFetchSucceeded() const override { return succeeded_; }
  std::string LastFailureReason() const override { return reason_; }
  void Activate() override;
  std::string GetString(const std::string& key) const override;

  // Parses the fetched text; false with a reason's name when it is not an object of values.
  bool Accept(const std::string& text, std::string* reason);

 private:
  Source source_;
  Values defaults_, fetched_, active_;
  bool succeeded_ = false;
  std::string reason_ = "NoFetchYet";
};
