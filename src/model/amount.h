// Money as the book computes it: fixed point, four decimals, signed 64-bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morivane {

class Amount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Amount() = default;
    static constexpr Amount fromUnits(std::int64_t units) { return Amount(units); }
    static constexpr Amount fromYen(std::int64_t yen) { return Amount(yen * kScale); }

    // True when the text follows the number rule of the amount fields.
    static bool isNumber(std::string_view text);
    // The text's value; nullopt when it is not a number or lies outside the range.
    static std::optional<Amount> parse(std::string_view text);

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    // Checked arithmetic: nullopt on overflow, never a wrapped value.
    std::optional<Amount> plus(Amount other) const;
    std::optional<Amount> minus(Amount other) const;
    std::optional<Amount> negated() const;

    // "#,##0": whole yen rounded half away from zero, never "-0".
    std::string format() const;

    friend constexpr bool operator==(Amount, Amount) = default;
    friend constexpr auto operator<=>(Amount, Amount) = default;

private:
    constexpr explicit Amount(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// What an amount field shows after losing the focus: a number in "#,##0",
// anything else (empty included) unchanged.
std::string reformatAmountText(std::string_view text);

}  // namespace morivane
