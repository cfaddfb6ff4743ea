/*
 * Works out the tax period and account names that a book's tax settings start from, reading the
 * book without changing it. A stored business year is used only if it is sound; otherwise one is
 * proposed from the closing period and fiscal year.
 */
#include "model/tax_period.h"

#include "model/year_proposal.h"

namespace morivane {

std::optional<BusinessYear> proposedTaxPeriod(const Book& book) {
    if (book.info.year && book.info.year->sound()) return book.info.year;
    return proposeBusinessYear(book.info.closingPeriod, book.info.fiscalYear);
}

TaxSettings initialTaxSettings(const Book& book, const Date& today) {
    TaxSettings s;
    const auto period = proposedTaxPeriod(book);
    s.periodStart = period ? period->start : Date{today.year, 1, 1};
    s.periodEnd = period ? period->end : Date{today.year, 12, 31};
    // A name the chart lacks becomes empty, which splitTaxInclusive later reports as an account
    // that is not set.
    const auto named = [&](const char* name) {
        return book.accounts.findByName(name) ? std::string(name) : std::string();
    };
    s.receivedTaxAccount = named("仮受消費税");
    s.paidTaxAccount = named("仮払消費税");
    s.payableTaxAccount = named("未払消費税");
    s.taxesAccount = named("租税公課");
    return s;
}

}  // namespace morivane
