#include "reports/ledger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/classification.h"
#include "reports/journal_walk.h"

namespace morivane {
namespace {

constexpr std::string_view kOpeningLabel = "前期繰越";
constexpr std::string_view kBroughtForwardLabel = "繰越";
constexpr std::string_view kMonthEndLabel = "次月繰越";
constexpr std::string_view kNewMonthLabel = "前月繰越";

using Row = ReportRow;
using Failure = std::optional<ReportError>;

// The account as the ledger needs it: the name the journal is matched by, the
// category that signs the balance, and the balance it opens with.
struct Subject {
    std::string_view name;
    std::string_view category;
    Amount opening;
    std::string_view code;  // empty when no account bears the name
};

// The entry's date as yyyy/mm/dd; a stored date is already in that form.
std::string dateCell(const JournalEntry& entry, const Date& date) {
    const std::string& t = entry.date;
    if (t.size() == 10 && t[4] == '/' && t[7] == '/') return t;
    return date.slashed();
}

Row makeRow(std::string date, std::string_view counter, std::string_view description, ReportCell debit,
            ReportCell credit, ReportCell balance) {
    return Row{std::move(date), ReportCell(counter), ReportCell(description),
               std::move(debit), std::move(credit), std::move(balance)};
}

// One run over the journal for one account. The month totals are kept by
// month number alone, as a book holds one business year.
class LedgerRun {
public:
    LedgerRun(const JournalList& journal, const Subject& subject)
        : journal_(journal), subject_(subject), balance_(subject.opening) {}

    // rows: the positions of the entries naming the account, ascending.
    Failure run(const PeriodRange& range, bool openingRow, std::span<const std::uint32_t> rows) {
        if (openingRow && !subject_.opening.isZero()) {
            const ReportCell text = ReportCell::ofAmount(subject_.opening);
            rows_.push_back(
                makeRow({}, {}, kOpeningLabel, subject_.category == kAsset ? text : ReportCell(),
                        subject_.category == kLiability || subject_.category == kCapital ? text : ReportCell(), text));
        }
        // Without a from-date the rows before the first one taken (entries
        // before the business year) are no part of the journal reported.
        std::size_t k = 0;
        if (!range.fromDate)
            k = static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), range.firstRow) - rows.begin());
        if (k == rows.size()) return std::nullopt;  // no postings of the account to report
        rows_.reserve(rows_.size() + rows.size() - k + (rows.size() - k) / 8 + 40);
        if (auto f = seed(journal_.at(rows[k]))) return f;

        if (range.fromDate) {
            // Before the period: postings and carries count, nothing is listed.
            for (; k < rows.size() && rows[k] < range.firstRow; ++k)
                if (auto f = postEntry(walkRowAt(journal_, rows, k), false)) return f;
            const Amount dr = debitTotal_[lastMonth_], cr = creditTotal_[lastMonth_];
            if (!dr.isZero() || !cr.isZero()) {
                const auto difference = dr > cr ? dr.minus(cr) : cr.minus(dr);
                if (!difference) return overflow();
                rows_.push_back(makeRow({}, {}, kBroughtForwardLabel, ReportCell::ofAmount(dr), ReportCell::ofAmount(cr),
                                        ReportCell::ofAmount(*difference)));
            }
        }
        for (; k < rows.size() && rows[k] < range.endRow; ++k)
            if (rows[k] >= range.firstRow)
                if (auto f = postEntry(walkRowAt(journal_, rows, k), true)) return f;
        // The last month stays open.
        return std::nullopt;
    }

    std::vector<Row> takeRows() { return std::move(rows_); }

private:
    ReportError overflow() const { return sumOutOfRange(subject_.name); }

    // The first entry naming the account, wherever it lies, opens the first
    // month and takes the opening balance into that month's totals.
    Failure seed(const JournalEntry& first) {
        auto date = readEntryDate(first);
        if (auto* e = std::get_if<ReportError>(&date)) return *e;
        lastMonth_ = std::get<Date>(date).month;
        lastYear_ = std::get<Date>(date).year;
        if (subject_.category == kAsset)
            debitTotal_[lastMonth_] = subject_.opening;
        else if (subject_.category == kLiability || subject_.category == kCapital)
            creditTotal_[lastMonth_] = subject_.opening;
        return std::nullopt;
    }

    // Both sides are tested, debit first, so an entry with the account on
    // both sides gives two rows.
    Failure postEntry(const JournalEntry& entry, bool listed) {
        const bool debit = entry.debitAccount == subject_.name;
        const bool credit = entry.creditAccount == subject_.name;
        if (!debit && !credit) return std::nullopt;
        auto date = readEntryDate(entry);
        if (auto* e = std::get_if<ReportError>(&date)) return *e;
        if (debit)
            if (auto f = postSide(entry, std::get<Date>(date), PostingSide::Debit, listed)) return f;
        if (credit)
            if (auto f = postSide(entry, std::get<Date>(date), PostingSide::Credit, listed)) return f;
        return std::nullopt;
    }

    Failure postSide(const JournalEntry& entry, const Date& date, PostingSide side, bool listed) {
        const bool isDebit = side == PostingSide::Debit;
        const std::string& text = isDebit ? entry.debitAmount : entry.creditAmount;
        auto read = readEntryAmount(entry, text);
        if (auto* e = std::get_if<ReportError>(&read)) return *e;
        const Amount amount = std::get<Amount>(read);

        const int month = date.month;
        if (month != lastMonth_)
            if (auto f = changeMonth(lastMonth_, month, listed)) return f;
        lastMonth_ = month;
        lastYear_ = date.year;

        const int sign = balanceSign(subject_.category, side);
        if (sign != 0) {
            const auto next = sign > 0 ? balance_.plus(amount) : balance_.minus(amount);
            if (!next) return overflow();
            balance_ = *next;
        }
        Amount& total = isDebit ? debitTotal_[month] : creditTotal_[month];
        const auto sum = total.plus(amount);
        if (!sum) return overflow();
        total = *sum;

        if (listed) {
            if (isDebit)
                rows_.push_back(makeRow(dateCell(entry, date), entry.creditAccount, entry.description,
                                        ReportCell::ofStoredAmount(text, amount), {},
                                        ReportCell::ofAmount(balance_)));
            else
                rows_.push_back(makeRow(dateCell(entry, date), entry.debitAccount, entry.description, {},
                                        ReportCell::ofStoredAmount(text, amount),
                                        ReportCell::ofAmount(balance_)));
        }
        return std::nullopt;
    }

    // Closes month m: the smaller side is brought up to the larger one, and
    // the difference opens month n (which may lie after a gap).
    Failure changeMonth(int m, int n, bool listed) {
        const Amount dr = debitTotal_[m], cr = creditTotal_[m];
        const Date first{lastYear_, m, 1};
        if (dr == cr) {
            if (listed) rows_.push_back(makeRow({}, {}, {}, ReportCell::ofAmount(dr), ReportCell::ofAmount(dr), {}));
            return std::nullopt;
        }
        const bool debitLarger = dr > cr;
        const auto difference = debitLarger ? dr.minus(cr) : cr.minus(dr);
        if (!difference) return overflow();
        Amount& carriedInto = debitLarger ? debitTotal_[n] : creditTotal_[n];
        const auto carried = carriedInto.plus(*difference);
        if (!carried) return overflow();
        carriedInto = *carried;
        if (listed) {
            const ReportCell diff = ReportCell::ofAmount(*difference);
            const ReportCell larger = ReportCell::ofAmount(debitLarger ? dr : cr);
            rows_.push_back(makeRow(first.lastDayOfMonth().slashed(), {}, kMonthEndLabel, debitLarger ? ReportCell() : diff,
                                    debitLarger ? diff : ReportCell(), {}));
            rows_.push_back(makeRow({}, {}, {}, larger, larger, {}));
            rows_.push_back(makeRow(first.firstDayOfNextMonth().slashed(), {}, kNewMonthLabel,
                                    debitLarger ? diff : ReportCell(), debitLarger ? ReportCell() : diff, diff));
        }
        return std::nullopt;
    }

    const JournalList& journal_;
    Subject subject_;
    Amount balance_;
    std::array<Amount, 13> debitTotal_{};  // slot 0 unused: months count from 1
    std::array<Amount, 13> creditTotal_{};
    int lastMonth_ = 0;
    int lastYear_ = 0;
    std::vector<Row> rows_;
};

ReportResult<ReportTable> build(const Book& book, const Subject& subject, const PeriodRange& range,
                                bool openingRow, const PostingIndex* index) {
    LedgerRun run(book.journal, subject);
    std::vector<std::uint32_t> own;
    if (!index) own = rowsNaming(book.journal, subject.name);
    if (auto f = run.run(range, openingRow, index ? index->rowsOf(subject.name) : std::span<const std::uint32_t>(own)))
        return *f;
    return ReportTable{std::string(subject.name), ledgerColumns(), run.takeRows(), std::string(subject.code)};
}

}  // namespace

const std::vector<ReportColumn>& ledgerColumns() {
    static const std::vector<ReportColumn> columns{
        {"日付", 1400, Alignment::Left},  {"相手科目", 1400, Alignment::Center}, {"適用", 3000, Alignment::Left},
        {"借方", 1300, Alignment::Right}, {"貸方", 1300, Alignment::Right},       {"残高", 1300, Alignment::Right},
    };
    return columns;
}

bool isLedgerTotalsRow(const ReportRow& row) {
    return row.size() >= 3 && row[0].empty() && row[1].empty() && row[2].empty();
}

ReportResult<ReportTable> ledger(const Book& book, std::string_view accountName, const PeriodRange& range) {
    Subject subject{accountName, {}, Amount{}};
    if (const Account* account = book.accounts.findByName(accountName)) {
        auto opening = readOpeningBalance(*account);
        if (auto* e = std::get_if<ReportError>(&opening)) return *e;
        subject.category = account->category;
        subject.opening = std::get<Amount>(opening);
        subject.code = account->code;
    }
    return build(book, subject, range, range.period.kind != ReportPeriod::Kind::AnyPeriod, nullptr);
}

ReportResult<ReportTable> ledger(const Book& book, const Account& account, const PeriodRange& range,
                                 const LedgerOptions& options) {
    auto opening = readOpeningBalance(account);
    if (auto* e = std::get_if<ReportError>(&opening)) return *e;
    const Subject subject{account.name, account.category, std::get<Amount>(opening), account.code};
    return build(book, subject, range,
                 options.openingRowWheneverNotZero || range.period.kind != ReportPeriod::Kind::AnyPeriod,
                 options.postings);
}

}  // namespace morivane
