/*
 * Computes the figures of the consumption tax return for one tax method from the period's sums,
 * and lays them out as a table. returnFigures fills one ReturnFigures from top to bottom: tax on
 * sales, adjustments, sales totals, the purchase credit by method, then net, interim and local
 * tax. The order matters, since later figures read earlier ones and generalCredit gets the
 * half-filled struct to read the sales totals from. returnTable only formats the finished figures.
 */
#include "reports/tax_return.h"

#include <algorithm>

#include "model/tax_rules.h"

namespace morivane {
namespace {

using Key = TaxBucketKey;

std::int64_t positive(std::int64_t v) { return v > 0 ? v : 0; }
// Division cuts toward zero, so this rounds down only from 0 up: 12,345 by 1,000 gives 12,000, but
// -150 by 100 gives -100.
std::int64_t floorTo(std::int64_t v, std::int64_t unit) { return v / unit * unit; }
// The Wide operands carry the product before it is divided, and the result is cut toward zero: 999
// × 78 / 100 gives 779. A zero denominator gives 0.
std::int64_t times(std::int64_t v, Wide num, Wide den) { return den == 0 ? 0 : static_cast<std::int64_t>(v * num / den); }

// The sums of one kind at one rate.
TaxSums at(const TaxTotals& t, TaxKind kind, int rate) {
    return t.sum([&](const Key& k) { return k.kind == kind && k.rate == rate; });
}

// Σ over rates of floor(税込 × national/(100 + rate)) of the kind: ③, ⑤, ⑥.
std::int64_t nationalOf(const TaxTotals& t, TaxKind kind) {
    std::int64_t sum = 0;
    // Each rate is floored before adding, so parts of 10.6 and 10.6 yen make 20, not 21.
    for (const TaxRate& rate : taxRules().rates) sum += nationalInside(at(t, kind, rate.code).gross, rate);
    return sum;
}

// The purchase tax to deduct under 原則課税 from the entries the filter takes:
// per rate and percent, the purchases' less the returns', each floored.
template <class Take>
std::int64_t purchaseTax(const TaxTotals& t, PurchaseTaxCalculation calc, Take take) {
    // Only rates and percents listed in the rule tables are visited; a purchase with another value
    // adds nothing here.
    std::int64_t sum = 0;
    for (const TaxRate& rate : taxRules().rates)
        for (const int percent : taxRules().percentValues) {
            // Purchases and returns are each floored before the subtraction, so this is a
            // difference of two floors and not the floor of a difference.
            const auto of = [&](TaxKind kind) {
                const TaxSums s = t.sum([&](const Key& k) {
                    return k.kind == kind && k.rate == rate.code && k.percent == percent && take(k.use);
                });
                // From totals, the tax is taken out of the tax-inclusive sum. Otherwise the
                // recorded taxes are added up and scaled: 10,000 yen of tax at 10% with a percent
                // of 80 gives 10,000 × 78/100 × 80/100 = 6,240. kUnitsPerYen in the divisor turns
                // units into yen.
                if (calc == PurchaseTaxCalculation::FromTotals) return nationalInside(s.gross, rate, percent);
                // 積上げ: the taxes of the entries at national/rate (78/100).
                return static_cast<std::int64_t>(s.tax * rate.nationalHundredths * percent /
                                                 (Wide(rate.hundredths) * 100 * kUnitsPerYen));
            };
            sum += of(TaxKind::Purchase) - of(TaxKind::PurchaseReturn);
        }
    return sum;
}

// Deducts the whole purchase tax when taxable sales are both small enough and a large enough part
// of all sales, and otherwise only a part of it by the chosen allocation. taxableSales and
// allSales must already be set in `f`.
std::int64_t generalCredit(const TaxTotals& t, const TaxSettings& s, const ReturnFigures& f) {
    const auto all = [](PurchaseUse) { return true; };
    const std::int64_t sum = purchaseTax(t, s.purchaseCalculation, all);
    const TaxRules& rules = taxRules();
    const bool noShare = f.allSales <= 0;  // nothing to share by: the whole tax counts
    // The share is compared by cross-multiplying, so no rounding can tip it: with a limit of 95
    // percent, 949 of 1,000 gives 94,900 against 95,000 and misses.
    if (noShare || (f.taxableSales <= rules.fullCreditSales &&
                    Wide(f.taxableSales) * 100 >= Wide(rules.fullCreditPercent) * f.allSales))
        return sum;
    if (s.allocation == CreditAllocation::Proportional) return times(sum, f.taxableSales, f.allSales);
    const std::int64_t taxableOnly = purchaseTax(t, s.purchaseCalculation, [](PurchaseUse u) {
        return u == PurchaseUse::TaxableOnly;
    });
    // Purchases with no use set are treated as common ones and get the share; those with a use
    // named in neither filter add nothing to the credit.
    const std::int64_t common = purchaseTax(t, s.purchaseCalculation, [](PurchaseUse u) {
        return u == PurchaseUse::Common || u == PurchaseUse::Unset;
    });
    return taxableOnly + times(common, f.taxableSales, f.allSales);
}

// Applies the deemed percents to `base`, weighted by each type's sales tax, then lets a dominant
// type's percent stand for all if that gives more. With sales and taxes of 8,000 at 80% and 2,000
// at 50%, the weighted rate is 740,000 / 1,000,000 = 74%; if dominantPercent is 75, the first type
// qualifies and the credit rises to 80% of `base`.
std::int64_t simplifiedCredit(const std::vector<BusinessTypeRow>& types, std::int64_t base) {
    if (types.empty()) return 0;
    if (types.size() == 1) return times(base, types[0].deemedPercent, 100);
    Wide weighted = 0, taxes = 0, sales = 0;
    int lowest = 100;
    for (const BusinessTypeRow& r : types) {
        weighted += Wide(r.salesTax) * r.deemedPercent;
        taxes += r.salesTax;
        sales += r.sales;
        lowest = std::min(lowest, r.deemedPercent);
    }
    // No tax on sales to weigh by: every type at the lowest of their rates.
    std::int64_t credit = taxes > 0 ? times(base, weighted, taxes * 100) : times(base, lowest, 100);
    // With total sales of 0 the share test would hold for a row without sales, so it runs only
    // above 0.
    if (sales > 0)
        for (const BusinessTypeRow& r : types)
            if (r.sales * 100 >= sales * taxRules().dominantPercent)
                credit = std::max(credit, times(base, r.deemedPercent, 100));
    return credit;
}

// A method that the table does not list gives 0 percent, and with it no purchase credit.
int specialPercent(TaxMethod m) {
    for (const SpecialMethodRule& r : taxRules().special)
        if (r.method == static_cast<char>(m)) return r.percent;
    return 0;
}

}  // namespace

ReturnFigures returnFigures(const TaxTotals& t, const std::vector<BusinessTypeRow>& types, const TaxSettings& s,
                            TaxMethod method) {
    const TaxRules& rules = taxRules();
    ReturnFigures f;
    for (const TaxRate& rate : rules.rates) {
        const Wide gross = at(t, TaxKind::Sale, rate.code).gross;
        // The base is cut to 1,000 yen for each rate before the rates are added. At 10%, 1,106,000
        // yen tax-inclusive gives 1,005,454, then 1,005,000, and a national tax of 7.8% of that,
        // 78,390.
        const std::int64_t base =
            floorTo(static_cast<std::int64_t>(gross * 10000 / (Wide(10000 + rate.hundredths) * kUnitsPerYen)), 1000);
        f.taxableBase += base;
        f.salesTax += times(base, rate.nationalHundredths, 10000);
    }
    f.excessCreditAdjustment = nationalOf(t, TaxKind::BadDebtRecovered);
    f.returnsTax = nationalOf(t, TaxKind::SaleReturn);
    f.badDebtTax = nationalOf(t, TaxKind::BadDebt);

    const auto of = [&](TaxKind k) { return t.sum([k](const Key& key) { return key.kind == k; }); };
    // Exports enter at gross. Bad debts are not taken off here; they lower the tax only through ⑥.
    f.taxableSales = wholeYen(of(TaxKind::Sale).net - of(TaxKind::SaleReturn).net + of(TaxKind::ExportSale).gross +
                              of(TaxKind::ExemptExport).gross);
    f.allSales = f.taxableSales + wholeYen(of(TaxKind::ExemptSale).gross);
    // No sales at all counts as 100.00%, in line with generalCredit, which then deducts the whole
    // tax. The truncated value is for display; generalCredit divides the sales figures themselves.
    f.taxableShareHundredths = f.allSales == 0 ? 10000 : times(f.taxableSales, 10000, f.allSales);

    // Bad debts stay out of the base for the deemed and special percents and are credited in full
    // in ⑦.
    const std::int64_t base = f.salesTax + f.excessCreditAdjustment - f.returnsTax;
    switch (method) {
    case TaxMethod::General: f.purchaseCredit = generalCredit(t, s, f); break;
    case TaxMethod::Simplified: f.purchaseCredit = simplifiedCredit(types, base); break;
    case TaxMethod::TwentyPercent:
    case TaxMethod::ThirtyPercent: f.purchaseCredit = times(base, specialPercent(method), 100); break;
    }

    f.creditTotal = f.purchaseCredit + f.returnsTax + f.badDebtTax;
    // At most one of ⑧ and ⑨ is above 0. With 78,390 of tax, credits of 50,000 leave 28,390, cut
    // to 28,300, while credits of 80,000 give a shortfall of 1,610 that keeps its odd yen.
    f.creditShortfall = positive(f.creditTotal - f.salesTax - f.excessCreditAdjustment);
    f.netTax = positive(floorTo(f.salesTax + f.excessCreditAdjustment - f.creditTotal, 100));
    f.interimTax = s.interimTaxValue();
    f.taxDue = positive(f.netTax - f.interimTax);
    f.interimRefund = positive(f.interimTax - f.netTax);
    // The local refund follows the uncut shortfall, the local tax the cut ⑨, and only the tax is
    // cut to 100 yen again: with a fraction of 22/78, 28,300 gives 7,982 and then 7,900.
    f.localRefund = times(f.creditShortfall, rules.localNumerator, rules.localDenominator);
    f.localTax = floorTo(times(f.netTax, rules.localNumerator, rules.localDenominator), 100);
    f.interimLocalTax = s.interimLocalTaxValue();
    f.localDue = positive(f.localTax - f.interimLocalTax);
    f.interimLocalRefund = positive(f.interimLocalTax - f.localTax);
    // Each due figure and its interim refund are two halves of one difference, so this equals
    // remainingDue() less ⑧ and ⑲.
    f.total = f.taxDue + f.localDue - f.creditShortfall - f.interimRefund - f.localRefund - f.interimLocalRefund;
    return f;
}

// The rows in returnTable fill these columns by position, so a change here needs the same change
// there.
const std::vector<ReportColumn>& returnColumns() {
    static const std::vector<ReportColumn> columns{
        {"番号", 600, Alignment::Center},
        {"項目", 4200, Alignment::Left},
        {"金額", 1800, Alignment::Right},
    };
    return columns;
}

ReportTable returnTable(const ReturnFigures& f) {
    ReportTable t{"申告書の計算", returnColumns(), {}};
    // Rows that must keep their sign or are not in yen bypass this helper.
    const auto line = [&](const char* number, const char* label, std::int64_t v) {
        t.rows.push_back({number, label, yenCell(positive(v))});
    };
    line("①", "課税標準額", f.taxableBase);
    line("②", "消費税額", f.salesTax);
    line("③", "控除過大調整税額", f.excessCreditAdjustment);
    line("④", "控除対象仕入税額", f.purchaseCredit);
    line("⑤", "返還等対価に係る税額", f.returnsTax);
    line("⑥", "貸倒れに係る税額", f.badDebtTax);
    line("⑦", "控除税額小計", f.creditTotal);
    line("⑧", "控除不足還付税額", f.creditShortfall);
    line("⑨", "差引税額", f.netTax);
    line("⑩", "中間納付税額", f.interimTax);
    line("⑪", "納付税額", f.taxDue);
    line("⑫", "中間納付還付税額", f.interimRefund);
    line("⑮", "課税資産の譲渡等の対価の額", f.taxableSales);
    line("⑯", "資産の譲渡等の対価の額", f.allSales);
    t.rows.push_back({"", "課税売上割合", percentText(f.taxableShareHundredths)});
    line("⑰", "控除不足還付税額", f.creditShortfall);
    line("⑱", "差引税額", f.netTax);
    line("⑲", "還付額", f.localRefund);
    line("⑳", "納税額", f.localTax);
    line("㉑", "中間納付譲渡割額", f.interimLocalTax);
    line("㉒", "納付譲渡割額", f.localDue);
    line("㉓", "中間納付還付譲渡割額", f.interimLocalRefund);
    t.rows.push_back({"㉖", "消費税及び地方消費税の合計税額", yenCell(f.total)});
    return t;
}

}  // namespace morivane
