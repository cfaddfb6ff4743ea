// The business year in record 3 of the book file, a record the plain format
// leaves unused, in a form that marks itself:
//   0..5     "MVYEAR"
//   6        version "1"
//   7..14    first day, yyyymmdd
//   15..22   last day, yyyymmdd
//   23..247  blank
//   248..251 CRC-16/CCITT-FALSE of bytes 0..247, four upper-case hex digits
// Anything else there (blanks, an older program's bytes) is no year.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/business_year.h"

namespace morivane {

inline constexpr std::uint64_t kYearRecord = 3;  // counted from 1

// The year the record holds when every part of it is sound and the first day
// is not after the last; nullopt otherwise.
std::optional<BusinessYear> readYearRecord(std::string_view record);

// Writes the whole record (252 bytes) for the year.
void putYearRecord(char* record, const BusinessYear& year);

}  // namespace morivane
