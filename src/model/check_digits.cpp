/*
 * Computes a 16-bit CRC one bit at a time, highest bit first, and spells such a value as hex
 * digits.
 */
#include "model/check_digits.h"

namespace morivane {

std::uint16_t crc16(std::uint16_t crc, std::string_view bytes) {
    for (const char ch : bytes) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string hexDigits(std::uint16_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Highest four bits first, zeros kept: 0x00AF gives "00AF".
    return {kHex[value >> 12], kHex[(value >> 8) & 0xF], kHex[(value >> 4) & 0xF], kHex[value & 0xF]};
}

}  // namespace morivane
