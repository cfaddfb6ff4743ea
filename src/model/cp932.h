// Conversion between UTF-8 and Windows code page 932 (glibc's "CP932" table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morivane {

// nullopt when some character has no code page 932 form.
std::optional<std::string> utf8ToCp932(std::string_view utf8);
// Invalid bytes become U+FFFD.
std::string cp932ToUtf8(std::string_view bytes);

}  // namespace morivane
