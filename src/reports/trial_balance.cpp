/*
 * Builds the table in two passes. The first adds the debit and credit amounts of the journal rows
 * to their accounts by name; the second goes through the chart in its order, adds opening balances
 * and writes a row for each account with a figure on either side. The column sums grow along with
 * the rows and form the total line, with a difference line below it when the two balance columns
 * disagree. Sums stay exact until cell turns them into report cells, and a figure that does not
 * fit becomes an error there.
 */
#include "reports/trial_balance.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "model/classification.h"
#include "reports/exact_sum.h"
#include "reports/journal_walk.h"

namespace morivane {
namespace {

using Row = ReportRow;
// Index of the account name, the middle one of five cells: debit figures stand to its left, credit
// figures to its right.
constexpr std::size_t kNameCell = 2;

struct Sides {
    ExactSum debit;
    ExactSum credit;
};

// Where an account's opening balance goes: +1 the debit side, -1 the credit
// side, 0 nowhere (a category that is none of the five).
int openingSide(std::string_view category) { return balanceSign(category, PostingSide::Debit); }

ReportError totalOutOfRange(std::string_view label) {
    return ReportError{"合計残高試算表の「" + std::string(label) + "」が計算できる範囲を超えました。"};
}

// fmt(x), or empty for an exact 0 when the cell may stay empty.
std::optional<ReportCell> cell(ExactSum s, bool emptyWhenZero) {
    if (emptyWhenZero && s.isZero()) return ReportCell();
    // Unlike the empty cell above, nullopt means that the sum does not fit an Amount, and the
    // caller turns it into an error.
    const auto a = s.amount();
    if (!a) return std::nullopt;
    return ReportCell::ofAmount(*a);
}

}  // namespace

const std::vector<ReportColumn>& trialBalanceColumns() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const std::vector<ReportColumn> columns{
        {"借方残高", 1700, Alignment::Right}, {"借方合計", 1700, Alignment::Right},
        {"勘定科目", 2400, Alignment::Center}, {"貸方合計", 1700, Alignment::Right},
        {"貸方残高", 1700, Alignment::Right},
    };
    return columns;
}

bool isTrialBalanceDifference(const ReportRow& row) {
    return row.size() > kNameCell && row[kNameCell].text == kTrialBalanceDifference;
}

ReportResult<ReportTable> trialBalance(const Book& book, const PeriodRange& range) {
    // The keys are views into the book's own account names, so the chart must stay as it is while
    // this map is in use.
    std::unordered_map<std::string_view, Sides> byName;
    for (const Account& a : book.accounts) byName.try_emplace(a.name);

    for (std::size_t i = 0; i < range.endRow; ++i) {
        const JournalEntry& e = walkRow(book.journal, i);
        // A name the chart does not hold is passed over before its amount is read, so that amount
        // cannot fail the report.
        if (const auto it = byName.find(e.debitAccount); it != byName.end()) {
            auto amount = readEntryAmount(e, e.debitAmount);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            it->second.debit.add(std::get<Amount>(amount));
        }
        if (const auto it = byName.find(e.creditAccount); it != byName.end()) {
            auto amount = readEntryAmount(e, e.creditAmount);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            it->second.credit.add(std::get<Amount>(amount));
        }
    }

    std::vector<Row> rows;
    ExactSum drBalances, drTotal, crTotal, crBalances;
    for (const Account& a : book.accounts) {
        // A copy: the opening balance goes into this row's sums and not into the map.
        Sides s = byName.at(a.name);
        // The opening balance joins the total of its side, so an account without entries still
        // gets a row when it opened with a balance.
        if (const int side = openingSide(a.category); side != 0) {
            auto opening = readOpeningBalance(a);
            if (auto* err = std::get_if<ReportError>(&opening)) return *err;
            (side > 0 ? s.debit : s.credit).add(std::get<Amount>(opening));
        }
        // Both sides are tested, not their difference: an account debited and credited 500 keeps
        // its row, with empty balance cells.
        if (s.debit.isZero() && s.credit.isZero()) continue;
        // Only one balance cell is filled: debit 800 and credit 300 give 500 on the debit side,
        // the reverse gives -500, shown as 500 on the credit side.
        ExactSum net = s.debit;
        net.add(s.credit, -1);
        const ExactSum drBalance = net.sign() > 0 ? net : ExactSum();
        const ExactSum crBalance = net.sign() < 0 ? net.negated() : ExactSum();
        const auto c0 = cell(drBalance, true), c1 = cell(s.debit, true), c3 = cell(s.credit, true),
                   c4 = cell(crBalance, true);
        if (!c0 || !c1 || !c3 || !c4) return sumOutOfRange(a.name);
        rows.push_back(Row{*c0, *c1, a.name, *c3, *c4});
        drBalances.add(drBalance);
        drTotal.add(s.debit);
        crTotal.add(s.credit);
        crBalances.add(crBalance);
    }

    // The total line prints its zeros, so a table without account rows still shows four figures.
    const auto t0 = cell(drBalances, false), t1 = cell(drTotal, false), t3 = cell(crTotal, false),
               t4 = cell(crBalances, false);
    if (!t0 || !t1 || !t3 || !t4) return totalOutOfRange("合計");
    rows.push_back(Row{*t0, *t1, "合計", *t3, *t4});

    if (!(drBalances == crBalances)) {
        // The difference goes on the smaller side, as the figure that would balance it.
        ExactSum difference = drBalances;
        difference.add(crBalances, -1);
        // Debit balances of 900 against credit balances of 1,000 give -100, so 100 goes into the
        // debit balance cell.
        const bool debitSmaller = difference.sign() < 0;
        const auto d = cell(debitSmaller ? difference.negated() : difference, false);
        if (!d) return totalOutOfRange(kTrialBalanceDifference);
        Row r(5);
        r[kNameCell] = ReportCell(kTrialBalanceDifference);
        r[debitSmaller ? 0 : 4] = *d;
        rows.push_back(std::move(r));
    }
    return ReportTable{asAtLine(range), trialBalanceColumns(), std::move(rows)};
}

}  // namespace morivane
