#include "reports/tax_totals.h"

#include "reports/journal_walk.h"

namespace morivane {

bool taxCategoryCounts(const TaxCategory& c, const Date& date) { return taxRuleFaults(c, date).empty(); }

ReportResult<TaxTotals> collectTaxTotals(const Book& book, const TaxSettings& settings, const Date& from,
                                         const Date& to) {
    TaxTotals totals;
    const JournalList& journal = book.journal;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalEntry& e = walkRow(journal, i);
        auto date = readEntryDate(e);
        if (auto* err = std::get_if<ReportError>(&date)) return *err;
        const Date& day = std::get<Date>(date);
        if (day < from) continue;
        if (day > to) break;  // the journal is in date order

        if (!e.tax || !taxCategoryCounts(*e.tax, day)) {
            auto amount = readEntryAmount(e, e.debitAmount);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            const Wide units = std::get<Amount>(amount).units();
            totals.unset.add(TaxSums{1, units, 0, units});
            continue;
        }
        const TaxCategory& c = *e.tax;
        const auto figures = entryTaxFigures(e, c, settings.rounding);
        if (!figures) {
            // The same message as every report gives for an amount it cannot read.
            auto amount = readEntryAmount(e, c.side == TaxSide::Debit ? e.debitAmount : e.creditAmount);
            return std::get<ReportError>(amount);
        }
        TaxBucketKey key{c.kind, c.rate};
        if (taxKindIsPurchase(c.kind)) {
            key.percent = c.percent.value_or(100);
            key.use = c.use;
        }
        if (taxKindIsSale(c.kind)) key.businessType = c.businessType != 0 ? c.businessType : settings.mainBusinessType;
        const int s = figures->sign;
        totals.buckets[key].add(TaxSums{1, s * figures->gross, s * figures->tax, s * figures->net});
    }
    return totals;
}

}  // namespace morivane
