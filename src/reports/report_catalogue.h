// Every report the program makes, in one place: its kind, the name the
// report settings list it under, how it reads the period options and how it
// is computed. The report settings dialog and the command line both go by
// this catalogue; a new report is one entry here and its compute function.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

// How a report reads the period options.
enum class PeriodUse {
    Period,        // over the period chosen
    AsAtDate,      // at the period's end: 任意の期間 is not offered, and stands at its to-date
    WholeJournal,  // every month of the journal, whatever the options say
    None,          // the book as it is, also without entries
};

// What a report is computed from.
struct ReportInput {
    const Book& book;
    const PeriodRange* range;  // the rows the period takes; nullptr for PeriodUse::None
    std::string_view account;  // the account of an account's report
};

struct ReportEntry {
    ReportKind kind;
    // The name in the settings' list of statements; an account's report is
    // listed under the account's name instead.
    std::string_view caption;
    bool ofAccount = false;
    PeriodUse period = PeriodUse::Period;
    ReportResult<ReportTable> (*compute)(const ReportInput& input) = nullptr;
};

// In the order the settings list the statements.
std::span<const ReportEntry> reportCatalogue();
const ReportEntry& reportEntry(ReportKind kind);

// The period as the report reads the options chosen: a report at a date
// stands at the to-date of 任意の期間; one over the whole journal takes all.
ReportPeriod periodFor(const ReportEntry& entry, ReportPeriod chosen);
// The rows the report takes for the options chosen: すべて over the business
// year for a report over a period, the opening position of a book without
// entries for one at a date, the whole journal for the monthly trend.
PeriodResult resolveFor(const ReportEntry& entry, const Book& book, const ReportPeriod& chosen);
// Whether the report reads a from-date, and a to-date, from the options.
bool takesFromDate(const ReportEntry& entry);
bool takesToDate(const ReportEntry& entry);

// An account, or a report's name, that is not in the list it was looked up in.
std::string notListedMessage(std::string_view name);

}  // namespace morivane
