/*
 * Turns typed date text into calendar days, and days back into text. Date::parse picks the Western
 * or the era reader by the first byte. Both readers are built on two small scanners that move a
 * shared position forward, and both put their result through the calendar check before returning
 * it. The whole text has to match, so trailing characters make it no date.
 */
#include "model/date.h"

#include <cstdio>
#include <ctime>

namespace morivane {
namespace {

// Reads 1..maxDigits ASCII digits at pos.
bool readNumber(std::string_view t, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int n = 0;
    int count = 0;
    // Stops after maxDigits even when more digits follow; the leftover digit then fails the
    // separator or the end check of the caller. "2025/123/1" reads month 12 and fails on the "3".
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9' && count < maxDigits) {
        n = n * 10 + (t[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return false;
    out = n;
    return true;
}

// Leaves pos alone on a mismatch, so callers can try one literal after another at the same place.
bool readLiteral(std::string_view t, std::size_t& pos, std::string_view lit) {
    if (t.substr(pos, lit.size()) != lit) return false;
    pos += lit.size();
    return true;
}

}  // namespace

bool Date::isValid(int y, int m, int d) {
    // The month range is tested before daysInMonth, which uses the month as a table index.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

int Date::daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2) {
        // 2000 is a leap year by the 400 rule, 1900 is not.
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[m - 1];
}

namespace {

// Years of the two eras a book may be dated in: the first day of each, and the
// last day of the one that ended.
struct Era {
    std::string_view letter;
    std::string_view name;
    Date first;
    std::optional<Date> last;
};
constexpr Era kEras[] = {
    {"R", "令和", {2019, 5, 1}, std::nullopt},
    {"H", "平成", {1989, 1, 8}, Date{2019, 4, 30}},
};

std::optional<Date> checked(const Date& d) {
    if (!Date::isValid(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

// m<sep>d, or m月d日 when sep is 年; the rest of the text must be used up.
bool readMonthDay(std::string_view t, std::size_t pos, std::string_view sep, Date& d) {
    const std::string_view monthSep = sep == "年" ? "月" : sep;
    if (!readNumber(t, pos, 1, 2, d.month) || !readLiteral(t, pos, monthSep)) return false;
    if (!readNumber(t, pos, 1, 2, d.day)) return false;
    if (sep == "年" && !readLiteral(t, pos, "日")) return false;
    return pos == t.size();
}

std::optional<Date> parseWestern(std::string_view t) {
    Date d;
    std::size_t pos = 0;
    if (!readNumber(t, pos, 4, 4, d.year)) return std::nullopt;
    if (pos == t.size()) return std::nullopt;
    // yyyymmdd: eight digits and nothing else.
    if (t.size() == 8 && t.find_first_not_of("0123456789") == std::string_view::npos) {
        // The digits are already known to be there, so the results of these two reads need no
        // test: "20250520" gives month 5 and day 20.
        std::size_t at = 4;
        readNumber(t, at, 2, 2, d.month);
        readNumber(t, at, 2, 2, d.day);
        return checked(d);
    }
    // The separator found after the year must also stand between month and day: "2025/5-20" is
    // refused.
    for (const std::string_view sep : {"/", "-", "年"}) {
        std::size_t at = pos;
        if (readLiteral(t, at, sep)) {
            if (!readMonthDay(t, at, sep, d)) return std::nullopt;
            return checked(d);
        }
    }
    return std::nullopt;
}

// R7/5/20, R7.5.20, 令和7年5月20日, 令和元年5月1日 and the same for H and 平成.
std::optional<Date> parseEra(std::string_view t) {
    for (const Era& era : kEras) {
        std::size_t pos = 0;
        std::string_view sep;
        int eraYear = 0;
        if (readLiteral(t, pos, era.name)) {
            if (readLiteral(t, pos, "元")) {
                eraYear = 1;
            } else if (!readNumber(t, pos, 1, 2, eraYear)) {
                return std::nullopt;
            }
            // Makes readMonthDay expect 月 and 日 after the numbers.
            sep = "年";
            if (!readLiteral(t, pos, sep)) return std::nullopt;
        } else if (readLiteral(t, pos, era.letter)) {
            if (!readNumber(t, pos, 1, 2, eraYear)) return std::nullopt;
            if (readLiteral(t, pos, "/")) {
                sep = "/";
            } else if (readLiteral(t, pos, ".")) {
                sep = ".";
            } else {
                return std::nullopt;
            }
        } else {
            continue;
        }
        if (eraYear < 1) return std::nullopt;
        Date d;
        if (!readMonthDay(t, pos, sep, d)) return std::nullopt;
        // Year 1 is the era's first year: R7 is 2019 - 1 + 7 = 2025, H31 is 1989 - 1 + 31 = 2019.
        d.year = era.first.year - 1 + eraYear;
        const auto day = checked(d);
        // A year shared by two eras is split by day: H31/4/30 passes and H31/5/1 does not, while
        // R1/5/1 passes and R1/4/30 does not.
        if (!day || *day < era.first || (era.last && *era.last < *day)) return std::nullopt;
        return day;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Date> Date::parse(std::string_view t) {
    // Empty text goes to parseEra, where no era matches and the result is nullopt.
    if (!t.empty() && t[0] >= '0' && t[0] <= '9') return parseWestern(t);
    return parseEra(t);
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Date::slashed() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", year, month, day);
    return buf;
}

std::string Date::compact() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

// The month must be 1 to 12 here, since daysInMonth does not check it.
Date Date::lastDayOfMonth() const { return Date{year, month, daysInMonth(year, month)}; }

Date Date::firstDayOfNextMonth() const {
    return month == 12 ? Date{year + 1, 1, 1} : Date{year, month + 1, 1};
}

std::string todayText() { return Date::today().slashed(); }

}  // namespace morivane
