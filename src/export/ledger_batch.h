// The two outputs over every account: the print of all ledgers and the ledger
// workbook (an index sheet of links, then one ledger sheet per account). Each
// computes every account's ledger and runs its checks before the engine
// starts, then uses one engine for the whole run.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "export/report_export.h"
#include "model/book.h"
#include "reports/report_period.h"

namespace morivane {

inline constexpr std::string_view kAllPrintedMessage = "すべて印刷しました。";

// Told (0, N) once the engine runs with the template open, then (k, N) after
// account k is filled (the last account of a print job: once the job is
// printed); N is the number of accounts.
using BatchProgress = std::function<void(int done, int total)>;

// Why a run over every account did not start; nothing was started then.
struct BatchRefusal {
    enum class Reason {
        Period,     // periodKind tells which period rule failed
        SheetName,  // an account name cannot name its sheet
        Ledger,     // an account's ledger cannot be computed (a sum out of range, a bad date)
    };
    Reason reason = Reason::Period;
    PeriodFailure::Kind periodKind = PeriodFailure::Kind::NoJournal;
    std::string message;
};

// Prints the ledger of every account, by position, over the whole journal:
// the opening row whenever the opening balance is not 0, every account's
// pages (also an account without rows: its header cells alone) numbered as
// its own print would number them. The accounts go in print jobs of up to 50
// in chart order, or one job per account when more than one copy is asked
// for. An empty journal prints each account with its opening row alone; an
// empty chart prints nothing. Each account is printed from a fresh copy of
// the ledger form, so no lines of the account before stay on its pages.
// Failures of the engine are SpreadsheetErrors.
std::optional<BatchRefusal> printAllLedgers(const Book& book, const BatchProgress& progress = {},
                                            const EngineFactory& engine = officeEngineFactory(),
                                            const PrintSettings& settings = {});

// The checks of the ledger workbook, in order: an empty journal, the date
// boxes the period uses, no row on or after the from-date, the from-date
// after the to-date, then every account name as a sheet name.
std::optional<BatchRefusal> checkLedgerWorkbook(const Book& book, const ReportPeriod& period);

// Saves the ledger workbook at target after the checks above: the template's
// index sheet first, then one copy of the ledger form per account named after
// it in chart order, each holding the account's ledger for the period, then
// any further sheets of the template; on the index, the company name in A1
// and a link to every later sheet from A4 down.
std::optional<BatchRefusal> saveLedgerWorkbook(const Book& book, const ReportPeriod& period,
                                               const std::filesystem::path& target,
                                               const BatchProgress& progress = {},
                                               const EngineFactory& engine = officeEngineFactory());

}  // namespace morivane
