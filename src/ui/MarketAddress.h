// The app's page in the app market: a configured https prefix and the percent-encoded app id.
#pragma once
#include <string>

class MarketAddress {
 public:
  // "" (and a logged error) when the prefix is not an https address.
  static std::string Build(const std::string& prefix, const std::string& appId);
  static std::string PercentEncode(const std::string& text);
  // The prefix from the content's store.json ("marketPagePrefix"); "" with a logged error when
  // the file or the key is missing or not a text, so a five-star rating then opens nothing.
  static std::string PrefixFromContent();
};
