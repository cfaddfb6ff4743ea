// The consumption tax's arithmetic on amounts: exact, in integers, rounded
// only where a rule says. "Floor" drops the fraction toward zero, for a
// negative figure too, as integer division does.
#pragma once

#include <cstdint>
#include <optional>

#include "model/amount.h"
#include "model/book_rows.h"
#include "model/tax_rules.h"
#include "model/tax_settings.h"

namespace morivane {

using Wide = __int128;

inline constexpr Wide kUnitsPerYen = Amount::kScale;

// n / d rounded as the book's setting says, away from zero for 切上げ and
// half away from zero for 四捨五入; d > 0.
Wide roundedDiv(Wide n, Wide d, TaxRounding rounding);

// Whole yen of an amount in units, the fraction dropped.
inline std::int64_t wholeYen(Wide units) { return static_cast<std::int64_t>(units / kUnitsPerYen); }

// The tax inside a tax-inclusive amount (units) at the rate: 税込 × 10/110,
// rounded to whole yen by the book's setting.
std::int64_t taxInside(Wide grossUnits, const TaxRate& rate, TaxRounding rounding);

// floor(units × national / (100 + rate)) in yen: the national tax inside a
// tax-inclusive amount (× 7.8/110), times percent/100 when given.
std::int64_t nationalInside(Wide grossUnits, const TaxRate& rate, int percent = 100);

// An entry's figures as the tax sees them, before the sign.
struct EntryTaxFigures {
    int sign = 1;  // -1 on the side against the kind's normal side
    Wide gross = 0;  // 税込, units
    Wide tax = 0;    // units of whole yen
    Wide net = 0;    // 税抜
};

// nullopt when the amount of the category's side is not a number.
std::optional<EntryTaxFigures> entryTaxFigures(const JournalEntry& e, const TaxCategory& c, TaxRounding rounding);

// The tax line's share of a tax under a deductible percent: floor(tax × percent/100).
inline std::int64_t deductiblePart(std::int64_t tax, int percent) { return static_cast<std::int64_t>(Wide(tax) * percent / 100); }

}  // namespace morivane
