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
constexpr std::size_t kCheckAt = kTailAt + kMaxContinuedBytes;

std::string checkDigits(std::string_view field, std::string_view numbers, std::string_view tail) {
    return crc16Digits(crc16(crc16(crc16(kCrc16Start, field), numbers), tail));
}

std::optional<std::size_t> twoDigits(std::string_view s) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return std::nullopt;
    return static_cast<std::size_t>((s[0] - '0') * 10 + (s[1] - '0'));
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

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
    if (!head || !tail || *head > kDescriptionWidth || *tail < 1 || *tail > kMaxContinuedBytes) return std::nullopt;

    const std::string_view field = record.substr(kDescriptionOffset, kDescriptionWidth);
    const std::string_view rest = ours.substr(kTailAt, *tail);
    if (!blank(field.substr(*head)) || !blank(ours.substr(kTailAt + *tail, kMaxContinuedBytes - *tail)))
        return std::nullopt;
    if (ours.substr(kCheckAt, 4) != checkDigits(field, ours.substr(0, kTailAt), rest)) return std::nullopt;

    std::string whole;
    whole.reserve(*head + *tail);
    whole.append(field.substr(0, *head)).append(rest);
    // Only the form the writer makes: the field cut where the writer cuts it.
    if (cp932CutWithin(whole, kDescriptionWidth) != *head) return std::nullopt;
    return whole;
}

void putContinuation(char* record, std::string_view cp932) {
    if (cp932.size() <= kDescriptionWidth) return;
    const std::size_t head = cp932CutWithin(cp932, kDescriptionWidth);
    const std::string_view rest = cp932.substr(head);
    const std::string_view tail = rest.substr(0, cp932CutWithin(rest, kMaxContinuedBytes));
    if (tail.empty()) return;

    char* ours = record + kContinuationOffset;
    std::memset(ours, ' ', kContinuationWidth);
    std::memcpy(ours, kMark.data(), kMark.size());
    twoDigitsInto(ours + kHeadLengthAt, head);
    twoDigitsInto(ours + kTailLengthAt, tail.size());
    std::memcpy(ours + kTailAt, tail.data(), tail.size());
    const std::string check = checkDigits(std::string_view(record + kDescriptionOffset, kDescriptionWidth),
                                          std::string_view(ours, kTailAt), tail);
    std::memcpy(ours + kCheckAt, check.data(), check.size());
}

}  // namespace morivane
