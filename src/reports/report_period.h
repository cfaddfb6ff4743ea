// The period a report covers and the rules every report shares to find its
// journal rows: the first row, the end date and the checks with their messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/book.h"
#include "model/date.h"
#include "reports/report_error.h"

namespace morivane {

inline constexpr std::string_view kNoJournalMessage = "仕訳がないので集計できません";
inline constexpr std::string_view kNothingToReportMessage = "集計対象がありません。";
inline constexpr std::string_view kPeriodOrderMessage = "日付を正しく設定してください。";
inline constexpr std::string_view kInvalidDateMessage = "正しい日付を入力してください。";
// The windows' word for a from-date after the to-date, and for a business year
// whose first day is after its last (the command line keeps kPeriodOrderMessage).
inline constexpr std::string_view kReversedPeriodMessage = "開始日が終了日より後になっています。";

// The period options of a report dialog, the date texts exactly as typed.
struct ReportPeriod {
    enum class Kind { All, AnyPeriod, FromStart };
    Kind kind = Kind::All;
    std::string fromText;  // AnyPeriod only
    std::string toText;    // AnyPeriod and FromStart
};

// The journal rows a report takes. Positions are 0-based.
struct PeriodRange {
    ReportPeriod period;              // what was asked, for the captions
    std::size_t firstRow = 0;         // the first row taken
    std::size_t endRow = 0;           // one past the last row taken: the first later-dated row, or the end
    Date endDate;                     // the last day taken; unset only for an empty whole-journal range
    std::optional<Date> fromDate;     // AnyPeriod: rows before it are brought forward, not listed
    std::optional<BusinessYear> year; // すべて over the book's business year: the days the period line names
    bool atOpening = false;           // a book without entries and without a day to name: 期首現在
};

// Why a period cannot be reported; the windows react by kind (which box gets
// the focus, whether the result window stays open), the command line prints
// the message.
struct PeriodFailure {
    enum class Kind {
        InvalidFromDate,  // kInvalidDateMessage, focus on the from-date box
        InvalidToDate,    // kInvalidDateMessage, focus on the to-date box
        NoJournal,        // kNoJournalMessage
        NothingToReport,  // kNothingToReportMessage: no row on or after the from-date
        FromAfterTo,      // kPeriodOrderMessage
        BadEntry,         // an entry's date text is not a date; the message names it
    };
    Kind kind;
    std::string message;
};

using PeriodResult = std::variant<PeriodRange, PeriodFailure>;

// Checks in this order: the date texts the period uses (from, then to), the
// empty journal, then for AnyPeriod a row on or after the from-date and the
// from-date not later than the to-date (compared as calendar days).
PeriodResult resolvePeriod(const JournalList& journal, const ReportPeriod& period);

// What the reports of a period (the income statement, the ledger, the journal
// report) cover: すべて is the business year where the book has one, the
// entries dated within it (rows are taken from the first dated on or after its
// first day, up to the last dated on or before its last day); otherwise, and
// for the other periods, as resolvePeriod.
PeriodResult resolveReportPeriod(const Book& book, const ReportPeriod& period);

// The day the balance sheet and the trial balance stand at. A book with
// entries as resolvePeriod (すべて: the last entry's day); a book without
// entries shows its opening position, at the to-date, else the business year's
// first day, else at the opening itself (atOpening). The date texts are
// checked first as resolvePeriod checks them.
PeriodResult resolveAsAt(const Book& book, const ReportPeriod& period);

// The date line of a report as at a day: "2005/03/31現在", or "期首現在".
std::string asAtLine(const PeriodRange& range);

// The whole journal without checks, for runs over every account: an empty
// journal gives an empty range rather than a message.
ReportResult<PeriodRange> wholeJournal(const JournalList& journal);

}  // namespace morivane
