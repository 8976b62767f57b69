#pragma once
#include <string>
#include <string_view>

namespace eng {

/// Text from outside (a name in a file, a command-line value) made safe to print inside one log line:
/// control characters and bytes that are not UTF-8 become escapes, so a name
/// cannot forge a second line or cut the line short.
std::string Printable(std::string_view text);

}  // namespace eng
