#include "model/year_proposal.h"

#include <string>

namespace morivane {
namespace {

// Full-width digits and era letters as their half-width forms, blanks dropped,
// so that one reading serves what people type in either width.
std::string normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            ++i;
            continue;
        }
        if (text.substr(i, 3) == "\u3000") {  // the full-width blank
            i += 3;
            continue;
        }
        // U+FF10..U+FF19 are EF BC 90..99; U+FF21..U+FF3A are EF BC A1..BA.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            if (last >= 0x90 && last <= 0x99) {
                out += static_cast<char>('0' + (last - 0x90));
                i += 3;
                continue;
            }
            if (last >= 0xA1 && last <= 0xBA) {
                out += static_cast<char>('A' + (last - 0xA1));
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the digits at pos (at most maxDigits of them); pos moves past them.
std::optional<int> number(std::string_view t, std::size_t& pos, std::size_t maxDigits) {
    std::size_t end = pos;
    while (end < t.size() && isDigit(t[end])) ++end;
    if (end == pos || end - pos > maxDigits) return std::nullopt;
    int n = 0;
    for (; pos < end; ++pos) n = n * 10 + (t[pos] - '0');
    return n;
}

bool take(std::string_view t, std::size_t& pos, std::string_view literal) {
    if (t.substr(pos, literal.size()) != literal) return false;
    pos += literal.size();
    return true;
}

// The closing day: a month, and a day of it or 0 for its last day.
struct Closing {
    int month = 0;
    int day = 0;
};

// "3月", then "31日" or anything else for the month's end, at pos; pos moves past them.
std::optional<Closing> closingAt(std::string_view t, std::size_t& pos) {
    const auto month = number(t, pos, 2);
    if (!month || *month < 1 || *month > 12 || !take(t, pos, "月")) return std::nullopt;
    Closing c{*month, 0};
    std::size_t at = pos;
    if (const auto day = number(t, at, 2); day && take(t, at, "日")) {
        if (*day < 1 || *day > 31) return std::nullopt;
        c.day = *day;
        pos = at;
    }
    return c;
}

// The first "N月" of the text, wherever it stands ("決算3月期末" too).
std::optional<Closing> readClosing(std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isDigit(t[i]) || (i > 0 && isDigit(t[i - 1]))) continue;
        std::size_t pos = i;
        if (auto c = closingAt(t, pos)) return c;
    }
    return std::nullopt;
}

struct Era {
    std::string_view name;
    std::string_view letter;
    int yearBeforeFirst;  // the Western year of the era's year 0
};
constexpr Era kEras[] = {{"令和", "R", 2018}, {"平成", "H", 1988}, {"昭和", "S", 1925}};

// The year the 年度 text names, and, for "2026年3月期", the month it closes in.
struct FiscalYear {
    int year = 0;
    std::optional<Closing> closesIn;  // set when the year is the one the business year closes in
};

// After the year's number: "年3月期" (or 期末, 決算, 末) names the year the
// business year closes in; anything else ("年度", "年", "年4月〜…", nothing)
// the year it begins in.
FiscalYear withSuffix(std::string_view t, std::size_t pos, int year) {
    FiscalYear fy{year, std::nullopt};
    std::size_t at = pos;
    if (!take(t, at, "年") || take(t, at, "度")) return fy;
    const auto closing = closingAt(t, at);
    if (closing && (take(t, at, "期") || take(t, at, "決算") || take(t, at, "末"))) fy.closesIn = closing;
    return fy;
}

std::optional<FiscalYear> readFiscalYear(std::string_view t) {
    for (const Era& era : kEras) {
        for (const std::string_view mark : {era.name, era.letter}) {
            for (std::size_t found = t.find(mark); found != std::string_view::npos; found = t.find(mark, found + 1)) {
                std::size_t pos = found + mark.size();
                int eraYear = 0;
                if (mark == era.name && take(t, pos, "元")) {
                    eraYear = 1;
                } else if (const auto n = number(t, pos, 2)) {
                    eraYear = *n;
                } else {
                    continue;
                }
                if (eraYear < 1) continue;
                return withSuffix(t, pos, era.yearBeforeFirst + eraYear);
            }
        }
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!isDigit(t[i]) || (i > 0 && isDigit(t[i - 1]))) continue;
        std::size_t pos = i;
        const auto n = number(t, pos, 4);
        if (n && pos - i == 4) return withSuffix(t, pos, *n);
        while (i < t.size() && isDigit(t[i])) ++i;
    }
    return std::nullopt;
}

std::optional<Date> closingDay(int year, const Closing& c) {
    if (year < 1 || year > 9999) return std::nullopt;
    const int last = Date::daysInMonth(year, c.month);
    return Date{year, c.month, c.day == 0 || c.day > last ? last : c.day};
}

std::optional<Date> dayAfter(const std::optional<Date>& d) {
    if (!d) return std::nullopt;
    if (d->day < Date::daysInMonth(d->year, d->month)) return Date{d->year, d->month, d->day + 1};
    const Date next = d->firstDayOfNextMonth();
    if (next.year > 9999) return std::nullopt;
    return next;
}

}  // namespace

std::optional<BusinessYear> proposeBusinessYear(std::string_view closingPeriod, std::string_view fiscalYear) {
    const auto fy = readFiscalYear(normalized(fiscalYear));
    if (!fy) return std::nullopt;
    auto closing = readClosing(normalized(closingPeriod));
    if (!closing) closing = fy->closesIn;
    if (!closing) return std::nullopt;

    std::optional<Date> start, end;
    if (fy->closesIn) {
        end = closingDay(fy->year, *closing);
        start = dayAfter(closingDay(fy->year - 1, *closing));
    } else {
        // The business year begins in the year named: the day after a closing
        // day of that year, or of the year before for a year closing on 31 December.
        start = dayAfter(closingDay(fy->year, *closing));
        if (start && start->year != fy->year) start = dayAfter(closingDay(fy->year - 1, *closing));
        if (start) {
            end = closingDay(start->year, *closing);
            if (end && *end < *start) end = closingDay(start->year + 1, *closing);
        }
    }
    if (!start || !end) return std::nullopt;
    const BusinessYear year{*start, *end};
    if (!year.sound()) return std::nullopt;
    return year;
}

}  // namespace morivane
