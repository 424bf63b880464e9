// Builds the market address; only an https prefix is accepted, and the id cannot add to it.
#include "ui/MarketAddress.h"

#include "board/GameContent.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "services/LogText.h"

// Joins a prefix read from the content to an app id escaped byte by byte, so a slash or question
// mark in the id stays plain text. A failed read or check is logged and gives an empty string,
// which Build rejects like any other bad prefix.
std::string MarketAddress::PercentEncode(const std::string& text) {
  std::string out;
  // Unsigned bytes keep both hex indexes within 0 to 15: a space, 32, gives 2 and 0, so "%20".
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string MarketAddress::Build(const std::string& prefix, const std::string& appId) {
  if (prefix.rfind("https://", 0) != 0 || prefix.size() <= 8) {
    engine::Log::Error("market address: the prefix " + EscapeForLog(prefix, 60) + " is not an https address");
    return "";
  }
  return prefix + PercentEncode(appId);
}

std::string MarketAddress::PrefixFromContent() {
  auto text = GameContent::ReadText("store.json");
  engine::Json doc;
  if (text && engine::ParseJson(*text, doc) && doc.is_object() && doc.contains("marketPagePrefix") &&
      doc["marketPagePrefix"].is_string())
    return doc["marketPagePrefix"].get<std::string>();
  engine::Log::Error(GameContent::PathOf("store.json") +
                     ": no \"marketPagePrefix\" text in a JSON object; no market page is set");
  return "";
}
