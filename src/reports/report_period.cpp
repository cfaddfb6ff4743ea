/*
 * Turns the period options into a range of journal rows, or into the reason why there is none. The
 * date texts are parsed first, then the journal's dates are walked to find the first row and the
 * row after the last. resolvePeriod holds the general rule; resolveReportPeriod replaces it for
 * すべて when the book has a business year and entries, and resolveAsAt when the journal is empty.
 * wholeJournal skips the options altogether.
 */
#include "reports/report_period.h"

#include "reports/journal_walk.h"

namespace morivane {
namespace {

using Kind = ReportPeriod::Kind;

PeriodFailure failure(PeriodFailure::Kind kind, std::string_view message) {
    return PeriodFailure{kind, std::string(message)};
}

// Fills endDate's rows from firstRow on: the walk stops at the first row dated
// later, as the journal's date order allows.
std::optional<ReportError> findEndRow(const JournalList& journal, PeriodRange& range) {
    // When the first row is already later than the end date, endRow equals firstRow and the range
    // is empty. Rows after the stopping point are not read, so a bad date there does not fail the
    // period.
    std::size_t row = range.firstRow;
    for (; row < journal.size(); ++row) {
        auto date = readEntryDate(walkRow(journal, row));
        if (auto* e = std::get_if<ReportError>(&date)) return *e;
        if (std::get<Date>(date) > range.endDate) break;
    }
    range.endRow = row;
    return std::nullopt;
}

// The days of the date texts the period uses, from-date first; a text that
// is no date fails.
struct PeriodDays {
    // Unset where the kind of period does not use the day: both for すべて, from for FromStart.
    std::optional<Date> from, to;
};
std::variant<PeriodDays, PeriodFailure> readPeriodDays(const ReportPeriod& period) {
    PeriodDays days;
    if (period.kind == Kind::AnyPeriod) {
        days.from = Date::parse(period.fromText);
        if (!days.from) return failure(PeriodFailure::Kind::InvalidFromDate, kInvalidDateMessage);
    }
    if (period.kind != Kind::All) {
        days.to = Date::parse(period.toText);
        if (!days.to) return failure(PeriodFailure::Kind::InvalidToDate, kInvalidDateMessage);
    }
    return days;
}

}  // namespace

PeriodResult resolvePeriod(const JournalList& journal, const ReportPeriod& period) {
    const auto days = readPeriodDays(period);
    if (const auto* f = std::get_if<PeriodFailure>(&days)) return *f;
    const auto& [from, to] = std::get<PeriodDays>(days);
    if (journal.empty()) return failure(PeriodFailure::Kind::NoJournal, kNoJournalMessage);

    PeriodRange range;
    range.period = period;
    if (period.kind == Kind::All) {
        // The end day is the date of the last row in journal order; no greatest date is searched
        // for.
        auto last = readEntryDate(journal.at(journal.size() - 1));
        if (auto* e = std::get_if<ReportError>(&last)) return failure(PeriodFailure::Kind::BadEntry, e->message);
        range.endDate = std::get<Date>(last);
    } else {
        range.endDate = *to;
    }

    if (period.kind == Kind::AnyPeriod) {
        std::size_t row = 0;
        for (; row < journal.size(); ++row) {
            auto date = readEntryDate(walkRow(journal, row));
            if (auto* e = std::get_if<ReportError>(&date)) return failure(PeriodFailure::Kind::BadEntry, e->message);
            if (std::get<Date>(date) >= *from) break;
        }
        // Tested before the order of the two dates: with a last entry on 2005/03/31, a from-date
        // of 2005/04/01 reports nothing to list even if the to-date is earlier still.
        if (row == journal.size()) return failure(PeriodFailure::Kind::NothingToReport, kNothingToReportMessage);
        // Calendar days, not texts: 2004/4/1 is before 2004/12/31.
        if (*from > *to) return failure(PeriodFailure::Kind::FromAfterTo, kPeriodOrderMessage);
        range.firstRow = row;
        range.fromDate = from;
    }

    if (auto e = findEndRow(journal, range)) return failure(PeriodFailure::Kind::BadEntry, e->message);
    return range;
}

PeriodResult resolveReportPeriod(const Book& book, const ReportPeriod& period) {
    const auto& year = book.info.year;
    // Without a business year or without entries the general rule applies, including its message
    // for an empty journal.
    if (period.kind != Kind::All || !year || book.journal.empty()) return resolvePeriod(book.journal, period);
    PeriodRange range;
    range.period = period;
    range.year = year;
    range.endDate = year->end;
    const JournalList& journal = book.journal;
    // Every date is read, as すべて reads the whole journal.
    range.firstRow = journal.size();
    range.endRow = journal.size();
    for (std::size_t row = 0; row < journal.size(); ++row) {
        auto date = readEntryDate(walkRow(journal, row));
        if (auto* e = std::get_if<ReportError>(&date)) return failure(PeriodFailure::Kind::BadEntry, e->message);
        const Date& d = std::get<Date>(date);
        // For a year from 2004/04/01 to 2005/03/31 and rows dated 2004/03/31, 2004/04/01,
        // 2005/03/31 and 2005/04/01, firstRow becomes 1 and endRow 3, so both boundary days are
        // taken.
        if (range.firstRow == journal.size() && !(d < year->start)) range.firstRow = row;
        if (range.endRow == journal.size() && year->end < d) range.endRow = row;
    }
    // Entries before the year but none in it: nothing is taken.
    if (range.endRow < range.firstRow) range.firstRow = range.endRow;
    return range;
}

PeriodResult resolveAsAt(const Book& book, const ReportPeriod& period) {
    if (!book.journal.empty()) return resolvePeriod(book.journal, period);
    // The checks of the date texts, then the position before any entry.
    const auto days = readPeriodDays(period);
    if (const auto* f = std::get_if<PeriodFailure>(&days)) return *f;
    const auto& [from, to] = std::get<PeriodDays>(days);
    // A from-date is present only for AnyPeriod, where the to-date has been parsed too, so reading
    // it here is sound.
    if (from && *to < *from) return failure(PeriodFailure::Kind::FromAfterTo, kPeriodOrderMessage);
    // Both row positions stay 0: there are no rows, and the range carries just the day to show.
    PeriodRange range;
    range.period = period;
    if (to)
        range.endDate = *to;
    else if (book.info.year)
        range.endDate = book.info.year->start;
    else
        range.atOpening = true;
    return range;
}

std::string asAtLine(const PeriodRange& range) {
    // At the opening endDate has not been set, so the flag must be tested before the date is
    // formatted.
    return range.atOpening ? std::string("期首現在") : range.endDate.slashed() + "現在";
}

ReportResult<PeriodRange> wholeJournal(const JournalList& journal) {
    PeriodRange range;
    // The range returned here has no rows and an unset endDate, so a caller must not print its
    // date.
    if (journal.empty()) return range;
    auto last = readEntryDate(journal.at(journal.size() - 1));
    if (auto* e = std::get_if<ReportError>(&last)) return *e;
    range.endDate = std::get<Date>(last);
    if (auto e = findEndRow(journal, range)) return *e;
    return range;
}

}  // namespace morivane
