/*
 * Runs the book's rules over its rows and collects each breach as a finding instead of stopping at
 * the first. checkBook puts accounts and entries into the requested order, then passes them
 * through checkAccounts, checkOpenings and checkEntries, which append to one shared Findings list.
 * Positions in the messages are therefore positions in that order. The checks parse the text
 * fields themselves, so unreadable values become findings too, and a check that needs a value that
 * did not parse is skipped for that row. checkTable turns the result into report rows.
 */
#include "reports/book_check.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "model/classification.h"
#include "model/date.h"
#include "reports/exact_sum.h"

namespace morivane {
namespace {

// Returns pointers to the rows in the requested order without moving the list. The pointers refer
// into the list, so it must not change while they are in use. Listed keeps the list's own order;
// Stored sorts by identity.
template <class Row, std::string Row::*Key>
std::vector<const Row*> inOrder(const KeyedList<Row, Key>& list, CheckOrder order) {
    std::vector<std::pair<RowId, const Row*>> rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) rows.emplace_back(list.idAt(i), &list.at(i));
    // A list hands out identities in arrival order.
    const auto byArrival = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The test first saves the sort when the list already stands in arrival order.
    if (order == CheckOrder::Stored && !std::is_sorted(rows.begin(), rows.end(), byArrival))
        std::sort(rows.begin(), rows.end(), byArrival);
    std::vector<const Row*> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(r.second);
    return out;
}

bool contains(std::span<const std::string_view> list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Accepts one to four ASCII digits, so 0012 passes, while an empty code, 12345 and full-width
// digits do not.
bool isCode(std::string_view code) {
    return !code.empty() && code.size() <= 4 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string quoted(std::string_view text) { return "「" + std::string(text) + "」"; }

// A location, spelled out only for a finding.
struct Place {
    std::string_view list;  // "勘定科目 ", "仕訳 ", or the whole name
    std::size_t index = 0;  // 0-based; ignored when numbered is false
    bool numbered = true;
    std::string text() const { return std::string(list) + (numbered ? std::to_string(index + 1) : std::string()); }
};

class Findings {
public:
    void add(const Place& place, std::string_view code, std::string message) {
        list_.push_back(CheckFinding{place.text(), std::string(code), std::move(message)});
    }
    std::vector<CheckFinding> take() { return std::move(list_); }

private:
    std::vector<CheckFinding> list_;
};

// "借方金額「x」は数値ではありません", without the full stop.
std::string numberProblem(std::string_view what, std::string_view text) {
    // Text that is a number but did not parse is taken as out of range, so call this only after
    // Amount::parse has failed.
    return std::string(what) + quoted(text) +
           (Amount::isNumber(text) ? "は計算できる範囲を超えています" : "は数値ではありません");
}

// An empty opening balance counts as 0, as the reports read it.
std::optional<Amount> openingValue(const Account& a) {
    if (a.openingBalance.empty()) return Amount{};
    return Amount::parse(a.openingBalance);
}

// Checks the accounts one by one, and one account can yield several findings. The maps are keyed
// by views into the book's strings and keep the first position of each code and name.
void checkAccounts(const std::vector<const Account*>& accounts, Findings& out) {
    std::unordered_map<std::string_view, std::size_t> codes, names;  // first position of each
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Account& a = *accounts[i];
        const Place where{"勘定科目 ", i};
        // try_emplace leaves an existing entry alone, so later duplicates all point at the first
        // one: with the same code at positions 2, 5 and 7, both 5 and 7 name account 2.
        if (const auto [it, fresh] = codes.try_emplace(a.code, i + 1); !fresh)
            out.add(where, "duplicate-code",
                    "コード" + quoted(a.code) + "は勘定科目 " + std::to_string(it->second) + " と同じです。");
        if (const auto [it, fresh] = names.try_emplace(a.name, i + 1); !fresh)
            out.add(where, "duplicate-name",
                    "勘定科目名" + quoted(a.name) + "は勘定科目 " + std::to_string(it->second) + " と同じです。");
        if (!isCode(a.code)) out.add(where, "bad-code", "コード" + quoted(a.code) + "は 1〜4 桁の半角数字ではありません。");
        // The section and subsection rules depend on the category, so an unknown category yields
        // one finding here and those checks are skipped.
        if (!contains(categories(), a.category)) {
            out.add(where, "bad-category",
                    "所属１" + quoted(a.category) + "は資産・負債・資本・収益・費用のいずれでもありません。");
        } else {
            if (!contains(sectionsOf(a.category), a.section))
                out.add(where, "bad-section",
                        "所属2" + quoted(a.section) + "は" + a.category + "の所属2にありません。");
            const auto subsections = subsectionsOf(a.section);
            // A section without subsections demands an empty field, while one with subsections
            // demands a listed value, so an empty field is then reported unless the list contains
            // it.
            if (subsections.empty() && !a.subsection.empty())
                out.add(where, "bad-subsection",
                        "所属3" + quoted(a.subsection) + "は空でなければなりません（" + quoted(a.section) +
                            "には所属3がありません）。");
            else if (!subsections.empty() && !contains(subsections, a.subsection))
                out.add(where, "bad-subsection",
                        "所属3" + quoted(a.subsection) + "は" + quoted(a.section) + "の所属3にありません。");
        }
        const auto opening = openingValue(a);
        if (!opening)
            out.add(where, "bad-opening", numberProblem("期首残高", a.openingBalance) + "。");
        else if (openingBalanceFixedAtZero(a.category) && !opening->isZero())
            out.add(where, "opening-not-zero",
                    a.category + "の勘定科目の期首残高" + quoted(a.openingBalance) + "が 0 ではありません。");
    }
}

// Compares the assets' opening total with that of liabilities and capital. Accounts in other
// categories count on neither side, and unreadable balances are left out because checkAccounts has
// already reported them.
void checkOpenings(const std::vector<const Account*>& accounts, Findings& out) {
    ExactSum assets, claims;
    for (const Account* a : accounts) {
        const auto opening = openingValue(*a);
        if (!opening) continue;
        if (a->category == kAsset) assets.add(*opening);
        if (a->category == kLiability || a->category == kCapital) claims.add(*opening);
    }
    // The exact sums are compared, so the test still works when a total is too large for an
    // Amount; only the message then loses its figure.
    if (assets == claims) return;
    const auto sum = [](ExactSum s) {
        const auto a = s.amount();
        return a ? a->format() : std::string("（計算できる範囲を超えています）");
    };
    out.add(Place{"期首残高", 0, false}, "opening-unbalanced",
            "資産の期首残高の合計 " + sum(assets) + " と負債・資本の期首残高の合計 " + sum(claims) +
                " が一致しません。");
}

// Checks each entry on its own and its sort key against the entry before it. Dates, amounts and
// account names are judged independently, so a fault in one does not hide the others.
void checkEntries(const Book& book, const std::vector<const JournalEntry*>& entries, Findings& out) {
    // The first account of each name in the chart's order, as the sort-key rule looks it up.
    std::unordered_map<std::string_view, const Account*> byName;
    for (const Account& a : book.accounts) byName.try_emplace(a.name, &a);

    const std::optional<BusinessYear>& year = book.info.year;
    const std::string* previousKey = nullptr;
    std::string key;  // reused: most entries are sound and need no text of their own
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = *entries[i];
        const Place where{"仕訳 ", i};
        const auto date = Date::parse(e.date);
        if (!date) out.add(where, "bad-date", "日付" + quoted(e.date) + "は日付ではありません。");
        const auto debit = Amount::parse(e.debitAmount);
        const auto credit = Amount::parse(e.creditAmount);
        // Both unreadable sides go into one finding, joined by a comma. The amounts are compared
        // only when both parsed.
        if (!debit || !credit) {
            std::string message;
            if (!debit) message = numberProblem("借方金額", e.debitAmount);
            if (!debit && !credit) message += "、";
            if (!credit) message += numberProblem("貸方金額", e.creditAmount);
            out.add(where, "bad-amount", message + "。");
        } else if (*debit != *credit) {
            out.add(where, "amounts-differ",
                    "借方金額 " + debit->format() + " と貸方金額 " + credit->format() + " が一致しません。");
        }
        const auto debitAccount = byName.find(e.debitAccount);
        if (debitAccount == byName.end())
            out.add(where, "unknown-debit", "借方" + quoted(e.debitAccount) + "は勘定科目のリストにありません。");
        if (!byName.contains(e.creditAccount))
            out.add(where, "unknown-credit", "貸方" + quoted(e.creditAccount) + "は勘定科目のリストにありません。");
        if (date) {
            key = date->compact();
            // The expected key is the compact date followed by the first three characters of the
            // debit account's code, so code 1234 adds 123. With an unknown debit account the date
            // alone is expected.
            if (debitAccount != byName.end()) key += firstCharacters(debitAccount->second->code, 3);
            if (e.sortKey != key)
                out.add(where, "bad-sort-key", "優先番号" + quoted(e.sortKey) + "は" + quoted(key) + "のはずです。");
        }
        // The keys are compared as stored text, even when this entry's key or the previous one was
        // reported as wrong. Equal keys are in order.
        if (previousKey && e.sortKey < *previousKey)
            out.add(where, "out-of-order",
                    "優先番号" + quoted(e.sortKey) + "が前の仕訳の" + quoted(*previousKey) + "より小さくなっています。");
        if (e.description.empty()) out.add(where, "empty-description", "適用が空です。");
        if (date && year && !year->contains(*date))
            out.add(where, "outside-year",
                    "日付" + quoted(e.date) + "は会計期間（" + year->spanText() + "）の外です。");
        // The pointer refers into the book's entry, not to the reused key buffer, whose text
        // changes from entry to entry.
        previousKey = &e.sortKey;
    }
}

}  // namespace

// The order of the three calls is the order of the findings. Accounts are put in order once and
// used by both of the first two checks.
std::vector<CheckFinding> checkBook(const Book& book, CheckOrder order) {
    Findings out;
    const auto accounts = inOrder(book.accounts, order);
    checkAccounts(accounts, out);
    checkOpenings(accounts, out);
    checkEntries(book, inOrder(book.journal, order), out);
    return out.take();
}

const std::vector<ReportColumn>& checkColumns() {
    static const std::vector<ReportColumn> columns{
        {"場所", 1400, Alignment::Left},
        {"コード", 2200, Alignment::Left},
        {"内容", 7000, Alignment::Left},
    };
    return columns;
}

ReportTable checkTable(const std::vector<CheckFinding>& findings) {
    ReportTable t{{}, checkColumns(), {}};
    t.rows.reserve(findings.size());
    for (const CheckFinding& f : findings) t.rows.push_back({f.location, f.code, f.message});
    return t;
}

}  // namespace morivane
