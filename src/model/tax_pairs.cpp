/*
 * Splits an entry typed with its tax included into a net line and a tax line, and finds one line
 * from the other. Both lines carry the same four-character link, a base-36 number picked by
 * scanning the journal, and their amounts add up to what was typed. The split only builds the
 * pair; until both lines are in the journal their link counts as free, so a second split before
 * that would receive the same one.
 */
#include "model/tax_pairs.h"

#include <algorithm>
#include <vector>

#include "model/tax_amounts.h"

namespace morivane {
namespace {

constexpr std::string_view kLinkDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLinkBase = 36;
constexpr int kLinks = kLinkBase * kLinkBase * kLinkBase * kLinkBase;

// Expects a link that passed isTaxLink, since a character outside the digits has no value here.
// "0010" gives 36 and "000Z" gives 35.
int linkNumber(std::string_view link) {
    int n = 0;
    for (const char c : link) n = n * kLinkBase + static_cast<int>(kLinkDigits.find(c));
    return n;
}

std::string linkText(int n) {
    std::string s(4, '0');
    // Filled from the last place backwards: 37 leaves 1, then 1, and becomes "0011".
    for (int i = 3; i >= 0; --i, n /= kLinkBase) s[static_cast<std::size_t>(i)] = kLinkDigits[static_cast<std::size_t>(n % kLinkBase)];
    return s;
}

bool isMainLine(const TaxCategory& c) { return c.basis == TaxBasis::Net && c.kind != TaxKind::TaxLine; }

}  // namespace

bool takesTaxLine(const TaxCategory& c, const TaxSettings& s) {
    return s.accounting == TaxAccounting::Exclusive && taxKindMayBeNet(c.kind) && c.basis == TaxBasis::Gross &&
           c.rate != 0 && taxRules().rate(c.rate) != nullptr;
}

std::optional<std::variant<TaxPair, std::string>> splitTaxInclusive(const JournalEntry& typed, const Book& book) {
    if (!typed.tax || !book.taxSettings || !takesTaxLine(*typed.tax, *book.taxSettings)) return std::nullopt;
    const TaxCategory& c = *typed.tax;
    const TaxSettings& s = *book.taxSettings;
    const auto gross = Amount::parse(c.side == TaxSide::Debit ? typed.debitAmount : typed.creditAmount);
    if (!gross || gross->units() % kUnitsPerYen != 0) return std::nullopt;
    // A tax amount that was typed goes before the computed one. The rate pointer can be
    // dereferenced because takesTaxLine has already found the rate in the table.
    const std::int64_t tax = c.taxAmount ? *c.taxAmount : taxInside(gross->units(), *taxRules().rate(c.rate), s.rounding);
    const std::int64_t onTaxLine = taxKindIsPurchase(c.kind) ? deductiblePart(tax, c.percent.value_or(100)) : tax;
    // A percent of 0, or a tax rounded down to nothing, would make an empty tax line, so the entry
    // is not split.
    if (onTaxLine <= 0) return std::nullopt;

    const std::string& taxAccount = taxKindIsPurchase(c.kind) ? s.paidTaxAccount : s.receivedTaxAccount;
    if (!book.accounts.findByName(taxAccount))
        return std::variant<TaxPair, std::string>(
            taxAccount.empty() ? std::string("消費税の設定に仮受消費税・仮払消費税の勘定科目がありません。")
                               : taxAccount + "は勘定科目のリストにありません。");
    const std::string link = newTaxLink(book.journal);
    const std::string date = Date::parse(typed.date) ? Date::parse(typed.date)->compact() : typed.date;

    // Both lines begin as copies of the typed entry and so share its date and whatever is not
    // overwritten below.
    TaxPair pair{typed, typed};
    JournalEntry& main = pair.main;
    main.debitAmount = main.creditAmount = Amount::fromYen(gross->units() / kUnitsPerYen - onTaxLine).format();
    main.tax->basis = TaxBasis::Net;
    // The whole tax, not just the deductible part, so the main line still shows it when the tax
    // line carries less.
    main.tax->taxAmount = tax;
    main.tax->taxAmountDigits = 0;
    main.tax->link = link;

    JournalEntry& line = pair.taxLine;
    (c.side == TaxSide::Debit ? line.debitAccount : line.creditAccount) = taxAccount;
    line.debitAmount = line.creditAmount = Amount::fromYen(onTaxLine).format();
    // The key depends on the debit account, which may just have changed. The main line keeps its
    // accounts and date, and with them its key.
    line.sortKey = buildSortKey(date, line.debitAccount, book.accounts);
    line.tax = TaxCategory{.side = c.side, .kind = TaxKind::TaxLine, .rate = c.rate, .link = link};
    line.taxUnreadable = false;
    main.taxUnreadable = false;
    return std::variant<TaxPair, std::string>(std::move(pair));
}

std::string newTaxLink(const JournalList& journal) {
    std::vector<bool> used(kLinks, false);
    int highest = 0;  // links start at 0001
    for (const JournalEntry& e : journal) {
        if (!e.tax || !isTaxLink(e.tax->link)) continue;
        const int n = linkNumber(e.tax->link);
        used[static_cast<std::size_t>(n)] = true;
        highest = std::max(highest, n);
    }
    // Going past the highest leaves gaps from deleted pairs unused until ZZZZ is taken; then the
    // search starts from 0000.
    if (highest + 1 < kLinks) return linkText(highest + 1);
    const auto free = std::find(used.begin(), used.end(), false);
    return linkText(free == used.end() ? 0 : static_cast<int>(free - used.begin()));
}

std::optional<RowId> taxPartner(const JournalList& journal, RowId row) {
    const JournalEntry* self = journal.find(row);
    if (!self || !self->tax || self->tax->link.empty()) return std::nullopt;
    const bool main = isMainLine(*self->tax);
    // A link alone is not enough: an entry with basis Gross that carries one has no partner.
    if (!main && self->tax->kind != TaxKind::TaxLine) return std::nullopt;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal.idAt(i) == row) continue;
        const JournalEntry& e = journal.at(i);
        if (!e.tax || e.tax->link != self->tax->link) continue;
        // The partner must have the opposite role, so two main lines with the same link do not
        // match each other. The first fit in journal order is returned.
        if (main ? e.tax->kind == TaxKind::TaxLine : isMainLine(*e.tax)) return journal.idAt(i);
    }
    return std::nullopt;
}

}  // namespace morivane
