// Sums kept exact in 128 bits and brought back to an amount once, so a long
// column of figures is rounded and range-checked at its end only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "model/amount.h"

namespace morivane {

class ExactSum {
public:
    ExactSum() = default;
    explicit ExactSum(__int128 units) : units_(units) {}

    void add(Amount a, int sign = 1) { units_ += sign * static_cast<__int128>(a.units()); }
    void add(ExactSum s, int sign = 1) { units_ += sign * s.units_; }

    __int128 units() const { return units_; }
    bool isZero() const { return units_ == 0; }
    int sign() const { return units_ > 0 ? 1 : units_ < 0 ? -1 : 0; }
    ExactSum negated() const { return ExactSum(-units_); }

    // nullopt when the sum lies outside what an amount holds.
    std::optional<Amount> amount() const {
        if (units_ < std::numeric_limits<std::int64_t>::min() || units_ > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        return Amount::fromUnits(static_cast<std::int64_t>(units_));
    }

    friend bool operator==(ExactSum a, ExactSum b) { return a.units_ == b.units_; }
    friend bool operator<(ExactSum a, ExactSum b) { return a.units_ < b.units_; }

private:
    __int128 units_ = 0;
};

}  // namespace morivane
