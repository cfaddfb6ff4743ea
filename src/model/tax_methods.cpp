/*
 * Decides whether a book may use a method for a tax period, and words the refusal for the user.
 * The general and simplified methods are settled in the switch; the two special ones fall through
 * to a walk over the table's rows, where the first row fitting the method, taxpayer and period
 * decides. Rows that fit all but the period are gathered for the message.
 */
#include "model/tax_methods.h"

#include "model/amount.h"
#include "model/tax_rules.h"

namespace morivane {
namespace {

MethodVerdict refused(std::string reason) { return MethodVerdict{false, std::move(reason)}; }

std::string yen(std::int64_t v) { return Amount::fromYen(v).format() + "円"; }

}  // namespace

MethodVerdict taxMethodVerdict(const TaxSettings& s, TaxMethod method, const Date& from, const Date& to) {
    const TaxRules& rules = taxRules();
    switch (method) {
    case TaxMethod::General: return {};
    case TaxMethod::Simplified: {
        const auto base = s.baseSalesValue();
        if (!base) return refused("基準期間の課税売上高が設定されていません。");
        // Sales exactly at the limit are still allowed.
        if (*base > rules.simplifiedLimit)
            return refused("基準期間の課税売上高が" + yen(rules.simplifiedLimit) + "を超えています。");
        return {};
    }
    case TaxMethod::TwentyPercent:
    case TaxMethod::ThirtyPercent: break;
    }
    // The table keeps the method as a character, '2' or '3', which is compared with the enum's own
    // value.
    const char letter = static_cast<char>(method);
    const bool individual = s.taxpayer == TaxpayerKind::Individual;
    bool forWhom = false;
    std::string periods;
    for (const SpecialMethodRule& r : rules.special) {
        if (r.method != letter) continue;
        if (!(individual ? r.individuals : r.corporations)) continue;
        forWhom = true;
        // A byStart row needs the period to begin on that very day; other rows need only an
        // overlap between the period and the span.
        if (r.byStart ? from == r.span.from : r.span.meets(from, to)) {
            if (!s.registrationOnly) return refused("インボイスの登録によって課税事業者となった場合だけ使えます。");
            return {};
        }
        if (!periods.empty()) periods += "、";
        periods += r.byStart ? r.span.from.slashed() + "に始まる課税期間"
                             : r.span.from.slashed() + "〜" + (r.span.to ? r.span.to->slashed() : std::string()) +
                                   "の日を含む課税期間";
    }
    // No row for this kind of taxpayer means the method is closed to it altogether; otherwise the
    // gathered periods tell when it would be open.
    if (!forWhom) return refused(individual ? "個人事業者は使えません。" : "法人は使えません。");
    return refused(periods + "だけ使えます。");
}

std::string taxMethodRefusal(TaxMethod method) {
    return "この課税期間には" + std::string(taxMethodName(method)) + "を使えません。";
}

}  // namespace morivane
