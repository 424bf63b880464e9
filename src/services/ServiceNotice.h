// Where the services' notices ("Ads is loading...") go: the game's notice once the screens
// set a sink, else the log.
#pragma once
#include <functional>
#include <string>

class ServiceNotice {
 public:
  static void Show(const std::string& text);
  static void SetSink(std::function<void(const std::string&)> sink);
  static const std::string& Last();  // the last notice asked for ("" none)
  static void Reset();
};
