// The services' notices, routed to whatever shows notices.
#include "services/ServiceNotice.h"

#include "engine/core/Log.h"

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
std::string& LastText() {
  static std::string s;
  return s;
}
}  // namespace

void ServiceNotice::Show(const std::string& text) {
  // Stored before the sink runs, so a sink that asks for Last() already gets this text.
  LastText() = text;
  engine::Log::Info("notice: " + text);
  if (Sink()) Sink()(text);
}

void ServiceNotice::SetSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }
// A reference to the one stored text: it changes with the next Show or Reset.
const std::string& ServiceNotice::Last() { return LastText(); }
// The sink stays set.
void ServiceNotice::Reset() { LastText().clear(); }
