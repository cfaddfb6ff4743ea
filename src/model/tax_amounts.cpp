/*
 * Computes the tax figures of journal entries in 128-bit integers, multiplying before it divides.
 * entryTaxFigures reads the amount on the category's side, brings it to the tax-inclusive gross,
 * takes the stored tax or works it out with taxInside, and gets the net by subtraction. Rates are
 * in hundredths of a percent, so 10% makes the divisor 10000 + 1000.
 */
#include "model/tax_amounts.h"

namespace morivane {

Wide roundedDiv(Wide n, Wide d, TaxRounding rounding) {
    const Wide q = n / d, r = n % d;
    if (r == 0) return q;
    const Wide away = n < 0 ? q - 1 : q + 1;
    switch (rounding) {
    case TaxRounding::Down: return q;
    case TaxRounding::Up: return away;
    // The remainder has the sign of n, so its size is compared: -15 / 10 leaves q -1 and r -5, and
    // 10 >= 10 picks -2.
    case TaxRounding::Nearest: return 2 * (r < 0 ? -r : r) >= d ? away : q;
    }
    return q;
}

std::int64_t taxInside(Wide grossUnits, const TaxRate& rate, TaxRounding rounding) {
    return static_cast<std::int64_t>(
        roundedDiv(grossUnits * rate.hundredths, Wide(10000 + rate.hundredths) * kUnitsPerYen, rounding));
}

std::int64_t nationalInside(Wide grossUnits, const TaxRate& rate, int percent) {
    return static_cast<std::int64_t>(grossUnits * rate.nationalHundredths * percent /
                                     (Wide(10000 + rate.hundredths) * kUnitsPerYen * 100));
}

std::optional<EntryTaxFigures> entryTaxFigures(const JournalEntry& e, const TaxCategory& c, TaxRounding rounding) {
    const auto amount = Amount::parse(c.side == TaxSide::Debit ? e.debitAmount : e.creditAmount);
    if (!amount) return std::nullopt;
    EntryTaxFigures f;
    if (const auto normal = taxKindNormalSide(c.kind)) f.sign = *normal == c.side ? 1 : -1;
    f.gross = amount->units();
    if (c.kind == TaxKind::TaxLine) {
        f.net = f.gross;
        return f;
    }
    const TaxRate* rate = c.rate == 0 ? nullptr : taxRules().rate(c.rate);
    // An amount of 1020 with tax 100 at 80 percent has 80 on its tax line, so gross becomes 1100
    // and net 1000.
    if (c.basis == TaxBasis::Net && c.taxAmount) {
        // What was paid: the tax line carries only the deductible part of a purchase's tax.
        const std::int64_t onTaxLine = taxKindIsPurchase(c.kind) ? deductiblePart(*c.taxAmount, c.percent.value_or(100))
                                                                   : *c.taxAmount;
        f.gross += Wide(onTaxLine) * kUnitsPerYen;
    }
    if (rate) f.tax = Wide(c.taxAmount ? *c.taxAmount : taxInside(f.gross, *rate, rounding)) * kUnitsPerYen;
    f.net = f.gross - f.tax;
    return f;
}

}  // namespace morivane
