/*
 * Turns the defaults of accounts into tax categories for entries, and supplies those defaults for
 * a standard chart. A default counts only if it passes the usability test; the two sides of an
 * entry are then weighed against each other, and the chosen one becomes a category on its side,
 * with a percent taken from the entry's date. The bulk fill returns changed copies with their row
 * ids and leaves the book as it is, so the caller applies them. Two further functions go from a
 * stored percent back to an invoice status, so that a change of date can derive it again.
 */
#include "model/tax_fill.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "model/classification.h"
#include "model/tax_rules.h"

namespace morivane {
namespace {

std::optional<TaxDefault> usableDefault(const Account* a) {
    if (!a || !a->taxDefault || !usableTaxDefault(*a->taxDefault)) return std::nullopt;
    return a->taxDefault;
}

// Percent and use are set for purchase kinds and the business type for sale kinds; elsewhere they
// keep the category's own initial values. A purchase with no percent for its date is given 100.
TaxCategory categoryOf(const TaxDefault& d, TaxSide side, const Date& date) {
    TaxCategory c;
    c.side = side;
    c.kind = d.kind;
    c.rate = d.rate;
    if (taxKindIsPurchase(d.kind)) {
        c.percent = percentForInvoice(d.invoice, date).value_or(100);
        c.use = d.use;
    }
    if (taxKindIsSale(d.kind)) c.businessType = d.businessType;
    return c;
}

bool oneOf(TaxKind k, std::initializer_list<TaxKind> kinds) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

}  // namespace

std::optional<TaxCategory> categoryFromDefaults(const Account* debit, const Account* credit, const Date& date) {
    const auto d = usableDefault(debit), c = usableDefault(credit);
    if (d && c) {
        // The order of these tests settles conflicts: a purchase on the debit side wins even when
        // the credit side holds a sale. Returns are not listed, so two different defaults of such
        // kinds leave the choice to the user.
        if (oneOf(d->kind, {TaxKind::Purchase, TaxKind::ExemptPurchase})) return categoryOf(*d, TaxSide::Debit, date);
        if (oneOf(c->kind, {TaxKind::Sale, TaxKind::ExemptSale})) return categoryOf(*c, TaxSide::Credit, date);
        // Equal defaults, as on a transfer between two OutOfScope accounts, give the same category
        // whichever is taken; the debit side is used.
        if (*d == *c) return categoryOf(*d, TaxSide::Debit, date);
        return std::nullopt;
    }
    if (d) return categoryOf(*d, TaxSide::Debit, date);
    if (c) return categoryOf(*c, TaxSide::Credit, date);
    return std::nullopt;
}

std::vector<std::pair<RowId, JournalEntry>> entriesFilledFromAccounts(const Book& book) {
    // The keys view the names inside book.accounts, so the map must not outlive the book or a
    // change to its accounts.
    std::unordered_map<std::string_view, const Account*> byName;  // the first of each name
    for (const Account& a : book.accounts) byName.try_emplace(a.name, &a);
    const auto account = [&](const std::string& name) {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    };
    std::vector<std::pair<RowId, JournalEntry>> out;
    for (std::size_t i = 0; i < book.journal.size(); ++i) {
        const JournalEntry& e = book.journal.at(i);
        if (e.tax) continue;
        const auto date = Date::parse(e.date);
        // The percent may depend on the day, so an entry whose date does not parse is left out.
        if (!date) continue;
        auto c = categoryFromDefaults(account(e.debitAccount), account(e.creditAccount), *date);
        if (!c) continue;
        JournalEntry filled = e;
        filled.tax = std::move(c);
        // The new category takes the place of a block that did not read, so the mark for it goes
        // as well.
        filled.taxUnreadable = false;
        out.emplace_back(book.journal.idAt(i), std::move(filled));
    }
    return out;
}

InvoiceStatus invoiceStatusOf(int percent, const Date& date) {
    // Tested first, so 100 reads as Qualified even on a day whose transition percent is 100.
    // BooksOnly also gives 100 and therefore comes back as Qualified.
    if (percent == 100) return InvoiceStatus::Qualified;
    if (taxRules().transitionPercentOn(date) == percent) return InvoiceStatus::None;
    return InvoiceStatus::Unset;
}

// If the table gives 80 on `was` and 50 on `now`, a stored 80 becomes 50, while a stored 70 counts
// as set by hand and stays. Where `now` has no transition percent, the old one is kept.
std::optional<int> percentAfterDateChange(std::optional<int> percent, const Date& was, const Date& now) {
    if (!percent || invoiceStatusOf(*percent, was) != InvoiceStatus::None) return percent;
    return taxRules().transitionPercentOn(now).value_or(*percent);
}

std::optional<TaxDefault> standardChartTaxDefault(const Account& a) {
    const auto of = [](TaxKind kind, int rate = 0, InvoiceStatus invoice = InvoiceStatus::Unset) {
        return TaxDefault{.kind = kind, .rate = rate, .invoice = invoice};
    };
    constexpr int kStandard = 10;
    // 給料手当 and 役員報酬 are the standard chart's wages beside 給料賃金:
    // wages are outside the tax, never a purchase.
    static const std::array<std::pair<std::string_view, TaxDefault>, 12> kByName = {{
        {"売上高", of(TaxKind::Sale, kStandard)},
        {"仕入高", of(TaxKind::Purchase, kStandard, InvoiceStatus::Qualified)},
        {"給料賃金", of(TaxKind::OutOfScope)},
        {"給料手当", of(TaxKind::OutOfScope)},
        {"役員報酬", of(TaxKind::OutOfScope)},
        {"法定福利費", of(TaxKind::OutOfScope)},
        {"租税公課", of(TaxKind::OutOfScope)},
        {"減価償却費", of(TaxKind::OutOfScope)},
        {"支払利息", of(TaxKind::ExemptPurchase)},
        {"保険料", of(TaxKind::ExemptPurchase)},
        {"受取利息", of(TaxKind::ExemptSale)},
        {"土地", of(TaxKind::ExemptPurchase)},
    }};
    // Names go before section and category, since the broader rules would give some of them
    // another answer: 土地 as an asset would become OutOfScope instead of ExemptPurchase.
    for (const auto& [name, d] : kByName)
        if (name == a.name) return d;
    if (a.section == "販売費および一般管理費") return of(TaxKind::Purchase, kStandard, InvoiceStatus::Qualified);
    if (a.category == kAsset || a.category == kLiability || a.category == kCapital) return of(TaxKind::OutOfScope);
    return std::nullopt;
}

std::vector<Account> withStandardTaxDefaults(const AccountList& chart) {
    std::vector<Account> out;
    out.reserve(chart.size());
    for (const Account& a : chart) {
        out.push_back(a);
        // An account that already has a default keeps it, even one that is not usable.
        if (!out.back().taxDefault) out.back().taxDefault = standardChartTaxDefault(a);
    }
    return out;
}

}  // namespace morivane
