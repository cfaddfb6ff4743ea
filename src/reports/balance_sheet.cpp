/*
 * Builds the sheet in two phases. First, asset, liability and capital accounts get a slot with
 * their opening balance, one pass over the journal gathers their movements, and each slot is moved
 * on to its closing balance. Then a Layout writes rows from those slots, block by block, while the
 * running totals ta, tl and k grow. The profit needs all three totals plus the undistributed
 * accounts, so its row is inserted last, at a position remembered earlier. An overflow at any step
 * ends the report with an error naming the account or total.
 */
#include "reports/balance_sheet.h"

#include <limits>
#include <span>
#include <optional>
#include <string>

#include "model/classification.h"
#include "reports/account_movements.h"

namespace morivane {
namespace {

using Row = ReportRow;
constexpr std::size_t kCells = 6;

// One account of the sheet. The balance holds the opening value first and is overwritten with the
// closing value before any row is written. The pointer refers into the book, which must stay
// unchanged while slots are in use.
struct Slot {
    const Account* account;
    Amount balance;
};

Row row(std::size_t column, std::string_view text) {
    Row r(kCells);
    r[column] = ReportCell(text);
    return r;
}

ReportError totalOutOfRange(std::string_view label) {
    return ReportError{"貸借対照表の「" + std::string(label) + "」が計算できる範囲を超えました。"};
}

// A block lists the accounts that match its one rule and sums them.
enum class Match { Section, Subsection };

// Collects the rows in writing order. It only refers to the slots, so the vector passed in must
// outlive it, and their balances must be final before accounts() is called.
class Layout {
public:
    explicit Layout(const std::vector<Slot>& slots) : slots_(slots) {}

    void heading(std::size_t column, std::string_view text) { rows_.push_back(row(column, text)); }
    void empty() { rows_.push_back(Row(kCells)); }
    void total(std::string_view label, Amount value) {
        rows_.push_back(row(2, label));
        rows_.back()[5] = ReportCell::ofAmount(value);
    }

    // The accounts with a balance, summed; the total goes on the last row
    // written, the heading itself when no account is listed.
    std::optional<Amount> accounts(Match match, std::string_view name, bool writeTotal) {
        Amount sum;
        for (const Slot& s : slots_) {
            const std::string& key = match == Match::Section ? s.account->section : s.account->subsection;
            // Accounts at zero are left out of the listing, which cannot change the sum.
            if (key != name || s.balance.isZero()) continue;
            Row r(kCells);
            r[3] = s.account->name;
            r[4] = ReportCell::ofAmount(s.balance);
            rows_.push_back(std::move(r));
            const auto next = sum.plus(s.balance);
            // The rows added so far stay in place on overflow; callers give up the whole table
            // then.
            if (!next) return std::nullopt;
            sum = *next;
        }
        // This needs at least one row, so a heading must be written before the block's accounts.
        if (writeTotal) rows_.back()[5] = ReportCell::ofAmount(sum);
        return sum;
    }

    std::size_t size() const { return rows_.size(); }
    void insert(std::size_t position, Row r) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(r));
    }
    std::vector<Row> take() { return std::move(rows_); }

private:
    const std::vector<Slot>& slots_;
    std::vector<Row> rows_;
};

// Exact sums of a few totals, checked once against the fixed-point range.
std::optional<Amount> combine(std::initializer_list<std::pair<int, Amount>> terms) {
    // A few 64-bit terms cannot overflow 128 bits, so an intermediate value may leave the 64-bit
    // range as long as the final sum is back inside it.
    __int128 sum = 0;
    for (const auto& [sign, value] : terms) sum += sign * static_cast<__int128>(value.units());
    if (sum < std::numeric_limits<std::int64_t>::min() || sum > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Amount::fromUnits(static_cast<std::int64_t>(sum));
}

}  // namespace

const std::vector<ReportColumn>& balanceSheetColumns() {
    static const std::vector<ReportColumn> columns{
        {"項目", 1440, Alignment::Left}, {"項目", 1440, Alignment::Left},  {"項目2", 1440, Alignment::Left},
        {"科目", 1440, Alignment::Left}, {"金額", 1440, Alignment::Right}, {"合計", 1440, Alignment::Right},
    };
    return columns;
}

ReportResult<ReportTable> balanceSheet(const Book& book, const PeriodRange& range) {
    std::vector<Slot> slots;
    MovementsByName movements;
    for (const Account& a : book.accounts) {
        if (a.category != kAsset && a.category != kLiability && a.category != kCapital) continue;
        auto opening = readOpeningBalance(a);
        if (auto* e = std::get_if<ReportError>(&opening)) return *e;
        slots.push_back(Slot{&a, std::get<Amount>(opening)});
        // The key views the name inside the book's account, not a copy. Accounts sharing a name
        // share one movement, since try_emplace keeps the existing one.
        movements.try_emplace(a.name);
    }
    // Every row from the first one up to the as-at date, whatever the period's first row.
    if (auto e = collectMovements(book.journal, 0, range.endRow, movements)) return *e;
    for (Slot& s : slots) {
        const auto balance =
            movements.at(s.account->name).applyTo(s.balance, balanceSign(s.account->category, PostingSide::Debit));
        if (!balance) return sumOutOfRange(s.account->name);
        s.balance = *balance;
    }

    Layout layout(slots);
    std::optional<Amount> ta = Amount{}, tl = Amount{}, k = Amount{};
    // Adds a block's sum to a running total and empties the total when either step overflows. It
    // dereferences the total unchecked, which holds because write returns at the first failure and
    // nothing is added afterwards.
    const auto add = [](std::optional<Amount>& into, const std::optional<Amount>& block) {
        into = block ? into->plus(*block) : std::nullopt;
        return into.has_value();
    };

    struct Block {
        std::size_t column;
        std::string_view name;
        Match match;
        std::optional<Amount>* total;  // nullptr for a heading without accounts of its own
    };
    // 固定資産 has no total pointer: its accounts are listed and summed under the three subsections
    // below it, so matching the section as well would count them twice.
    const Block assets[] = {
        {1, "流動資産", Match::Section, &ta},      {1, "固定資産", Match::Section, nullptr},
        {2, "有形固定資産", Match::Subsection, &ta}, {2, "無形固定資産", Match::Subsection, &ta},
        {2, "投資等", Match::Subsection, &ta},     {1, "繰延資産", Match::Section, &ta},
    };
    const Block liabilities[] = {
        {1, "流動負債", Match::Section, &tl},
        {1, "固定負債", Match::Section, &tl},
    };
    const Block capitalAbove[] = {
        {1, "資本金", Match::Section, &k},           {1, "資本剰余金", Match::Section, nullptr},
        {2, "資本準備金", Match::Subsection, &k},     {2, "その他資本準備金", Match::Subsection, &k},
        {1, "利益剰余金", Match::Section, nullptr},   {2, "利益準備金", Match::Subsection, &k},
        {2, "任意積立金", Match::Subsection, &k},
    };
    const Block capitalBelow[] = {
        {2, "その他有価証券評価差額金", Match::Section, &k},
        {2, "自己株式", Match::Section, &k},
    };
    // Writes the blocks in array order, and the order of the arrays is therefore the order on the
    // sheet. Each block with a total pointer puts its sum on its last row and adds it to that
    // total.
    const auto write = [&](std::span<const Block> blocks) -> std::optional<ReportError> {
        for (const Block& b : blocks) {
            layout.heading(b.column, b.name);
            if (!b.total) continue;
            if (!add(*b.total, layout.accounts(b.match, b.name, true))) return totalOutOfRange(b.name);
        }
        return std::nullopt;
    };

    layout.heading(0, "資産の部");
    if (auto e = write(assets)) return *e;
    layout.total("資産合計", *ta);
    layout.empty();

    layout.heading(0, "負債の部");
    if (auto e = write(liabilities)) return *e;
    layout.total("負債合計", *tl);
    layout.empty();

    layout.heading(0, "資本の部");
    if (auto e = write(capitalAbove)) return *e;
    layout.heading(2, "当期未処分利益");
    // These accounts are kept out of k and get no total here, because the figure shown for the
    // group must also include the profit, which is not known yet.
    const auto w = layout.accounts(Match::Subsection, "繰越利益", false);
    if (!w) return totalOutOfRange("当期未処分利益");
    // The 当期利益 row goes right below the 繰越利益 accounts, once P is known.
    const std::size_t profitRow = layout.size();
    if (auto e = write(capitalBelow)) return *e;
    // Equity is taken as assets minus liabilities rather than summed from the capital rows. With
    // assets 100 and liabilities 60 it is 40, and the profit below is chosen so that the capital
    // rows add up to the same 40.
    const auto equity = combine({{1, *ta}, {-1, *tl}});
    if (!equity) return totalOutOfRange("資本合計");
    layout.total("資本合計", *equity);
    layout.total("負債および資本合計", *ta);

    // 当期利益 is what makes the capital side balance: TA − TL − K, K being
    // the capital blocks and W.
    const auto profit = combine({{1, *ta}, {-1, *tl}, {-1, *k}, {-1, *w}});
    if (!profit) return totalOutOfRange("当期利益");
    const auto undistributed = combine({{1, *w}, {1, *profit}});
    if (!undistributed) return totalOutOfRange("当期未処分利益");
    Row profitLine(kCells);
    profitLine[3] = "当期利益";
    profitLine[4] = ReportCell::ofAmount(*profit);
    profitLine[5] = ReportCell::ofAmount(*undistributed);
    // Inserting pushes the later capital blocks and totals down by one row, which is why it waits
    // until everything else is written.
    layout.insert(profitRow, std::move(profitLine));

    return ReportTable{asAtLine(range), balanceSheetColumns(), layout.take()};
}

}  // namespace morivane
