// The stored dates and instants: a parse either fails or gives a value that formats back to a
// text that parses to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "services/GameClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto day = ParseIsoDate(text)) {
    const std::string back = FormatIsoDate(*day);
    FUZZ_CHECK(ParseIsoDate(back) == day, "a date does not read back: " + back);
  }
  if (auto instant = ParseIsoInstant(text)) {
    const std::string back = FormatIsoInstant(*instant);
    FUZZ_CHECK(ParseIsoInstant(back) == instant, "an instant does not read back: " + back);
    (void)DayOf(*instant);
  }
  return 0;
}
