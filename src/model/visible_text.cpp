/*
 * Finds control characters in UTF-8 text and writes them as visible escapes. Both public checks
 * rest on controlAt, so they agree on what a control character is.
 */
#include "model/visible_text.h"

namespace morivane {
namespace {

// The length of the control character at s[i] (1 for C0 and DEL, 2 for C1
// in UTF-8), or 0 when there is none.
std::size_t controlAt(std::string_view s, std::size_t i, unsigned& code) {
    // Unsigned, since a signed char would make bytes from 0x80 up compare below 0x20.
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) {
        code = b;
        return 1;
    }
    // For U+0080 to U+009F the second byte equals the code point, so C2 85 gives 0x85.
    if (b == 0xC2 && i + 1 < s.size()) {
        const auto next = static_cast<unsigned char>(s[i + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            code = next;
            return 2;
        }
    }
    return 0;
}

}  // namespace

bool hasControlCharacter(std::string_view utf8, std::string_view kept) {
    unsigned code = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (controlAt(utf8, i, code) != 0 && (code >= 0x80 || kept.find(static_cast<char>(code)) == kept.npos))
            return true;
    return false;
}

void appendVisible(std::string& out, std::string_view utf8, std::string_view kept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    unsigned code = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = controlAt(utf8, i, code);
        // `kept` is matched for single-byte codes only; a C1 code cast to char could match part of
        // a multibyte character there.
        if (len == 0 || (code < 0x80 && kept.find(static_cast<char>(code)) != kept.npos)) {
            out += utf8[i++];
            continue;
        }
        out += "\\x";
        // ESC (0x1B) becomes "\x1B": 1 is the high half, 11 the low.
        out += kHex[code >> 4];
        out += kHex[code & 15];
        i += len;
    }
}

std::string visibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    appendVisible(out, utf8);
    return out;
}

}  // namespace morivane
