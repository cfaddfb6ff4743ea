// The check that marks our additions to the book file: CRC-16/CCITT-FALSE
// (polynomial 0x1021, start 0xFFFF) written as four upper-case hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morivane {

inline constexpr std::uint16_t kCrcStart = 0xFFFF;

// The CRC after the bytes, going on from crc; start with kCrcStart.
std::uint16_t crc16(std::uint16_t crc, std::string_view bytes);

// "1A2B".
std::string hexDigits(std::uint16_t value);

}  // namespace morivane
