// Which ways of computing the tax (原則課税, 簡易課税, 2割特例, 3割特例) a
// book may use for a 課税期間, and why not.
#pragma once

#include <array>
#include <string>

#include "model/date.h"
#include "model/tax_settings.h"

namespace morivane {

inline constexpr std::array<TaxMethod, 4> kTaxMethods = {TaxMethod::General, TaxMethod::Simplified,
                                                         TaxMethod::TwentyPercent, TaxMethod::ThirtyPercent};

struct MethodVerdict {
    bool allowed = true;
    std::string reason;  // why not, in words for the user; empty when allowed
};

// 原則課税 always; 簡易課税 with a known 基準期間の課税売上高 within the limit;
// the special methods for the taxpayers and periods the table names, only
// with the statement that the registration alone made the book taxable.
MethodVerdict taxMethodVerdict(const TaxSettings& s, TaxMethod method, const Date& from, const Date& to);

// "この課税期間には2割特例を使えません。"
std::string taxMethodRefusal(TaxMethod method);

}  // namespace morivane
