// Calendar days as the book stores and compares them.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace morivane {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    // Accepts yyyy/m/d, yyyy-m-d, yyyy年m月d日 (leading zeros optional) and
    // yyyymmdd with a four-digit year, and the era forms R7/5/20, R7.5.20,
    // 令和7年5月20日, 令和元年5月1日 (H and 平成 the same) within their era;
    // real calendar days only.
    static std::optional<Date> parse(std::string_view text);
    static bool isValid(int year, int month, int day);
    static int daysInMonth(int year, int month);
    static Date today();

    std::string slashed() const;  // "yyyy/mm/dd"
    std::string compact() const;  // "yyyymmdd"

    Date lastDayOfMonth() const;
    Date firstDayOfNextMonth() const;

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// Today in the short date form the fields are preset with.
std::string todayText();

}  // namespace morivane
