// What the game needs from a remote configuration service: defaults, one fetch, a status
// with a named failure reason, activation, and values read as text.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

class RemoteConfigService {
 public:
  // Keys and their texts; a key listed twice takes its last text.
  using Values = std::vector<std::pair<std::string, std::string>>;
  // `completed` false: the fetch did not run to its end (`exception` says why).
  using Completion = std::function<void(bool completed, const std::string& exception)>;
  virtual ~RemoteConfigService() = default;

  virtual void SetDefaults(const Values& defaults) = 0;
  // May complete on another thread.
  virtual void Fetch(double cacheAgeSeconds, Completion done) = 0;
  virtual bool LastFetchSucceeded() const = 0;
  virtual std::string LastFailureReason() const = 0;  // a reason's name
  virtual void Activate() = 0;
  // The activated value, else the default, else "".
  virtual std::string GetString(const std::string& key) const = 0;
};
