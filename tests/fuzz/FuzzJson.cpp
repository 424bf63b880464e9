// The game's JSON reader against nlohmann-json: whatever it accepts, nlohmann accepts as the
// same tree, numbers included (nlohmann reads them as strtod does); and its own text reads back.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/core/JsonValue.h"

namespace {

using engine::JsonValue;
using Theirs = nlohmann::ordered_json;

void Same(const JsonValue& a, const Theirs& b) {
  FUZZ_CHECK(a.is_null() == b.is_null() && a.is_boolean() == b.is_boolean() &&
                 a.is_string() == b.is_string() && a.is_array() == b.is_array() &&
                 a.is_object() == b.is_object(),
             "a value of another type");
  FUZZ_CHECK(a.is_number_integer() == b.is_number_integer() && a.is_number_float() == b.is_number_float(),
             "a number of another kind");
  if (b.is_boolean()) FUZZ_CHECK(a.get<bool>() == b.get<bool>(), "another boolean");
  if (b.is_string()) FUZZ_CHECK(a.get_string() == b.get<std::string>(), "another string");
  if (b.is_number_unsigned())
    FUZZ_CHECK(a.get<std::uint64_t>() == b.get<std::uint64_t>(), "another unsigned");
  else if (b.is_number_integer())
    FUZZ_CHECK(a.get<std::int64_t>() == b.get<std::int64_t>(), "another integer");
  else if (b.is_number_float())
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>()),
               "another double");
  if (b.is_array()) {
    FUZZ_CHECK(a.size() == b.size(), "another array length");
    for (std::size_t i = 0; i < b.size(); ++i) Same(a[i], b[i]);
  }
  if (b.is_object()) {
    FUZZ_CHECK(a.size() == b.size(), "another member count");
    auto mine = a.items().begin();
    for (auto it = b.begin(); it != b.end(); ++it, ++mine) {
      FUZZ_CHECK(mine->first == it.key(), "members in another order");
      Same(mine->second, it.value());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  JsonValue mine;
  std::string error;
  if (!JsonValue::Parse(text, mine, &error)) {
    FUZZ_CHECK(!error.empty(), "a refusal without a reason");
    return 0;
  }
  Theirs theirs;
  try {
    theirs = Theirs::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Our reader takes ill-formed UTF-8 in strings (and writes it back as U+FFFD); nlohmann
    // refuses it. Any other refusal is a disagreement.
    FUZZ_CHECK(std::string(e.what()).find("UTF-8") != std::string::npos,
               std::string("refused by nlohmann: ") + e.what());
    return 0;
  }
  Same(mine, theirs);
  // Our own text, compact and indented, reads back as the same tree.
  for (int indent : {-1, 2}) {
    JsonValue again;
    FUZZ_CHECK(JsonValue::Parse(mine.dump(indent), again, &error), "our own text is refused: " + error);
    Same(again, theirs);
  }
  return 0;
}
