#include "export/ledger_batch.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "export/report_layouts.h"
#include "export/sheet_names.h"
#include "export/template_location.h"
#include "reports/ledger.h"
#include "reports/posting_index.h"

namespace morivane {
namespace {

constexpr int kIndexSheet = 1;
constexpr int kLedgerForm = 2;
constexpr int kFirstLinkRow = 4;
constexpr std::size_t kAccountsPerPrintJob = 50;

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
    // One walk finds every account's rows, so the run stays linear in the journal.
    const PostingIndex postings(book.journal);
    LedgerOptions indexed = options;
    indexed.postings = &postings;
    for (std::size_t i = 0; i < book.accounts.size(); ++i) {
        auto table = ledger(book, book.accounts.at(i), range, indexed);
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
    // すべて is the business year, as in the single ledger.
    auto range = resolveReportPeriod(book, period);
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

// A sheet that passes every call on to another; the two below change a few.
class ForwardingSheet : public Sheet {
public:
    explicit ForwardingSheet(Sheet& inner) : inner_(inner) {}
    std::string name() const override { return inner_.name(); }
    void rename(const std::string& n) override { inner_.rename(n); }
    void write(int r, int c, const CellBlock& b) override { inner_.write(r, c, b); }
    void align(const CellRange& r, HorizontalAlignment a) override { inner_.align(r, a); }
    void format(const CellRange& r, CellFormat f) override { inner_.format(r, f); }
    void merge(const CellRange& r) override { inner_.merge(r); }
    void drawBorders(const std::vector<CellRange>& r, BorderKind k) override { inner_.drawBorders(r, k); }
    void clearRowsFrom(int r) override { inner_.clearRowsFrom(r); }
    void addSheetLink(int r, int c, const std::string& t, const std::string& x) override {
        inner_.addSheetLink(r, c, t, x);
    }

private:
    Sheet& inner_;
};

// The header cells every account sheet shares (company name, fiscal year,
// the formats of the header cells) are written once on the ledger form before
// it is copied; on the copies the same calls would change nothing and are
// left out. A call is left out only when it equals one the form received.
class FormHeader {
public:
    struct Call {
        enum class What { Write, Align, Format } what;
        CellRange range;
        int value = 0;
        CellBlock block;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // The form receives the header of the first account: a ledger without rows.
    void writeOn(Sheet& form, const ReportTable& first, const BookInfo& info) {
        Recorder recorder(form, calls_);
        writeLedgerLayout(recorder, ReportTable{first.frameCaption, first.columns, {}, first.accountCode}, info);
    }
    // A sheet that passes on every call the form did not already receive.
    class Filter;

private:
    // Passes every call on and keeps the writes and formats.
    class Recorder : public ForwardingSheet {
    public:
        Recorder(Sheet& inner, std::vector<Call>& calls) : ForwardingSheet(inner), calls_(calls) {}
        void write(int r, int c, const CellBlock& b) override {
            ForwardingSheet::write(r, c, b);
            calls_.push_back({Call::What::Write, {r, c, r, c}, 0, b});
        }
        void align(const CellRange& r, HorizontalAlignment a) override {
            ForwardingSheet::align(r, a);
            calls_.push_back({Call::What::Align, r, static_cast<int>(a), {}});
        }
        void format(const CellRange& r, CellFormat f) override {
            ForwardingSheet::format(r, f);
            calls_.push_back({Call::What::Format, r, static_cast<int>(f), {}});
        }

    private:
        std::vector<Call>& calls_;
    };

    std::vector<Call> calls_;
};

class FormHeader::Filter : public ForwardingSheet {
public:
    Filter(Sheet& inner, const FormHeader& header) : ForwardingSheet(inner), calls_(header.calls_) {}
    void write(int r, int c, const CellBlock& b) override {
        if (!received({Call::What::Write, {r, c, r, c}, 0, b})) ForwardingSheet::write(r, c, b);
    }
    void align(const CellRange& r, HorizontalAlignment a) override {
        if (!received({Call::What::Align, r, static_cast<int>(a), {}})) ForwardingSheet::align(r, a);
    }
    void format(const CellRange& r, CellFormat f) override {
        if (!received({Call::What::Format, r, static_cast<int>(f), {}})) ForwardingSheet::format(r, f);
    }

private:
    bool received(const Call& call) const {
        for (const Call& c : calls_)
            if (c == call) return true;
        return false;
    }
    const std::vector<Call>& calls_;
};

// Fills one copy of the ledger form per table, the form itself taking the
// first, the copies right behind it in table order. Each copy is taken
// before any row is written, so every account starts on a fresh form. The
// sheets take the account names when names are given (the form renamed
// first, so that a copy may carry the form's own name), else the engine's.
void fillAccountSheets(Workbook& workbook, int formPosition, std::span<const ReportTable> tables, const BookInfo& info,
                       const AccountList* names,
                       const std::function<void(std::size_t done)>& filled) {
    if (tables.empty()) return;
    const auto nameOf = [&](std::size_t i) { return names ? names->at(i).name : std::string(); };
    FormHeader header;
    Sheet& form = workbook.sheet(formPosition);
    if (names && form.name() != nameOf(0)) form.rename(nameOf(0));
    header.writeOn(form, tables[0], info);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const int position = formPosition + static_cast<int>(i);
        // The copy is taken before the rows are written: the next account's fresh sheet.
        if (i + 1 < tables.size()) workbook.copySheetAfter(position, nameOf(i + 1));
        FormHeader::Filter sheet(workbook.sheet(position), header);
        writeLedgerLayout(sheet, tables[i], info);
        if (filled) filled(i + 1);
    }
}

}  // namespace

std::optional<BatchRefusal> printAllLedgers(const Book& book, const BatchProgress& progress,
                                            const EngineFactory& engine, const PrintSettings& settings) {
    auto range = wholeJournal(book.journal);
    if (auto* e = std::get_if<ReportError>(&range)) return ledgerRefusal(*e);
    auto ledgers = everyLedger(book, std::get<PeriodRange>(range), LedgerOptions{.openingRowWheneverNotZero = true});
    if (auto* refused = std::get_if<BatchRefusal>(&ledgers)) return *refused;
    const auto& tables = std::get<std::vector<ReportTable>>(ledgers);

    const auto templatePath = findTemplate(templateFileName(ReportKind::Ledger));
    const auto running = engine();
    // A print job per batch of accounts, each account on a fresh copy of the
    // form: a job of its own per account costs far more than its pages, and
    // one workbook of every account grows dearer with each sheet it holds.
    // More than one copy keeps a job per account, so that each account's
    // copies still come together.
    const std::size_t perJob = settings.copies > 1 ? 1 : kAccountsPerPrintJob;
    auto workbook = running->openTemplate(templatePath);
    workbook->sheet(kLedgerForm);  // a template without the form fails here, before any print
    tell(progress, 0, tables.size());
    for (std::size_t first = 0; first < tables.size(); first += perJob) {
        const std::size_t count = std::min(perJob, tables.size() - first);
        if (!workbook) workbook = running->openTemplate(templatePath);
        workbook->keepOnly(workbook->sheet(kLedgerForm));
        fillAccountSheets(*workbook, 1, {tables.data() + first, count}, book.info, nullptr, [&](std::size_t done) {
            // The last account of a job counts once the job is printed.
            if (done < count) tell(progress, first + done, tables.size());
        });
        workbook->printAll(settings);
        workbook.reset();
        tell(progress, first + count, tables.size());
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

    const auto templatePath = findTemplate(templateFileName(ReportKind::Ledger));
    const auto running = engine();
    const auto workbook = running->openTemplate(templatePath);
    Sheet& index = workbook->sheet(kIndexSheet);
    workbook->sheet(kLedgerForm);  // a template without the form fails here, before any work
    checkTemplateSheetNames(*workbook, accounts);
    tell(progress, 0, tables.size());

    fillAccountSheets(*workbook, kLedgerForm, tables, book.info, &accounts,
                      [&](std::size_t done) { tell(progress, done, tables.size()); });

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
