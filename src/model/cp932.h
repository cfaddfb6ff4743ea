// Conversion between UTF-8 and Windows code page 932 (glibc's "CP932" table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morivane {

// nullopt when some character has no code page 932 form (or the text is not UTF-8).
std::optional<std::string> utf8ToCp932(std::string_view utf8);
// Invalid bytes become U+FFFD.
std::string cp932ToUtf8(std::string_view bytes);

// The first character (as UTF-8) that code page 932 cannot hold; empty when
// every character fits. For messages that name the offending character.
std::string firstUnencodableCharacter(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or values past U+10FFFF).
bool isUtf8(std::string_view bytes);

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// True when the byte starts a double-byte character of code page 932.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// How many of the bytes fit in the width without splitting a double-byte
// character; a lead byte with nothing after it is left out.
constexpr std::size_t cp932CutWithin(std::string_view bytes, std::size_t width) {
    if (bytes.size() <= width) return bytes.size();
    std::size_t n = 0;
    while (n < bytes.size()) {
        const std::size_t len = isCp932LeadByte(static_cast<unsigned char>(bytes[n])) ? 2 : 1;
        if (n + len > width || n + len > bytes.size()) break;
        n += len;
    }
    return n;
}

}  // namespace morivane
