/*
 * Compares the balances of the tax accounts with the return's figures and proposes the entries
 * that settle them at year end. reconcileTax reads the balances through balanceOf and collects the
 * proposals through propose; settlementEntries then turns those into journal entries.
 * settlementEntries does not check that the accounts exist, so missingSettlementAccount has to be
 * asked before its result is used. The book is only read here: the entries are returned, not
 * added.
 */
#include "reports/tax_settlement.h"

#include "model/classification.h"
#include "reports/tax_summary.h"

namespace morivane {
namespace {

constexpr std::string_view kSettlementDescription = "消費税の精算";

// Opening balance moved by the rows, signed by the category, as the balance
// query gives it; none when the chart has no account of the name.
ReportResult<std::optional<Amount>> balanceOf(const Book& book, const std::string& name,
                                              const MovementsByName& movements) {
    // A missing account is a valid empty result and not an error, so the reconciliation can go on
    // without it. An unreadable opening balance or a sum out of range is an error.
    const Account* account = book.accounts.findByName(name);
    if (!account) return std::optional<Amount>();
    auto opening = readOpeningBalance(*account);
    if (auto* e = std::get_if<ReportError>(&opening)) return *e;
    const auto balance =
        movements.at(account->name).applyTo(std::get<Amount>(opening), balanceSign(account->category, PostingSide::Debit));
    if (!balance) return sumOutOfRange(name);
    return std::optional<Amount>(*balance);
}

// Keeps proposed amounts above 0: debit A, credit B with -500 becomes debit B, credit A with 500.
// The names come by value because they are swapped and moved from.
void propose(TaxReconciliation& r, std::string debit, std::string credit, std::int64_t amount) {
    if (amount == 0) return;
    if (amount < 0) {
        std::swap(debit, credit);
        amount = -amount;
    }
    r.proposals.push_back({std::move(debit), std::move(credit), amount});
}

}  // namespace

ReportResult<TaxReconciliation> reconcileTax(const Book& book, const TaxSettings& s, const TaxTotals& totals,
                                             const ReturnFigures& f) {
    TaxReconciliation r;
    r.exclusive = s.accounting == TaxAccounting::Exclusive;
    r.dueBeforeInterim = f.netTax + f.localTax;
    const std::int64_t remaining = f.remainingDue();
    // A tax-inclusive book stops here with at most one proposal; its balances and difference stay
    // empty and show as blank cells.
    if (!r.exclusive) {
        propose(r, s.taxesAccount, s.payableTaxAccount, remaining);
        return r;
    }
    auto received = balanceOf(book, s.receivedTaxAccount, totals.taxAccounts);
    if (auto* e = std::get_if<ReportError>(&received)) return *e;
    auto paid = balanceOf(book, s.paidTaxAccount, totals.taxAccounts);
    if (auto* e = std::get_if<ReportError>(&paid)) return *e;
    r.received = std::get<std::optional<Amount>>(received);
    r.paid = std::get<std::optional<Amount>>(paid);
    // With 100,000 received, 60,000 paid and 39,500 remaining, the difference is 500. The three
    // proposals below then debit the received account with 60,000, 39,500 and 500, which brings it
    // to 0.
    if (r.received && r.paid) r.difference = Wide(r.received->units()) - r.paid->units() - Wide(remaining) * kUnitsPerYen;

    // This needs only the paid balance. If the received account is missing, the proposal still
    // names it and missingSettlementAccount reports it.
    if (r.paid) propose(r, s.receivedTaxAccount, s.paidTaxAccount, wholeYen(r.paid->units()));
    propose(r, s.receivedTaxAccount, s.payableTaxAccount, remaining);
    if (r.difference) {
        const std::int64_t rest = wholeYen(*r.difference);
        if (rest > 0) propose(r, s.receivedTaxAccount, std::string(kMiscIncomeAccount), rest);
        // The sides are already those of a loss, so the amount is negated to keep propose from
        // swapping them back.
        if (rest < 0) propose(r, std::string(kMiscLossAccount), s.receivedTaxAccount, -rest);
    }
    return r;
}

const std::vector<ReportColumn>& reconciliationColumns() {
    static const std::vector<ReportColumn> columns{
        {"項目", 3000, Alignment::Left},
        {"金額", 1800, Alignment::Right},
    };
    return columns;
}

ReportTable reconciliationTable(const TaxReconciliation& r) {
    ReportTable t{"経理の照合", reconciliationColumns(), {}};
    // A blank cell tells a balance that is not known from one that is 0.
    const auto balance = [](const std::optional<Amount>& a) { return a ? ReportCell::ofAmount(*a) : ReportCell(); };
    t.rows.push_back({"仮受消費税残高", balance(r.received)});
    t.rows.push_back({"仮払消費税残高", balance(r.paid)});
    t.rows.push_back({"差額", r.difference ? unitsCell(*r.difference) : ReportCell()});
    return t;
}

std::vector<JournalEntry> settlementEntries(const TaxReconciliation& r, const Book& book, const Date& last) {
    std::vector<JournalEntry> out;
    for (const TaxSettlementEntry& p : r.proposals) {
        JournalEntry& e = out.emplace_back();
        e.date = last.slashed();
        e.debitAccount = p.debitAccount;
        e.creditAccount = p.creditAccount;
        e.debitAmount = e.creditAmount = Amount::fromYen(p.amount).format();
        e.description = std::string(kSettlementDescription);
        // Needs debitAccount, so it comes after the accounts are set.
        e.sortKey = buildSortKey(last.compact(), e.debitAccount, book.accounts);
        // As out of scope, the entry falls into neither the sales nor the purchase total of
        // taxSummaryRows.
        e.tax = TaxCategory{.side = TaxSide::Debit, .kind = TaxKind::OutOfScope};
    }
    return out;
}

// Stops at the first missing name. An empty one, left blank in the settings, gets its own message,
// since the usual one would have no name to show.
std::optional<std::string> missingSettlementAccount(const TaxReconciliation& r, const Book& book) {
    for (const TaxSettlementEntry& p : r.proposals)
        for (const std::string* name : {&p.debitAccount, &p.creditAccount})
            if (!book.accounts.findByName(*name)) {
                if (name->empty()) return std::string("消費税の設定に精算の勘定科目がありません。");
                return *name + "は勘定科目のリストにありません。";
            }
    return std::nullopt;
}

}  // namespace morivane
