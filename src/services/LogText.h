// Outside text made safe for one log line: printable ASCII kept, the rest escaped, and cut
// to a bounded length so a hostile sender cannot forge or flood lines.
#pragma once
#include <string>
#include <string_view>

std::string EscapeForLog(std::string_view text, std::size_t maxLength = 120);
