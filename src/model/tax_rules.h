// The consumption tax's rates, dates and limits. They change with the law, so
// they are data (data/consumption-tax.txt, built in as text) read once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/date.h"

namespace morivane {

struct DateSpan {
    Date from;
    std::optional<Date> to;  // none: open-ended

    bool contains(const Date& d) const { return from <= d && (!to || d <= *to); }
    // Whether some day of [first, last] lies in the span.
    bool meets(const Date& first, const Date& last) const { return first <= (to ? *to : last) && from <= last; }
};

struct TaxRate {
    int code = 0;                // as an entry stores it: 10, 8 ("10", "08")
    int hundredths = 0;          // the rate in hundredths of a percent: 1000 for 10 %
    int nationalHundredths = 0;  // its national part: 780 for 7.8 %
    DateSpan valid;
    std::string label;           // "10%", "8%（軽）"
};

struct DatedPercent {
    DateSpan valid;
    int percent = 0;
    bool transition = false;  // the percent of a purchase without a qualified invoice
};

// 2割特例 ('2') and 3割特例 ('3'): who may choose them for which 課税期間.
struct SpecialMethodRule {
    char method = '2';
    int percent = 0;  // of the tax on sales that is deducted
    bool individuals = false;
    bool corporations = false;
    bool byStart = false;  // the period starts on span.from; else it meets the span
    DateSpan span;
};

struct TaxRules {
    std::vector<TaxRate> rates;  // in the order the report lists them
    int localNumerator = 0;
    int localDenominator = 1;
    std::vector<DatedPercent> percents;
    std::int64_t fullCreditSales = 0;
    int fullCreditPercent = 0;
    std::int64_t simplifiedLimit = 0;
    std::array<int, 7> deemedPercent{};  // by 事業区分 1-6; 0 unused
    int dominantPercent = 0;
    std::vector<SpecialMethodRule> special;

    // Every deductible percent a block may carry, highest first.
    std::vector<int> percentValues;

    const TaxRate* rate(int code) const;
    bool knownPercent(int percent) const;
    bool percentValidOn(int percent, const Date& d) const;
    // The percent of a purchase without a qualified invoice on the day;
    // none before the first rate.
    std::optional<int> transitionPercentOn(const Date& d) const;
};

// The table built into the program.
const TaxRules& taxRules();

// A table from its text, or the message naming the line at fault.
std::variant<TaxRules, std::string> parseTaxRules(std::string_view text);

}  // namespace morivane
