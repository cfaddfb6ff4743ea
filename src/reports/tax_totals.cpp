/*
 * Walks the journal once and sums its entries into buckets keyed by tax kind, rate and the details
 * that matter for that kind. Each row's date is read first, then its postings to the tax accounts
 * are taken, and only rows inside the period go on to the tax sums. The walk relies on date order,
 * so it stops at the first row past the period's end. The first date or amount that cannot be read
 * ends it with that error, and no partial totals come back.
 */
#include "reports/tax_totals.h"

#include <tuple>

#include "reports/journal_walk.h"

namespace morivane {

namespace {

// The date as the journal stores it, "yyyy/mm/dd", read without the general
// parser, which every other spelling still goes to.
ReportResult<Date> entryDay(const JournalEntry& e) {
    const std::string& t = e.date;
    const auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    // The length is tested first, so the indexes up to 9 exist before any of them is read.
    if (t.size() == 10 && t[4] == '/' && t[7] == '/' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) &&
        digit(6) && digit(8) && digit(9)) {
        const auto n = [&](std::size_t i, std::size_t len) {
            int v = 0;
            for (std::size_t k = i; k < i + len; ++k) v = v * 10 + (t[k] - '0');
            return v;
        };
        const Date d{n(0, 4), n(5, 2), n(8, 2)};
        // The right shape can still name no day: 2005/02/30 passes the digit test, fails here and
        // goes on to the general parser.
        if (Date::isValid(d.year, d.month, d.day)) return d;
    }
    return readEntryDate(e);
}

// Sums of one key follow each other in a walk less often than not; a map
// keeps the few keys a book uses.
TaxSums& bucket(TaxTotals& totals, const TaxBucketKey& key, TaxSums*& last, TaxBucketKey& lastKey) {
    // A std::map does not move its elements when others are inserted, so the remembered pointer
    // stays valid as keys are added. A null last says that lastKey holds nothing yet; a default
    // key could otherwise match it.
    if (last && lastKey == key) return *last;
    lastKey = key;
    return *(last = &totals.buckets[key]);
}

}  // namespace

bool taxCategoryCounts(const TaxCategory& c, const Date& date) { return taxRuleFaults(c, date).empty(); }

ReportResult<TaxTotals> collectTaxTotals(const Book& book, const TaxSettings& settings, const Date& from,
                                         const Date& to) {
    TaxTotals totals;
    // Only names found in the chart get a slot, and the posting loop below passes over every
    // account without one.
    for (const std::string* name : {&settings.receivedTaxAccount, &settings.paidTaxAccount})
        if (const Account* a = book.accounts.findByName(*name)) totals.taxAccounts.try_emplace(a->name);
    TaxSums* last = nullptr;
    TaxBucketKey lastKey;
    const JournalList& journal = book.journal;
    std::size_t i = 0;
    for (; i < journal.size(); ++i) {
        const JournalEntry& e = walkRow(journal, i);
        auto date = entryDay(e);
        if (auto* err = std::get_if<ReportError>(&date)) return *err;
        const Date& day = std::get<Date>(date);
        if (day > to) break;  // the journal is in date order
        // This comes before the test against from, so rows ahead of the period still move the tax
        // accounts. Debits count +1 and credits -1.
        for (const auto& [name, text, sign] : {std::tuple{&e.debitAccount, &e.debitAmount, 1},
                                               std::tuple{&e.creditAccount, &e.creditAmount, -1}}) {
            const auto it = totals.taxAccounts.find(*name);
            if (it == totals.taxAccounts.end()) continue;
            auto amount = readEntryAmount(e, *text);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            it->second.post(std::get<Amount>(amount), sign);
        }
        if (day < from) continue;

        if (!e.tax || !taxCategoryCounts(*e.tax, day)) {
            auto amount = readEntryAmount(e, e.debitAmount);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            const Wide units = std::get<Amount>(amount).units();
            // Without a usable category no tax is split off, so the amount stands as both gross
            // and net: 1,000 units add {1, 1000, 0, 1000}.
            totals.unset.add(TaxSums{1, units, 0, units});
            continue;
        }
        const TaxCategory& c = *e.tax;
        const auto figures = entryTaxFigures(e, c, settings.rounding);
        // The missing figures carry no error of their own, so the amount on the category's side is
        // read again to get one.
        if (!figures) {
            // The same message as every report gives for an amount it cannot read.
            auto amount = readEntryAmount(e, c.side == TaxSide::Debit ? e.debitAmount : e.creditAmount);
            return std::get<ReportError>(amount);
        }
        // Fields that do not matter for the kind keep their defaults, so entries that differ only
        // in those share a bucket. A purchase without a percent counts as 100, which keeps it
        // apart from the -1 of the other kinds.
        TaxBucketKey key{c.kind, c.rate};
        if (taxKindIsPurchase(c.kind)) {
            key.percent = c.percent.value_or(100);
            key.use = c.use;
        }
        if (taxKindIsSale(c.kind)) key.businessType = c.businessType != 0 ? c.businessType : settings.mainBusinessType;
        const int s = figures->sign;
        bucket(totals, key, last, lastKey).add(TaxSums{1, s * figures->gross, s * figures->tax, s * figures->net});
    }
    totals.endRow = i;
    return totals;
}

}  // namespace morivane
