// The business year (会計期間) of a book as two calendar days, both inside it.
#pragma once

#include <optional>
#include <string>

#include "model/date.h"

namespace morivane {

struct BusinessYear {
    Date start;
    Date end;  // never before start

    // Real days, the first not after the last: only such a year is saved.
    bool sound() const;
    bool contains(const Date& d) const { return !(d < start) && !(end < d); }
    // "2025/04/01〜2026/03/31".
    std::string spanText() const;
    // The next year's: both days a year on, 29 February becoming the 28th,
    // and an end on the last day of a month staying on its last day; none past
    // the year 9999, which no date of a book can name.
    std::optional<BusinessYear> following() const;

    friend constexpr bool operator==(const BusinessYear&, const BusinessYear&) = default;
};


}  // namespace morivane
