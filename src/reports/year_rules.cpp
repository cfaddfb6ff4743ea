/*
 * Answers the windows' questions about the business year from the book and the dates handed in,
 * keeping no state; a year the book holds goes before a proposed one.
 */
#include "reports/year_rules.h"

#include "model/year_proposal.h"

namespace morivane {

std::optional<BusinessYear> yearToConfirm(const BookInfo& info) {
    if (info.year) return info.year;
    return proposeBusinessYear(info.closingPeriod, info.fiscalYear);
}

Date entryDateStart(const Book& book, const Date& today) {
    const auto& year = book.info.year;
    std::optional<Date> latest;
    // The journal is in date order; an entry whose date is no date is passed over.
    for (std::size_t i = book.journal.size(); i-- > 0 && !latest;) latest = Date::parse(book.journal.at(i).date);
    if (!year) return latest.value_or(today);
    if (!latest) return year->start;
    // In a year from 2025/04/01 to 2026/03/31, a latest entry of 2025/01/15 gives 2025/04/01 and
    // one of 2026/05/10 gives 2026/03/31.
    if (*latest < year->start) return year->start;
    if (year->end < *latest) return year->end;
    return *latest;
}

bool outsideYear(const BookInfo& info, const Date& day) { return info.year && !info.year->contains(day); }

std::string outsideYearQuestion(const BusinessYear& year) {
    return "日付が会計期間（" + year.spanText() + "）の外です。このまま追加しますか？";
}

bool yearHasEnded(const BusinessYear& year, const Date& today) { return year.end < today; }

std::string yearNotEndedQuestion(const BusinessYear& year) {
    return "会計期間はまだ終わっていません（" + year.end.slashed() + " まで）。次年度の帳簿を作成しますか？";
}

}  // namespace morivane
