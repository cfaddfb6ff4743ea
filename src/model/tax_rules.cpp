/*
 * Parses the consumption tax table built into the program and answers questions about rates and
 * percents from it. The text is taken line by line: comments are cut, the rest is split into
 * words, and the first word selects the form the line must follow. The first line that does not
 * fit ends the parse with its number, and checks at the end demand the entries that must not be
 * missing. The shared table is built on first use and stays constant, so pointers to its rates
 * remain valid while the program runs.
 */
#include "model/tax_rules.h"

#include <algorithm>
#include <stdexcept>

namespace morivane {

// The text of data/consumption-tax.txt, generated into the build.
extern const std::string_view kConsumptionTaxText;

namespace {

// Runs of blanks and tabs count as one separator and empty words are not produced, so a blank line
// gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<std::int64_t> whole(std::string_view s) {
    // Fifteen digits stay far below the limit of 64 bits, so the loop needs no overflow test.
    // Signs and separators are refused as non-digits.
    if (s.empty() || s.size() > 15) return std::nullopt;
    std::int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "7.8" → 780, "10" → 1000: a percent with up to two decimals.
std::optional<int> hundredths(std::string_view s) {
    const auto dot = s.find('.');
    const std::string_view intPart = s.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    // A point with nothing behind it is refused, as "7."; so is ".5", whose empty whole part fails
    // in whole().
    if (intPart.size() > 3 || frac.size() > 2 || (dot != std::string_view::npos && frac.empty())) return std::nullopt;
    const auto i = whole(intPart);
    if (!i) return std::nullopt;
    int f = 0;
    // A missing decimal counts as 0: "7.8" gives 8, then 80, and with 7 × 100 makes 780. Other
    // characters can give a meaningless value here, which the next test discards.
    for (std::size_t k = 0; k < 2; ++k) f = f * 10 + (k < frac.size() ? frac[k] - '0' : 0);
    if (!frac.empty() && !whole(frac)) return std::nullopt;
    return static_cast<int>(*i) * 100 + f;
}

std::optional<Date> day(std::string_view s) {
    // Fixed widths keep the substr calls in range and refuse forms such as 2023/1/1.
    if (s.size() != 10 || s[4] != '/' || s[7] != '/') return std::nullopt;
    const auto y = whole(s.substr(0, 4)), m = whole(s.substr(5, 2)), d = whole(s.substr(8, 2));
    if (!y || !m || !d || !Date::isValid(int(*y), int(*m), int(*d))) return std::nullopt;
    return Date{int(*y), int(*m), int(*d)};
}

std::optional<DateSpan> span(std::string_view from, std::string_view to) {
    const auto f = day(from);
    if (!f) return std::nullopt;
    // "-" leaves the span without an end. With two dates the end may equal the start, which makes
    // a span of one day.
    if (to == "-") return DateSpan{*f, std::nullopt};
    const auto t = day(to);
    if (!t || *t < *f) return std::nullopt;
    return DateSpan{*f, *t};
}

std::optional<int> percentValue(std::string_view s) {
    const auto v = whole(s);
    if (!v || *v > 100) return std::nullopt;
    return static_cast<int>(*v);
}

// One line into the table; false when it does not follow its form.
bool takeLine(const std::vector<std::string_view>& w, TaxRules& r) {
    // The caller skips lines without words, so w[0] exists.
    const std::string_view kind = w[0];
    if (kind == "rate" && w.size() == 7) {
        TaxRate rate;
        const auto s = span(w[2], w[3]);
        const auto full = hundredths(w[4]), national = hundredths(w[5]);
        // The code must have exactly two digits and the national part may not exceed the full
        // rate, as 7.8 within 10.
        if (w[1].size() != 2 || !whole(w[1]) || !s || !full || !national || *full == 0 || *national > *full)
            return false;
        rate.code = static_cast<int>(*whole(w[1]));
        // 0 stands for no rate elsewhere, and a repeated code would be unreachable, since the
        // lookup returns the first match.
        if (rate.code == 0 || r.rate(rate.code)) return false;
        rate.valid = *s;
        rate.hundredths = *full;
        rate.nationalHundredths = *national;
        // The label is a single word, because words were split at blanks.
        rate.label = std::string(w[6]);
        r.rates.push_back(std::move(rate));
        return true;
    }
    // A repeated line of this kind replaces the earlier values; the same goes for full-credit,
    // simplified, dominant and deemed of one type.
    if (kind == "local" && w.size() == 3) {
        const auto n = whole(w[1]), d = whole(w[2]);
        if (!n || !d || *d == 0) return false;
        r.localNumerator = static_cast<int>(*n);
        r.localDenominator = static_cast<int>(*d);
        return true;
    }
    if ((kind == "percent" || kind == "transition") && w.size() == 4) {
        const auto s = span(w[1], w[2]);
        const auto p = percentValue(w[3]);
        if (!s || !p) return false;
        // Both keywords fill one list; the flag marks the rows that set the percent of a purchase
        // without an invoice.
        r.percents.push_back({*s, *p, kind == "transition"});
        return true;
    }
    if (kind == "full-credit" && w.size() == 3) {
        const auto sales = whole(w[1]);
        const auto p = percentValue(w[2]);
        if (!sales || !p) return false;
        r.fullCreditSales = *sales;
        r.fullCreditPercent = *p;
        return true;
    }
    if (kind == "simplified" && w.size() == 2) {
        const auto limit = whole(w[1]);
        if (!limit) return false;
        r.simplifiedLimit = *limit;
        return true;
    }
    if (kind == "deemed" && w.size() == 3) {
        const auto type = whole(w[1]);
        const auto p = percentValue(w[2]);
        if (!type || *type < 1 || *type > 6 || !p) return false;
        // Indexed by the type itself, 1 to 6, so place 0 stays unused.
        r.deemedPercent[static_cast<std::size_t>(*type)] = *p;
        return true;
    }
    if (kind == "dominant" && w.size() == 2) {
        const auto p = percentValue(w[1]);
        if (!p) return false;
        r.dominantPercent = *p;
        return true;
    }
    // The word count goes with the fifth word: "contains" takes two dates and needs seven words,
    // "starts" takes one and needs six. Any other mix leaves the span empty and the line is
    // refused.
    if (kind == "special" && (w.size() == 6 || w.size() == 7)) {
        SpecialMethodRule rule;
        const auto p = percentValue(w[2]);
        if ((w[1] != "2" && w[1] != "3") || !p) return false;
        rule.method = w[1][0];
        rule.percent = *p;
        rule.individuals = w[3].find('I') != std::string_view::npos;
        rule.corporations = w[3].find('K') != std::string_view::npos;
        if (w[3].find_first_not_of("IK") != std::string_view::npos || w[3].empty()) return false;
        std::optional<DateSpan> s;
        if (w[4] == "contains" && w.size() == 7) {
            s = span(w[5], w[6]);
        } else if (w[4] == "starts" && w.size() == 6) {
            rule.byStart = true;
            // Only the start matters for such a rule, so the span is that single day.
            if (const auto d = day(w[5])) s = DateSpan{*d, *d};
        }
        if (!s) return false;
        rule.span = *s;
        r.special.push_back(rule);
        return true;
    }
    // An unknown keyword or a wrong number of words is an error, so a misspelt line cannot drop
    // out unnoticed.
    return false;
}

}  // namespace

// The pointer leads into `rates` and would dangle if a rate were added afterwards.
const TaxRate* TaxRules::rate(int code) const {
    for (const TaxRate& r : rates)
        if (r.code == code) return &r;
    return nullptr;
}

bool TaxRules::knownPercent(int percent) const {
    return std::find(percentValues.begin(), percentValues.end(), percent) != percentValues.end();
}

bool TaxRules::percentValidOn(int percent, const Date& d) const {
    return std::any_of(percents.begin(), percents.end(),
                       [&](const DatedPercent& p) { return p.percent == percent && p.valid.contains(d); });
}

std::optional<int> TaxRules::transitionPercentOn(const Date& d) const {
    // Where transition spans overlap, the row that comes first in the text wins.
    for (const DatedPercent& p : percents)
        if (p.transition && p.valid.contains(d)) return p.percent;
    return std::nullopt;
}

std::variant<TaxRules, std::string> parseTaxRules(std::string_view text) {
    TaxRules r;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The comment goes before the words are split, so a '#' cannot be part of a label. A
        // carriage return behind it goes with it.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty()) continue;
        // The number also counts blank and comment lines, so it matches the line in the text.
        if (!takeLine(w, r)) return "line " + std::to_string(number) + ": " + std::string(line);
    }
    if (r.rates.empty()) return std::string("no rate");
    if (r.localNumerator == 0) return std::string("no local share");
    // 0 counts as missing, so a line that states 0 percent for a type is refused too.
    for (int type = 1; type <= 6; ++type)
        if (r.deemedPercent[static_cast<std::size_t>(type)] == 0) return "no deemed rate of type " + std::to_string(type);
    // Collected without repeats, since one percent may be valid in several spans, then sorted from
    // highest to lowest.
    for (const DatedPercent& p : r.percents)
        if (!r.knownPercent(p.percent)) r.percentValues.push_back(p.percent);
    std::sort(r.percentValues.begin(), r.percentValues.end(), std::greater<>());
    return r;
}

const TaxRules& taxRules() {
    // Initialised once, also when several threads come first together. If parsing throws, the
    // table stays unset and the next call tries again.
    static const TaxRules rules = [] {
        auto parsed = parseTaxRules(kConsumptionTaxText);
        // The text is part of the build; a fault in it is the build's.
        if (auto* message = std::get_if<std::string>(&parsed))
            throw std::logic_error("data/consumption-tax.txt: " + *message);
        return std::get<TaxRules>(std::move(parsed));
    }();
    return rules;
}

}  // namespace morivane
