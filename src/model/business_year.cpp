#include "model/business_year.h"

namespace morivane {
namespace {

Date sameDayNextYear(const Date& d) {
    Date next{d.year + 1, d.month, d.day};
    if (!Date::isValid(next.year, next.month, next.day)) next.day = Date::daysInMonth(next.year, next.month);
    return next;
}

}  // namespace

bool BusinessYear::sound() const {
    return Date::isValid(start.year, start.month, start.day) && Date::isValid(end.year, end.month, end.day) &&
           !(end < start);
}

std::string BusinessYear::spanText() const { return start.slashed() + "〜" + end.slashed(); }

std::optional<BusinessYear> BusinessYear::following() const {
    if (end.year >= 9999) return std::nullopt;
    Date nextEnd = sameDayNextYear(end);
    // A year that closes at the end of February closes there again, also on a
    // 29th: else that day would lie in neither year.
    if (end.day == Date::daysInMonth(end.year, end.month)) nextEnd.day = Date::daysInMonth(nextEnd.year, nextEnd.month);
    return BusinessYear{sameDayNextYear(start), nextEnd};
}

}  // namespace morivane
