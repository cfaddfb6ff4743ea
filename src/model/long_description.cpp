/*
 * Splits a description too long for its 30-byte field between that field and a marked continuation
 * in the same record, and joins the two again. putContinuation writes the second part once the
 * caller has filled the field; continuedDescription accepts a record only when mark, lengths,
 * padding, check and cut all agree. keptDescriptionLength and keptDescription tell how much of a
 * text survives, by the same cuts as the writer's.
 */
#include "model/long_description.h"

#include <cstring>

#include "model/cp932.h"
#include "model/crc16.h"

namespace morivane {
namespace {

constexpr std::string_view kMark = "MVD1";
constexpr std::size_t kHeadLengthAt = 4;
constexpr std::size_t kTailLengthAt = 6;
constexpr std::size_t kTailAt = 8;
// 8 + 40 = 48, so the four check digits end exactly at kContinuationWidth.
constexpr std::size_t kCheckAt = kTailAt + kMaxContinuedBytes;

// The CRC runs on over the three pieces as over one string, so writer and reader must pass them in
// the same order. The blanks after the tail are not covered; the reader tests those itself.
std::string checkDigits(std::string_view field, std::string_view numbers, std::string_view tail) {
    return crc16Digits(crc16(crc16(crc16(kCrc16Start, field), numbers), tail));
}

std::optional<std::size_t> twoDigits(std::string_view s) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return std::nullopt;
    return static_cast<std::size_t>((s[0] - '0') * 10 + (s[1] - '0'));
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// True when the last character lacks its second byte.
bool endsInsideACharacter(std::string_view bytes) {
    // The walk has to start at the front, because a second byte may have the value of a lead byte.
    // A lead byte standing last adds 2 and takes n one past the size.
    std::size_t n = 0;
    while (n < bytes.size()) n += isCp932LeadByte(static_cast<unsigned char>(bytes[n])) ? 2 : 1;
    return n > bytes.size();
}

// For n below 100; the callers pass at most 30 and 40.
void twoDigitsInto(char* out, std::size_t n) {
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
}

}  // namespace

std::optional<std::string> continuedDescription(std::string_view record) {
    if (record.size() < kContinuationOffset + kContinuationWidth) return std::nullopt;
    const std::string_view ours = record.substr(kContinuationOffset, kContinuationWidth);
    if (ours.substr(0, kMark.size()) != kMark) return std::nullopt;
    const auto head = twoDigits(ours.substr(kHeadLengthAt, 2));
    const auto tail = twoDigits(ours.substr(kTailLengthAt, 2));
    // These bounds must come before the substr calls below: with a tail of 41 or more,
    // kMaxContinuedBytes - *tail would wrap around.
    if (!head || !tail || *head > kDescriptionWidth || *tail < 1 || *tail > kMaxContinuedBytes) return std::nullopt;

    const std::string_view field = record.substr(kDescriptionOffset, kDescriptionWidth);
    const std::string_view rest = ours.substr(kTailAt, *tail);
    // With a head of 29 the field's last byte must be blank, since the writer leaves it unused
    // there.
    if (!blank(field.substr(*head)) || !blank(ours.substr(kTailAt + *tail, kMaxContinuedBytes - *tail)))
        return std::nullopt;
    if (ours.substr(kCheckAt, 4) != checkDigits(field, ours.substr(0, kTailAt), rest)) return std::nullopt;

    std::string whole;
    whole.reserve(*head + *tail);
    whole.append(field.substr(0, *head)).append(rest);
    // Only the form the writer makes: the field cut where the writer cuts it,
    // and no character left half (it would read as one that cannot be saved).
    if (cp932CutWithin(whole, kDescriptionWidth) != *head || endsInsideACharacter(whole)) return std::nullopt;
    return whole;
}

std::size_t keptDescriptionLength(std::string_view cp932) {
    if (cp932.size() <= kDescriptionWidth) return cp932.size();
    // One single-byte character and forty double-byte ones make 81 bytes: the field is cut at 29,
    // the continuation takes 40, and 69 are kept.
    const std::size_t head = cp932CutWithin(cp932, kDescriptionWidth);
    return head + cp932CutWithin(cp932.substr(head), kMaxContinuedBytes);
}

std::string keptDescription(std::string_view utf8) {
    if (utf8.size() <= kDescriptionWidth) return std::string(utf8);  // never more bytes in code page 932
    const auto bytes = utf8ToCp932(utf8);
    if (!bytes) return std::string(utf8);
    const std::size_t kept = keptDescriptionLength(*bytes);
    // Character for character, so that the kept ones stay the very code points
    // given (a round trip through code page 932 may change some, as 〜 to ～).
    std::size_t in = 0, out = 0;
    // Each turn steps over one character in both encodings, so when `in` reaches the cut, `out`
    // stands at the same character in the UTF-8 text.
    while (in < kept) {
        in += isCp932LeadByte(static_cast<unsigned char>((*bytes)[in])) ? 2 : 1;
        const auto lead = static_cast<unsigned char>(utf8[out]);
        out += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    }
    return std::string(utf8.substr(0, out));
}

void putContinuation(char* record, std::string_view cp932) {
    if (cp932.size() <= kDescriptionWidth) return;
    const std::size_t head = cp932CutWithin(cp932, kDescriptionWidth);
    const std::string_view tail = cp932.substr(head, keptDescriptionLength(cp932) - head);
    if (tail.empty()) return;

    char* ours = record + kContinuationOffset;
    // Blanking all 52 bytes first supplies the padding continuedDescription insists on and clears
    // whatever stood there.
    std::memset(ours, ' ', kContinuationWidth);
    std::memcpy(ours, kMark.data(), kMark.size());
    twoDigitsInto(ours + kHeadLengthAt, head);
    twoDigitsInto(ours + kTailLengthAt, tail.size());
    std::memcpy(ours + kTailAt, tail.data(), tail.size());
    // The check takes the field from the record, not from the description, so the field and its
    // padding must be final before this call.
    const std::string check = checkDigits(std::string_view(record + kDescriptionOffset, kDescriptionWidth),
                                          std::string_view(ours, kTailAt), tail);
    std::memcpy(ours + kCheckAt, check.data(), check.size());
}

}  // namespace morivane
