/*
 * Turns typed text into fixed-point amounts, computes on them with overflow checks, and prints
 * them back as rounded whole yen. The same splitter decides what counts as a number and feeds the
 * parser, so a text can pass the number test and still fail to parse because it is out of range.
 * Four decimals survive parsing and arithmetic; only printing drops them.
 */
#include "model/amount.h"

#include <limits>

namespace morivane {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Spelling {
    bool negative = false;
    // Both parts are views into the caller's text, so they are valid only while that text lives.
    std::string_view integerPart;   // digits and commas
    std::string_view fractionPart;  // digits only
};

// Splits a text by the number rule, or fails.
std::optional<Spelling> split(std::string_view text) {
    Spelling s;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    // The first character must be a digit, so ",5" fails; later commas may stand anywhere, and
    // "1,2" reads as 12.
    if (i < text.size() && isDigit(text[i])) {
        ++i;
        while (i < text.size() && (isDigit(text[i]) || text[i] == ',')) ++i;
    }
    s.integerPart = text.substr(intStart, i - intStart);
    bool hasPoint = false;
    if (i < text.size() && text[i] == '.') {
        hasPoint = true;
        ++i;
        const std::size_t fracStart = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        s.fractionPart = text.substr(fracStart, i - fracStart);
    }
    // Leftover characters, such as a blank or a second point, reject the whole text.
    if (i != text.size()) return std::nullopt;
    // Rejects "", "-" and ".", while "5." and ".5" pass.
    if (s.integerPart.empty() && s.fractionPart.empty()) return std::nullopt;
    (void)hasPoint;
    return s;
}

}  // namespace

bool Amount::isNumber(std::string_view text) { return split(text).has_value(); }

std::optional<Amount> Amount::parse(std::string_view text) {
    const auto s = split(text);
    if (!s) return std::nullopt;
    // Accumulate the magnitude in 128 bits, so the range check is exact.
    unsigned __int128 magnitude = 0;
    constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 64;
    for (char c : s->integerPart) {
        if (c == ',') continue;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        // Checked at every digit, so a text of any length cannot wrap the 128 bits, and the
        // scaling below still fits.
        if (magnitude >= kLimit) return std::nullopt;
    }
    magnitude *= kScale;
    unsigned __int128 fraction = 0;
    // Runs 1000, 100, 10, 1: "1.23456" gives 12345 units, then the fifth digit rounds it to 12346.
    // Digits after the fifth have no effect.
    unsigned __int128 place = kScale / 10;
    bool roundUp = false;
    for (std::size_t k = 0; k < s->fractionPart.size(); ++k) {
        const unsigned d = static_cast<unsigned>(s->fractionPart[k] - '0');
        if (k < 4) {
            fraction += d * place;
            place /= 10;
        } else if (k == 4) {
            roundUp = d >= 5;  // half away from zero: the magnitude rounds up
        }
    }
    magnitude += fraction + (roundUp ? 1 : 0);
    const auto max = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
    if (s->negative) {
        if (magnitude > max + 1) return std::nullopt;
        // The magnitude 2^63 does not fit a signed 64-bit value, so the minimum is returned
        // directly instead of by negation.
        if (magnitude == max + 1) return Amount(std::numeric_limits<std::int64_t>::min());
        return Amount(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > max) return std::nullopt;
    return Amount(static_cast<std::int64_t>(magnitude));
}

std::optional<Amount> Amount::plus(Amount other) const {
    std::int64_t r;
    if (__builtin_add_overflow(units_, other.units_, &r)) return std::nullopt;
    return Amount(r);
}

std::optional<Amount> Amount::minus(Amount other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(units_, other.units_, &r)) return std::nullopt;
    return Amount(r);
}

std::optional<Amount> Amount::negated() const {
    if (units_ == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return Amount(-units_);
}

std::string Amount::format() const {
    const bool negative = units_ < 0;
    // Work on the magnitude in unsigned 64 bits: the minimum has no positive twin.
    std::uint64_t magnitude = negative ? (~static_cast<std::uint64_t>(units_) + 1)
                                       : static_cast<std::uint64_t>(units_);
    std::uint64_t yen = magnitude / kScale;
    // 12345678 units leave a remainder of 5678, so 1234 becomes 1235 and prints as "1,235".
    if (magnitude % kScale >= kScale / 2) ++yen;
    std::string digits = std::to_string(yen);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // Tests the rounded yen: -4999 units print "0", -5000 print "-1".
    if (negative && yen != 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string reformatAmountText(std::string_view text) {
    // A number outside the range also comes back as typed.
    if (const auto a = Amount::parse(text)) return a->format();
    return std::string(text);
}

}  // namespace morivane
