// The app's page in the app market: a configured https prefix and the percent-encoded app id.
#pragma once
#include <string>

class MarketAddress {
 public:
  // "" (and a logged error) when the prefix is not an https address.
  static std::string Build(const std::string& prefix, const std::string& appId);
  static std::string PercentEncode(const std::string& text);
};
