/*
 * Checks a typed journal entry and the tax category beside it, and builds the values to store.
 * checkEntry goes through its checks in a fixed order, returns the first fault with the field to
 * correct, and otherwise fills a JournalEntry. checkEntryTax has the tax rules evaluated in one
 * call, then maps the broken ones to a single fault in order of priority. taxAmountWarning works
 * on a finished entry and does not refuse anything; it compares the typed tax with a computed one.
 */
#include "model/entry_checks.h"

#include "model/amount.h"
#include "model/date.h"
#include "model/tax_amounts.h"
#include "model/tax_rules.h"

namespace morivane {

namespace {

CheckedEntry fault(EntryCheck check, EntryField field) { return CheckedEntry{EntryFault{check, field}, {}}; }

}  // namespace

CheckedEntry checkEntry(const TypedEntry& t, const AccountList& accounts, AccountNames names) {
    // The order of this table decides which field is reported when several are empty. It holds
    // pointers into t, so no text is copied.
    const std::pair<const std::string*, EntryField> fields[] = {
        {&t.date, EntryField::Date},
        {&t.debitAccount, EntryField::DebitAccount},
        {&t.debitAmount, EntryField::DebitAmount},
        {&t.creditAccount, EntryField::CreditAccount},
        {&t.creditAmount, EntryField::CreditAmount},
        {&t.description, EntryField::Description},
    };
    for (const auto& [text, field] : fields)
        if (text->empty()) return fault(EntryCheck::AllFilled, field);

    // With AsTyped an unknown name passes, and buildSortKey below receives it as it is.
    if (names == AccountNames::MustBeKnown) {
        if (!accounts.findByName(t.debitAccount)) return fault(EntryCheck::AccountKnown, EntryField::DebitAccount);
        if (!accounts.findByName(t.creditAccount)) return fault(EntryCheck::AccountKnown, EntryField::CreditAccount);
    }
    if (!Amount::isNumber(t.debitAmount)) return fault(EntryCheck::AmountIsNumber, EntryField::DebitAmount);
    if (!Amount::isNumber(t.creditAmount)) return fault(EntryCheck::AmountIsNumber, EntryField::CreditAmount);
    const auto day = Date::parse(t.date);
    if (!day) return fault(EntryCheck::DateValid, EntryField::Date);
    // Compares the texts and not the values, so two spellings of the same number count as
    // different.
    if (t.debitAmount != t.creditAmount) return fault(EntryCheck::AmountsEqual, EntryField::CreditAmount);

    CheckedEntry checked;
    JournalEntry& e = checked.entry;
    // The typed form is not kept: "R7/5/20" is stored as "2025/05/20".
    e.date = day->slashed();
    e.debitAccount = t.debitAccount;
    e.debitAmount = t.debitAmount;
    e.creditAccount = t.creditAccount;
    e.creditAmount = t.creditAmount;
    e.description = t.description;
    // The key is built from the compact date, here "20250520", and not from the slashed text in
    // the entry.
    e.sortKey = buildSortKey(day->compact(), e.debitAccount, accounts);
    return checked;
}

std::string TaxEntryFault::message() const {
    switch (check) {
    case TaxEntryCheck::KindRate: return "税区分と税率の組み合わせが正しくありません。";
    case TaxEntryCheck::RateDate: return "この日付ではこの税率は使えません。";
    case TaxEntryCheck::PercentDate: return "この日付の経過措置の控除割合は " + std::to_string(percent) + "% です。";
    case TaxEntryCheck::NotAllowed:
        if (field == TaxEntryField::BusinessType) return "事業区分は課税売上・返還等・貸倒れ・貸倒れの回収にだけ指定できます。";
        if (field == TaxEntryField::Use) return "用途区分は課税仕入と課税仕入の返還等にだけ指定できます。";
        return "控除割合は課税仕入と課税仕入の返還等にだけ指定できます。";
    case TaxEntryCheck::TaxAmountIsNumber: return "消費税額は半角数字で入力してください。";
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return {};
}

CheckedTax checkEntryTax(const TaxCategory& typed, const std::string& taxAmount, const Date& date) {
    // All broken rules arrive as one set; the order of the tests below alone decides which of them
    // the user sees.
    const TaxRuleSet faults = taxRuleFaults(typed, date);
    const auto has = [&](TaxRule r) { return faults.has(r); };
    const auto fault = [](TaxEntryCheck check, TaxEntryField field, int percent = 0) {
        return CheckedTax{TaxEntryFault{check, field, percent}, {}};
    };
    // Four rules share one message, because each of them concerns how the parts of the category
    // fit together.
    if (has(TaxRule::KindRate) || has(TaxRule::Basis) || has(TaxRule::TaxAmount) || has(TaxRule::Link))
        return fault(TaxEntryCheck::KindRate, TaxEntryField::Category);
    if (has(TaxRule::RateDate)) return fault(TaxEntryCheck::RateDate, TaxEntryField::Category);
    const bool purchase = taxKindIsPurchase(typed.kind);
    // PercentKind has two outcomes. On a purchase kind it is reported here with the percent for
    // the date, or 100 when the rules give none for that day; on other kinds it falls through to
    // NotAllowed below.
    if (has(TaxRule::PercentDate) || (purchase && has(TaxRule::PercentKind)))
        return fault(TaxEntryCheck::PercentDate, TaxEntryField::Category,
                     taxRules().transitionPercentOn(date).value_or(100));
    if (has(TaxRule::BusinessType)) return fault(TaxEntryCheck::NotAllowed, TaxEntryField::BusinessType);
    if (has(TaxRule::Use)) return fault(TaxEntryCheck::NotAllowed, TaxEntryField::Use);
    if (has(TaxRule::PercentKind)) return fault(TaxEntryCheck::NotAllowed, TaxEntryField::Category);

    // Starts from the typed category, so with an empty tax field its tax amount stays as the
    // caller passed it.
    CheckedTax checked{std::nullopt, typed};
    if (!taxAmount.empty()) {
        // Whole yen of at most the eleven digits the block holds.
        const auto a = Amount::parse(taxAmount);
        constexpr std::int64_t kMaxTax = 99999999999;
        // The value must be whole yen from 0 to the limit. The text is searched as well, so a sign
        // or a decimal point is refused even where the parsed value would be whole yen.
        if (!a || a->units() < 0 || a->units() % kUnitsPerYen != 0 || a->units() / kUnitsPerYen > kMaxTax ||
            taxAmount.find_first_of(".-+") != std::string::npos)
            return fault(TaxEntryCheck::TaxAmountIsNumber, TaxEntryField::TaxAmount);
        checked.category.taxAmount = a->units() / kUnitsPerYen;
        checked.category.taxAmountDigits = 0;
    }
    return checked;
}

std::optional<std::string> taxAmountWarning(const JournalEntry& e, TaxRounding rounding) {
    // There is nothing to compare without a typed tax, on a basis other than Gross, or at rate 0.
    if (!e.tax || !e.tax->taxAmount || e.tax->basis != TaxBasis::Gross || e.tax->rate == 0) return std::nullopt;
    const TaxRate* rate = taxRules().rate(e.tax->rate);
    // The tax belongs to one side of the entry, and that side's amount is the one it is computed
    // from.
    const auto amount = Amount::parse(e.tax->side == TaxSide::Debit ? e.debitAmount : e.creditAmount);
    if (!rate || !amount) return std::nullopt;
    const std::int64_t computed = taxInside(amount->units(), *rate, rounding);
    const std::int64_t difference = *e.tax->taxAmount - computed;
    // With 90 computed, a typed 89, 90 or 91 gives no warning, and 88 or 92 does.
    if (difference >= -1 && difference <= 1) return std::nullopt;
    return "計算した消費税額（" + Amount::fromYen(computed).format() + "円）と1円を超えて違います。";
}

}  // namespace morivane
