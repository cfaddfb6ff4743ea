#include "model/cp932.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
            throw std::runtime_error("iconv cannot convert CP932: glibc's gconv modules are missing");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one whole input; errno tells why when it fails.
    bool convert(std::string_view input, char* out, std::size_t& outLength) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* o = out;
        std::size_t outLeft = outLength;
        const bool ok = iconv(cd_, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) &&
                        iconv(cd_, nullptr, nullptr, &o, &outLeft) != static_cast<std::size_t>(-1);
        outLength -= outLeft;
        return ok;
    }

private:
    iconv_t cd_;
};

Converter& toCp932() {
    thread_local Converter c(kCodePage, "UTF-8");
    return c;
}
Converter& fromCp932() {
    thread_local Converter c("UTF-8", kCodePage);
    return c;
}

// iconv works character by character for this stateless code page, but a call
// per field costs more than the whole rest of reading a book. So each
// character's conversion is asked of iconv once and remembered.
//
// An entry: 0 = not asked yet; otherwise the converted bytes in the low three
// bytes and their count in the top byte, or kInvalid / kLead.
using Entry = std::uint32_t;
constexpr Entry kUnknown = 0;
constexpr Entry kInvalid = 0xFF000000u;
constexpr Entry kLead = 0xFE000000u;  // a single byte that iconv holds back as the first of a pair

Entry pack(const char* bytes, std::size_t n) {
    Entry e = static_cast<Entry>(n) << 24;
    for (std::size_t i = 0; i < n; ++i) e |= static_cast<Entry>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return e;
}

// Racing threads store the same value, so relaxed atomics are all it takes.
std::array<std::atomic<Entry>, 256> singleBytes{};
std::array<std::atomic<Entry>, 65536> bytePairs{};
std::array<std::atomic<Entry>, 65536> codePoints{};  // the Basic Multilingual Plane

Entry decodeEntry(std::string_view input) {
    char out[8];
    std::size_t n = sizeof out;
    if (fromCp932().convert(input, out, n) && n > 0) return pack(out, n);
    return input.size() == 1 && errno == EINVAL ? kLead : kInvalid;
}

Entry singleByte(unsigned char b) {
    Entry e = singleBytes[b].load(std::memory_order_relaxed);
    if (e == kUnknown) {
        const char c = static_cast<char>(b);
        e = decodeEntry(std::string_view(&c, 1));
        singleBytes[b].store(e, std::memory_order_relaxed);
    }
    return e;
}

Entry bytePair(unsigned char lead, unsigned char trail) {
    std::atomic<Entry>& slot = bytePairs[(static_cast<unsigned>(lead) << 8) | trail];
    Entry e = slot.load(std::memory_order_relaxed);
    if (e == kUnknown) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        e = decodeEntry(std::string_view(pair, 2));
        slot.store(e, std::memory_order_relaxed);
    }
    return e;
}

Entry encodeEntry(std::string_view utf8Character) {
    char out[8];
    std::size_t n = sizeof out;
    if (toCp932().convert(utf8Character, out, n) && n > 0) return pack(out, n);
    return kInvalid;
}

// The length of the well-formed UTF-8 character at the start of s and its
// code point; 0 when it is not one (overlong, surrogate, cut off, past U+10FFFF).
std::size_t utf8Character(std::string_view s, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t len;
    if (b < 0x80) { cp = b; return 1; }
    if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; }
    else return 0;
    if (s.size() < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD


// Converted text is built in a buffer on the stack when it is short (every
// field of a book is), so the result is allocated once at its exact size.
class Output {
public:
    explicit Output(std::size_t capacity) {
        if (capacity > sizeof small_) large_.resize(capacity);
        p_ = capacity > sizeof small_ ? large_.data() : small_;
    }
    void put(char c) { p_[n_++] = c; }
    void put(std::string_view s) {
        for (const char c : s) p_[n_++] = c;
    }
    void putPacked(Entry e) {
        const std::size_t count = e >> 24;
        for (std::size_t i = 0; i < count; ++i) p_[n_++] = static_cast<char>((e >> (8 * i)) & 0xFF);
    }
    std::string take() {
        if (p_ == small_) return std::string(small_, n_);
        large_.resize(n_);
        return std::move(large_);
    }

private:
    char small_[384];
    std::string large_;
    char* p_;
    std::size_t n_ = 0;
};

bool isAscii(std::string_view s) {
    for (const char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);  // code page 932 keeps ASCII as it is
    // No character takes more bytes in code page 932 than in UTF-8.
    Output out(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.put(static_cast<char>(b));
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = utf8Character(utf8.substr(i), cp);
        if (len == 0) return std::nullopt;
        Entry e;
        if (cp < codePoints.size()) {
            std::atomic<Entry>& slot = codePoints[cp];
            e = slot.load(std::memory_order_relaxed);
            if (e == kUnknown) {
                e = encodeEntry(utf8.substr(i, len));
                slot.store(e, std::memory_order_relaxed);
            }
        } else {
            e = encodeEntry(utf8.substr(i, len));
        }
        if (e == kInvalid) return std::nullopt;
        out.putPacked(e);
        i += len;
    }
    return out.take();
}

std::string cp932ToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    // A byte or a pair becomes at most three UTF-8 bytes, and so does U+FFFD.
    Output out(bytes.size() * 3);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.put(static_cast<char>(b));
            ++i;
            continue;
        }
        Entry e = singleByte(b);
        std::size_t used = 1;
        if (e == kLead) {
            // A first byte cut off at the end, or one whose pair is no character:
            // a replacement for the first byte alone, and carry on after it.
            e = i + 1 < bytes.size() ? bytePair(b, static_cast<unsigned char>(bytes[i + 1])) : kInvalid;
            if (e != kInvalid) used = 2;
        }
        if (e == kInvalid) out.put(kReplacement);
        else out.putPacked(e);
        i += used;
    }
    return out.take();
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = utf8Character(s.substr(i), cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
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
