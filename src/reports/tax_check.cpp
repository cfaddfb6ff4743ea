/*
 * Turns the rule breaches of one entry's tax category into coded findings with Japanese messages,
 * and checks that main lines and tax lines with the same link come in pairs. A TaxLinkIndex counts
 * both sorts of line per link over the whole journal and must exist before taxFindings can run.
 * taxFindings gets the broken rules from taxRuleFaults, folds the combination rules into one
 * finding, and gives the date and link rules findings of their own. The index holds counts taken
 * at construction, so it has to be built again when the journal changes.
 */
#include "reports/tax_check.h"

#include "model/tax_rules.h"

namespace morivane {
namespace {

// A tax line that carries basis N by mistake still counts as a tax line, not as a main line.
bool isMainLine(const TaxCategory& c) { return c.basis == TaxBasis::Net && c.kind != TaxKind::TaxLine; }

// The rule table is asked first, so なし appears only when code 0 has no rate there; another unknown
// code shows as its number.
std::string rateText(int code) {
    const TaxRate* rate = taxRules().rate(code);
    return rate ? rate->label : (code == 0 ? std::string("なし") : std::to_string(code));
}

// One sentence for each combination rule the category breaks.
std::string combinationMessage(const TaxCategory& c, const TaxRuleSet& faults) {
    const std::string kind(taxKindName(c.kind));
    const bool taxLine = c.kind == TaxKind::TaxLine;
    std::string out;
    for (const TaxRule f : faults.list()) {
        switch (f) {
        case TaxRule::KindRate:
            out += "税区分と税率の組み合わせが正しくありません（" + kind + "、税率 " + rateText(c.rate) + "）。";
            break;
        case TaxRule::PercentKind:
            out += taxKindIsPurchase(c.kind) ? kind + "に控除割合がありません。"
                                             : "控除割合は課税仕入と課税仕入の返還等にだけ付けられます。";
            break;
        case TaxRule::BusinessType: out += "事業区分は課税売上・返還等・貸倒れ・貸倒れの回収にだけ付けられます。"; break;
        case TaxRule::Use: out += "用途区分は課税仕入と課税仕入の返還等にだけ付けられます。"; break;
        case TaxRule::Basis:
            out += taxLine ? "消費税行は税込（G）でなければなりません。"
                           : "税抜（N）は課税売上・課税売上の返還等・課税仕入・課税仕入の返還等にだけ使えます。";
            break;
        case TaxRule::TaxAmount:
            out += taxLine ? "消費税行には消費税額を付けられません。" : "税抜（N）の仕訳には消費税額が必要です。";
            break;
        // These rules get messages of their own in taxFindings, which removes them from the set
        // before the call.
        case TaxRule::RateDate:
        case TaxRule::PercentDate:
        case TaxRule::Link: break;
        }
    }
    return out;
}

}  // namespace

TaxLinkIndex::TaxLinkIndex(const JournalList& journal) {
    for (const JournalEntry& e : journal) {
        // Lines without a link are left out, or unnumbered lines would become partners of each
        // other under the empty string.
        if (!e.tax || e.tax->link.empty()) continue;
        if (e.tax->kind == TaxKind::TaxLine)
            ++byLink_[e.tax->link].tax;
        else if (isMainLine(*e.tax))
            ++byLink_[e.tax->link].main;
    }
}

// Looks for at least one line of the opposite sort, not for equal counts: two main lines and one
// tax line under a link give every one of the three a partner. Any kind but TaxLine is taken for a
// main line, so the caller has to sort out other kinds first.
bool TaxLinkIndex::hasPartner(const TaxCategory& c) const {
    const auto it = byLink_.find(c.link);
    if (it == byLink_.end()) return false;
    return c.kind == TaxKind::TaxLine ? it->second.main > 0 : it->second.tax > 0;
}

std::vector<TaxFinding> taxFindings(const JournalEntry& e, const std::optional<Date>& date, const TaxLinkIndex& links) {
    std::vector<TaxFinding> out;
    if (e.taxUnreadable)
        out.push_back({"tax-unreadable", "税区分の記録が読めません（検査数字か値が正しくありません）。"});
    if (!e.tax) return out;
    const TaxCategory& c = *e.tax;
    const TaxRuleSet faults = taxRuleFaults(c, date);
    const TaxRuleSet combination = faults.without({TaxRule::RateDate, TaxRule::PercentDate, TaxRule::Link});
    if (!combination.empty()) out.push_back({"tax-kind-rate", combinationMessage(c, combination)});
    // Both date messages dereference `date`, so they rely on taxRuleFaults raising these rules
    // only when there is one.
    if (faults.has(TaxRule::RateDate))
        out.push_back({"tax-rate-date", "この日付ではこの税率は使えません（日付 " + date->slashed() + "、税率 " +
                                            rateText(c.rate) + "）。"});
    if (faults.has(TaxRule::PercentDate)) {
        const auto due = taxRules().transitionPercentOn(*date);
        out.push_back({"tax-percent-date",
                       due ? "この日付の経過措置の控除割合は " + std::to_string(*due) + "% です（控除割合 " +
                                 std::to_string(*c.percent) + "%）。"
                           : "この日付では控除割合 " + std::to_string(*c.percent) + "% は使えません。"});
    }
    const bool paired = isMainLine(c) || c.kind == TaxKind::TaxLine;
    // The index is asked only when the link itself raised no fault, so a line without a number
    // gets one tax-link finding, not two.
    if (faults.has(TaxRule::Link))
        out.push_back({"tax-link", c.kind == TaxKind::TaxLine ? "消費税行に連番がありません。"
                                                              : "税抜（N）の仕訳に連番がありません。"});
    else if (paired && !links.hasPartner(c))
        out.push_back({"tax-link", c.kind == TaxKind::TaxLine
                                       ? "連番「" + c.link + "」の税抜の仕訳がありません。"
                                       : "連番「" + c.link + "」の消費税行がありません。"});
    return out;
}

}  // namespace morivane
