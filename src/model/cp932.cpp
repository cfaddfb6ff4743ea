#include "model/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace morivane {
namespace {

// Microsoft's table. The JIS variants ("SHIFT_JIS", "SJIS") turn 0x5C into a
// yen sign and lack the NEC and IBM rows, so they must never be used here.
constexpr const char* kCodePage = "CP932";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert to CP932: glibc's gconv modules are missing");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

// iconv_open is costly next to a field's conversion: one descriptor per
// direction and thread, reused.
Converter& toCp932() {
    thread_local Converter c(kCodePage, "UTF-8");
    return c;
}
Converter& fromCp932() {
    thread_local Converter c("UTF-8", kCodePage);
    return c;
}

// Code page 932 keeps 0x00-0x7F as ASCII, so plain ASCII needs no conversion.
bool isAscii(std::string_view s) {
    for (const char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    // Every UTF-8 sequence becomes at most as many code page 932 bytes.
    std::string out(utf8.size(), '\0');
    iconv_t cd = toCp932().reset();
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    if (iconv(cd, nullptr, nullptr, &o, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string cp932ToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    // A byte or a pair becomes at most three UTF-8 bytes, and so does U+FFFD.
    std::string out(bytes.size() * 3, '\0');
    iconv_t cd = fromCp932().reset();
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG cannot happen with the size above
        // Not a character (EILSEQ), or a lead byte cut off at the end (EINVAL):
        // one replacement for the first byte, then carry on after it.
        for (const char ch : kReplacement) *o++ = ch;
        outLeft -= kReplacement.size();
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string firstUnencodableCharacter(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t end = pos + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string_view ch = utf8.substr(pos, end - pos);
        if (!utf8ToCp932(ch)) return std::string(ch);
        pos = end;
    }
    return {};
}

}  // namespace morivane
