#include "export/ledger_batch.h"

#include <unordered_map>
#include <variant>
#include <vector>

#include "export/report_layouts.h"
#include "export/sheet_names.h"
#include "export/template_location.h"
#include "reports/ledger.h"

namespace morivane {
namespace {

constexpr int kIndexSheet = 1;
constexpr int kLedgerForm = 2;
constexpr int kFirstDataRow = 6;
constexpr int kFirstLinkRow = 4;

BatchRefusal periodRefusal(const PeriodFailure& f) {
    return BatchRefusal{BatchRefusal::Reason::Period, f.kind, f.message};
}

BatchRefusal ledgerRefusal(const ReportError& e) {
    return BatchRefusal{BatchRefusal::Reason::Ledger, PeriodFailure::Kind::NoJournal, e.message};
}

// Every account's ledger, in chart order, before any engine starts: a
// ledger that cannot be computed stops the run with nothing printed or saved.
std::variant<std::vector<ReportTable>, BatchRefusal> everyLedger(const Book& book, const PeriodRange& range,
                                                                 const LedgerOptions& options) {
    std::vector<ReportTable> tables;
    tables.reserve(book.accounts.size());
    for (std::size_t i = 0; i < book.accounts.size(); ++i) {
        auto table = ledger(book, book.accounts.at(i), range, options);
        if (auto* e = std::get_if<ReportError>(&table)) return ledgerRefusal(*e);
        tables.push_back(std::move(std::get<ReportTable>(table)));
    }
    return tables;
}

void tell(const BatchProgress& progress, std::size_t done, std::size_t total) {
    if (progress) progress(static_cast<int>(done), static_cast<int>(total));
}

std::variant<PeriodRange, BatchRefusal> workbookPeriod(const Book& book, const ReportPeriod& period) {
    // The empty journal comes first here, before the date boxes.
    if (book.journal.empty())
        return periodRefusal({PeriodFailure::Kind::NoJournal, std::string(kNoJournalMessage)});
    auto range = resolvePeriod(book.journal, period);
    if (auto* f = std::get_if<PeriodFailure>(&range)) return periodRefusal(*f);
    if (auto refused = checkAccountSheetNames(book.accounts))
        return BatchRefusal{BatchRefusal::Reason::SheetName, PeriodFailure::Kind::NoJournal, refused->message};
    return std::get<PeriodRange>(std::move(range));
}

// The template's own sheets other than the ledger form keep their names, so
// an account may not take one of them.
void checkTemplateSheetNames(Workbook& book, const AccountList& accounts) {
    std::unordered_map<std::string, std::string> taken;  // folded -> as the template has it
    for (int n = 1; n <= book.sheetCount(); ++n) {
        if (n == kLedgerForm) continue;
        const std::string name = book.sheet(n).name();
        taken.emplace(foldSheetNameCase(name), name);
    }
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts.at(i);
        const auto it = taken.find(foldSheetNameCase(a.name));
        if (it != taken.end())
            throw SpreadsheetError("科目「" + a.name + "」（コード「" + a.code + "」）の名前はテンプレートのシート「" +
                                   it->second + "」と同じため、シート名にできません。「勘定科目設定」で名前を変えてください。");
    }
}

}  // namespace

std::optional<BatchRefusal> printAllLedgers(const Book& book, const BatchProgress& progress,
                                            const EngineFactory& engine) {
    auto range = wholeJournal(book.journal);
    if (auto* e = std::get_if<ReportError>(&range)) return ledgerRefusal(*e);
    auto ledgers = everyLedger(book, std::get<PeriodRange>(range), LedgerOptions{.openingRowWheneverNotZero = true});
    if (auto* refused = std::get_if<BatchRefusal>(&ledgers)) return *refused;
    const auto& tables = std::get<std::vector<ReportTable>>(ledgers);

    const auto templatePath = findTemplate(templateFileName(ExportKind::Ledger));
    const auto running = engine();
    const auto workbook = running->openTemplate(templatePath);
    Sheet& sheet = workbook->sheet(kLedgerForm);
    tell(progress, 0, tables.size());
    for (std::size_t k = 0; k < tables.size(); ++k) {
        // Values only: the borders drawn for earlier accounts stay, as on the form.
        sheet.clearRowsFrom(kFirstDataRow);
        writeLedgerLayout(sheet, tables[k], book.info, book.accounts);
        workbook->print(sheet);
        tell(progress, k + 1, tables.size());
    }
    return std::nullopt;
}

std::optional<BatchRefusal> checkLedgerWorkbook(const Book& book, const ReportPeriod& period) {
    auto range = workbookPeriod(book, period);
    if (auto* refused = std::get_if<BatchRefusal>(&range)) return *refused;
    return std::nullopt;
}

std::optional<BatchRefusal> saveLedgerWorkbook(const Book& book, const ReportPeriod& period,
                                               const std::filesystem::path& target, const BatchProgress& progress,
                                               const EngineFactory& engine) {
    auto range = workbookPeriod(book, period);
    if (auto* refused = std::get_if<BatchRefusal>(&range)) return *refused;
    auto ledgers = everyLedger(book, std::get<PeriodRange>(range), {});
    if (auto* refused = std::get_if<BatchRefusal>(&ledgers)) return *refused;
    const auto& tables = std::get<std::vector<ReportTable>>(ledgers);
    const AccountList& accounts = book.accounts;

    const auto templatePath = findTemplate(templateFileName(ExportKind::LedgerWorkbook));
    const auto running = engine();
    const auto workbook = running->openTemplate(templatePath);
    Sheet& index = workbook->sheet(kIndexSheet);
    workbook->sheet(kLedgerForm);  // a template without the form fails here, before any work
    checkTemplateSheetNames(*workbook, accounts);
    tell(progress, 0, tables.size());

    // The form takes the first account's name before it is copied, so that a
    // copy may carry the form's own name when an account is called so.
    if (!tables.empty() && workbook->sheet(kLedgerForm).name() != accounts.at(0).name)
        workbook->sheet(kLedgerForm).rename(accounts.at(0).name);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const int position = kLedgerForm + static_cast<int>(i);
        // The copy is taken while the form is still empty: the next account's fresh sheet.
        if (i + 1 < tables.size()) workbook->copySheetAfter(position, accounts.at(i + 1).name);
        writeLedgerLayout(workbook->sheet(position), tables[i], book.info, accounts);
        tell(progress, i + 1, tables.size());
    }

    const int sheets = workbook->sheetCount();
    for (int k = kLedgerForm; k <= sheets; ++k) {
        const int accountIndex = k - kLedgerForm;
        const std::string name = static_cast<std::size_t>(accountIndex) < tables.size()
                                     ? accounts.at(static_cast<std::size_t>(accountIndex)).name
                                     : workbook->sheet(k).name();
        index.addSheetLink(kFirstLinkRow + k - kLedgerForm, 1, name, name);
    }
    index.write(1, 1, {{Cell::ofText(book.info.companyName)}});
    workbook->saveAs(target);
    return std::nullopt;
}

}  // namespace morivane
