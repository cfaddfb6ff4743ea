/*
 * Sums the revenue and expense accounts over a period and lays them out as seven section blocks,
 * broken by four profit lines. Movements are gathered by account name, turned into one signed
 * amount per account, and passed to the layout, which writes each block and hands back its total.
 * The profit lines are computed from those totals, so a block has to be written before the first
 * line that counts it. A sum out of range ends the statement with an error.
 */
#include "reports/income_statement.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "model/classification.h"
#include "reports/account_movements.h"

namespace morivane {
namespace {

using Row = ReportRow;
constexpr std::size_t kCells = 5;

// By the section alone, whatever the category: +1 for the expense sections,
// which grow with debits, -1 for the revenue sections, 0 for a section that is
// none of the seven and is never counted.
int sectionSign(std::string_view section) {
    for (auto s : sectionsOf(kExpense))
        if (s == section) return 1;
    for (auto s : sectionsOf(kRevenue))
        if (s == section) return -1;
    return 0;
}

// Points into the book's account list, so the book must outlive the slots.
struct Slot {
    const Account* account;
    Amount amount;
};

Row row(std::string_view item, std::string_view name = {}, ReportCell amount = {}, ReportCell total = {}) {
    return Row{ReportCell(item), ReportCell(name), std::move(amount), std::move(total), ReportCell()};
}

// Holds a reference to the slots, which must stay alive and unchanged while blocks are written.
// take() moves the rows out, so it comes last.
class Layout {
public:
    explicit Layout(const std::vector<Slot>& slots) : slots_(slots) {}

    // The heading, the accounts of the section with an amount, and the
    // section's total on the last row written.
    std::optional<Amount> block(std::string_view section) {
        // Pushed before the loop so that a last row exists even for a section without amounts; the
        // total, zero, then stands beside the heading itself.
        rows_.push_back(row(section));
        Amount total;
        for (const Slot& s : slots_) {
            if (s.account->section != section || s.amount.isZero()) continue;
            rows_.push_back(row({}, s.account->name, ReportCell::ofAmount(s.amount)));
            const auto sum = total.plus(s.amount);
            if (!sum) return std::nullopt;
            total = *sum;
        }
        // With accounts of 300 and 200 the total 500 lands in the fourth cell of the row showing
        // 200, not on a row of its own.
        rows_.back()[3] = ReportCell::ofAmount(total);
        return total;
    }
    void line(std::string_view label, Amount value) { rows_.push_back(row(label, {}, {}, ReportCell::ofAmount(value))); }
    void empty() { rows_.push_back(Row(kCells)); }
    std::vector<Row> take() { return std::move(rows_); }

private:
    const std::vector<Slot>& slots_;
    std::vector<Row> rows_;
};

ReportError totalOutOfRange(std::string_view label) {
    return ReportError{"損益計算書の「" + std::string(label) + "」が計算できる範囲を超えました。"};
}

}  // namespace

std::string periodLine(const Book& book, const PeriodRange& range) {
    if (range.year) return "自" + range.year->start.slashed() + "至" + range.year->end.slashed() + "（単位：円）";
    // Needs a journal with at least one entry; the callers test for an empty one first.
    std::string from = book.journal.at(0).date;
    if (range.period.kind == ReportPeriod::Kind::AnyPeriod) {
        // The from-date as typed; yyyymmdd and the era forms as the book writes dates.
        const std::string& typed = range.period.fromText;
        const bool digitsOnly = typed.find_first_not_of("0123456789") == std::string::npos;
        const bool western = !typed.empty() && typed[0] >= '0' && typed[0] <= '9' && !digitsOnly;
        // Typed text such as 2004/4/1 starts with a digit and holds a non-digit, so it stays as
        // typed, while 20040401 becomes 2004/04/01. Text without a parsed date is also left as it
        // is.
        from = western || !range.fromDate ? typed : range.fromDate->slashed();
    }
    return "自" + from + "至" + range.endDate.slashed() + "（単位：円）";
}

const std::vector<ReportColumn>& incomeStatementColumns() {
    static const std::vector<ReportColumn> columns{
        {"項目", 3000, Alignment::Left},  {"科目", 2000, Alignment::Left}, {"金額", 1440, Alignment::Right},
        {"合計", 1440, Alignment::Right}, {"", 10, Alignment::Left},
    };
    return columns;
}

ReportResult<ReportTable> incomeStatement(const Book& book, const PeriodRange& range) {
    const std::string caption = book.journal.empty() ? std::string() : periodLine(book, range);

    std::vector<Slot> slots;
    MovementsByName movements;
    for (const Account& a : book.accounts) {
        if (a.category != kRevenue && a.category != kExpense) continue;
        slots.push_back(Slot{&a, Amount{}});
        // The same test as in the loop below, so at() there finds an entry for each name it asks
        // for.
        if (sectionSign(a.section) != 0) movements.try_emplace(a.name);
    }
    if (auto e = collectMovements(book.journal, range.firstRow, range.endRow, movements)) return *e;
    for (Slot& s : slots) {
        const int sign = sectionSign(s.account->section);
        if (sign == 0) continue;
        // Starts from zero, so opening balances play no part in the statement.
        const auto amount = movements.at(s.account->name).applyTo(Amount{}, sign);
        if (!amount) return sumOutOfRange(s.account->name);
        s.amount = *amount;
    }

    Layout layout(slots);
    std::array<std::optional<Amount>, 8> t{};  // t[1]..t[7], as the statement numbers its blocks
    const std::array<std::string_view, 8> sections{"", "売上高", "売上原価", "販売費および一般管理費",
                                                   "営業外収益", "営業外費用", "特別利益", "特別損失"};
    // Each profit line: the blocks so far, revenue added and expenses taken off.
    const std::array<int, 8> signs{0, 1, -1, -1, 1, -1, 1, -1};
    // Blocks 1 to last must already hold totals, as they are dereferenced unchecked. Totals of
    // 1000, 600 and 250 give 1000 - 600 = 400 up to block 2 and 400 - 250 = 150 up to block 3. The
    // sum runs in 128 bits, so only the final result has to fit an amount.
    const auto profitUpTo = [&](int last) -> std::optional<Amount> {
        __int128 sum = 0;
        for (int k = 1; k <= last; ++k) sum += signs[k] * static_cast<__int128>(t[k]->units());
        if (sum < std::numeric_limits<std::int64_t>::min() || sum > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        return Amount::fromUnits(static_cast<std::int64_t>(sum));
    };
    struct Stage {
        int lastBlock;
        std::string_view label;
    };
    constexpr Stage kStages[] = {{2, "売上総利益"}, {3, "営業利益"}, {5, "経常利益"}, {7, "当期利益"}};
    int next = 1;
    for (const Stage& stage : kStages) {
        // next carries over between stages, so each block is written once: 1 and 2, then 3, then 4
        // and 5, then 6 and 7.
        for (; next <= stage.lastBlock; ++next)
            if (!(t[next] = layout.block(sections[next]))) return totalOutOfRange(sections[next]);
        const auto profit = profitUpTo(stage.lastBlock);
        if (!profit) return totalOutOfRange(stage.label);
        layout.line(stage.label, *profit);
        layout.empty();
    }

    return ReportTable{caption, incomeStatementColumns(), layout.take()};
}

}  // namespace morivane
