#include "model/date.h"

#include <cstdio>
#include <ctime>

namespace morivane {
namespace {

// Reads 1..maxDigits ASCII digits at pos.
bool readNumber(std::string_view t, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int n = 0;
    int count = 0;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9' && count < maxDigits) {
        n = n * 10 + (t[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return false;
    out = n;
    return true;
}

bool readLiteral(std::string_view t, std::size_t& pos, std::string_view lit) {
    if (t.substr(pos, lit.size()) != lit) return false;
    pos += lit.size();
    return true;
}

}  // namespace

bool Date::isValid(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

int Date::daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[m - 1];
}

std::optional<Date> Date::parse(std::string_view t) {
    Date d;
    std::size_t pos = 0;
    if (!readNumber(t, pos, 4, 4, d.year)) return std::nullopt;
    // The separators after year and month, by form.
    std::string_view sep2, tail;
    if (readLiteral(t, pos, "/")) {
        sep2 = "/";
    } else if (readLiteral(t, pos, "-")) {
        sep2 = "-";
    } else if (readLiteral(t, pos, "年")) {
        sep2 = "月";
        tail = "日";
    } else {
        return std::nullopt;
    }
    if (!readNumber(t, pos, 1, 2, d.month)) return std::nullopt;
    if (!readLiteral(t, pos, sep2)) return std::nullopt;
    if (!readNumber(t, pos, 1, 2, d.day)) return std::nullopt;
    if (!tail.empty() && !readLiteral(t, pos, tail)) return std::nullopt;
    if (pos != t.size()) return std::nullopt;
    if (!isValid(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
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

Date Date::lastDayOfMonth() const { return Date{year, month, daysInMonth(year, month)}; }

Date Date::firstDayOfNextMonth() const {
    return month == 12 ? Date{year + 1, 1, 1} : Date{year, month + 1, 1};
}

std::string todayText() { return Date::today().slashed(); }

}  // namespace morivane
