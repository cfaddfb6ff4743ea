// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection, no
// final xor): the check of every block of ours in a book file's unused bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morivane {

// Continues a check over more bytes; start with kCrc16Start.
inline constexpr std::uint16_t kCrc16Start = 0xFFFF;
std::uint16_t crc16(std::uint16_t crc, std::string_view bytes);

// The check as stored: four upper-case hex digits.
std::string crc16Digits(std::uint16_t crc);

// The stored form of the check of the bytes alone.
inline std::string crc16Digits(std::string_view bytes) { return crc16Digits(crc16(kCrc16Start, bytes)); }

}  // namespace morivane
