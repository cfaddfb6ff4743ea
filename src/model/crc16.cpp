#include "model/crc16.h"

#include <array>

namespace morivane {
namespace {

// A byte at a time: every entry record of a large journal may carry a block.
constexpr std::array<std::uint16_t, 256> kTable = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        auto crc = static_cast<std::uint16_t>(b << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        t[b] = crc;
    }
    return t;
}();

}  // namespace

std::uint16_t crc16(std::uint16_t crc, std::string_view bytes) {
    for (const char ch : bytes)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ static_cast<unsigned char>(ch)) & 0xFF]);
    return crc;
}

std::string crc16Digits(std::uint16_t crc) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {kHex[crc >> 12], kHex[(crc >> 8) & 0xF], kHex[(crc >> 4) & 0xF], kHex[crc & 0xF]};
}

}  // namespace morivane
