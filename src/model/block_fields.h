// The field forms that the blocks of ours in a book file's unused bytes share:
// ASCII, left-aligned, blank-padded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morivane {

inline bool allBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The digits of a field that holds digits followed by blanks; empty for an
// all-blank field; nullopt for anything else (a blank before a digit, a sign).
inline std::optional<std::string_view> leftDigits(std::string_view field) {
    std::size_t n = 0;
    while (n < field.size() && field[n] >= '0' && field[n] <= '9') ++n;
    if (!allBlank(field.substr(n))) return std::nullopt;
    return field.substr(0, n);
}

// The value of at most eighteen digits.
inline std::int64_t digitsValue(std::string_view digits) {
    std::int64_t v = 0;
    for (const char c : digits) v = v * 10 + (c - '0');
    return v;
}

inline bool isDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Writes the text at the offset, blank-padded to the width; false when it does not fit.
inline bool putLeft(std::string& out, std::size_t at, std::size_t width, std::string_view text) {
    if (text.size() > width) return false;
    out.replace(at, text.size(), text);
    out.replace(at + text.size(), width - text.size(), width - text.size(), ' ');
    return true;
}

// The value with at least `digits` digits, zeros in front.
inline std::string zeroPadded(std::int64_t value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return s;
}

}  // namespace morivane
