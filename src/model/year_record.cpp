/*
 * Reads and writes the business year as a 252-byte record: mark, version, two eight-digit dates,
 * blanks and a check. The writer fills the check last and the reader verifies it before it looks
 * at the dates.
 */
#include "model/year_record.h"

#include <cstring>
#include <string>

#include "model/crc16.h"

namespace morivane {
namespace {

constexpr std::string_view kMark = "MVYEAR";
constexpr char kVersion = '1';
constexpr std::size_t kVersionAt = 6;
constexpr std::size_t kStartAt = 7;
constexpr std::size_t kEndAt = 15;
constexpr std::size_t kDateWidth = 8;
// The check covers all the bytes before it, including the blanks from 23 to 247, which the reader
// does not otherwise examine.
constexpr std::size_t kCheckAt = 248;
constexpr std::size_t kRecordWidth = 252;

// Exactly eight digits naming a real day.
std::optional<Date> compactDate(std::string_view s) {
    if (s.size() != kDateWidth) return std::nullopt;
    int v[3] = {0, 0, 0};
    const std::size_t widths[3] = {4, 2, 2};
    // Runs on across the three parts: "20260331" yields 2026, 3 and 31.
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part)
        for (std::size_t i = 0; i < widths[part]; ++i, ++at) {
            if (s[at] < '0' || s[at] > '9') return std::nullopt;
            v[part] = v[part] * 10 + (s[at] - '0');
        }
    if (!Date::isValid(v[0], v[1], v[2])) return std::nullopt;
    return Date{v[0], v[1], v[2]};
}

}  // namespace

std::optional<BusinessYear> readYearRecord(std::string_view record) {
    if (record.size() < kRecordWidth) return std::nullopt;
    if (record.substr(0, kMark.size()) != kMark || record[kVersionAt] != kVersion) return std::nullopt;
    if (record.substr(kCheckAt, 4) != crc16Digits(record.substr(0, kCheckAt))) return std::nullopt;
    const auto start = compactDate(record.substr(kStartAt, kDateWidth));
    const auto end = compactDate(record.substr(kEndAt, kDateWidth));
    // A start equal to the end passes, as a year of one day.
    if (!start || !end || *end < *start) return std::nullopt;
    return BusinessYear{*start, *end};
}

// The caller's buffer must have room for 252 bytes, all of which are overwritten. The year is not
// validated here, so an end before the start would be written but refused on reading.
void putYearRecord(char* record, const BusinessYear& year) {
    std::memset(record, ' ', kRecordWidth);
    std::memcpy(record, kMark.data(), kMark.size());
    record[kVersionAt] = kVersion;
    const std::string start = year.start.compact(), end = year.end.compact();
    // Copies eight bytes whatever the string's length, so the date must have a full eight-digit
    // form.
    std::memcpy(record + kStartAt, start.data(), kDateWidth);
    std::memcpy(record + kEndAt, end.data(), kDateWidth);
    const std::string check = crc16Digits(std::string_view(record, kCheckAt));
    std::memcpy(record + kCheckAt, check.data(), check.size());
}

}  // namespace morivane
