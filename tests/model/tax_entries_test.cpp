// What the windows do with an entry's 税区分: its checks, the split of a
// 税込 entry in a 税抜 book, links and partners, and the defaults of accounts.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "model/entry_checks.h"
#include "model/tax_amounts.h"
#include "model/tax_fill.h"
#include "model/tax_pairs.h"
#include "model/tax_period.h"

using namespace morivane;

namespace {

// Parses the fixed-width text of a tax block. Text that doesn't parse is reported with the text
// itself, but the failure is non-fatal: the caller then gets an empty TaxCategory instead of
// dereferencing an empty optional, and the test runs on. After TX1 come the side (D or C), the
// kind letter and a two-digit rate, then three columns for the percent and one each for business
// type, use and basis, so the blanks inside these strings count.
TaxCategory category(const char* fields) {
    const auto c = taxCategoryFromFields(fields);
    EXPECT_TRUE(c) << fields;
    return c.value_or(TaxCategory{});
}

// Builds a one-line entry with the same amount on both sides. The date must be parseable because
// the result of Date::parse is dereferenced without a check.
JournalEntry entry(std::string date, std::string debit, std::string credit, std::string amount,
                   std::optional<TaxCategory> tax = std::nullopt) {
    JournalEntry e{std::move(date), std::move(debit), amount, std::move(credit), amount, "摘要", {}};
    // Reads e.date, not the parameter, which has already been moved from. The key holds the
    // compact date alone, such as 20260501, with no account code behind it.
    e.sortKey = Date::parse(e.date)->compact();
    e.tax = std::move(tax);
    return e;
}

// A book in which a split can succeed: accounting is Exclusive and both tax account names exist in
// the account list. The split looks these accounts up by name, so renaming one here without
// changing the settings turns a split into a refusal message.
Book exclusiveBook() {
    Book b;
    b.accounts.assign({{"100", "現金", "資産", "流動資産", "", "0"},
                       {"110", "売掛金", "資産", "流動資産", "", "0"},
                       {"150", "仮払消費税", "資産", "流動資産", "", "0"},
                       {"210", "買掛金", "負債", "流動負債", "", "0"},
                       {"220", "仮受消費税", "負債", "流動負債", "", "0"},
                       {"400", "売上高", "収益", "売上高", "", "0"},
                       {"500", "外注費", "費用", "販売費および一般管理費", "", "0"}});
    TaxSettings s;
    s.accounting = TaxAccounting::Exclusive;
    s.periodStart = {2026, 1, 1};
    s.periodEnd = {2026, 12, 31};
    s.receivedTaxAccount = "仮受消費税";
    s.paidTaxAccount = "仮払消費税";
    b.taxSettings = s;
    return b;
}

}  // namespace

TEST(TaxEntryChecksTest, FirstFailedCheckItsFieldAndMessage) {
    const Date day{2026, 10, 1};
    // Each row gives the first fault expected, not every fault the block has. A percent fault also
    // carries the percent that the date calls for: 70 on 2026/10/01, 100 on 2023/09/30 and 0 on
    // 2031/10/01, and the message is built from that number.
    const struct {
        const char* fields;
        std::string taxAmount;
        Date date;
        std::optional<TaxEntryFault> fault;
        std::string message;
    } cases[] = {
        {"TX1CS10     G", "", day, std::nullopt, ""},
        {"TX1DP10070  G", "1,000", day, std::nullopt, ""},
        {"TX1CX10     G", "", day, TaxEntryFault{TaxEntryCheck::KindRate, TaxEntryField::Category},
         "税区分と税率の組み合わせが正しくありません。"},
        // The kind before the date: rate 00 on a sale of a day before any rate.
        {"TX1CS00     G", "", {2019, 1, 1}, TaxEntryFault{TaxEntryCheck::KindRate, TaxEntryField::Category},
         "税区分と税率の組み合わせが正しくありません。"},
        {"TX1DT10     G", "", day, TaxEntryFault{TaxEntryCheck::KindRate, TaxEntryField::Category},
         "税区分と税率の組み合わせが正しくありません。"},
        {"TX1CS08     G", "", {2019, 9, 30}, TaxEntryFault{TaxEntryCheck::RateDate, TaxEntryField::Category},
         "この日付ではこの税率は使えません。"},
        {"TX1DP10080  G", "", day, TaxEntryFault{TaxEntryCheck::PercentDate, TaxEntryField::Category, 70},
         "この日付の経過措置の控除割合は 70% です。"},
        {"TX1DP10080  G", "", {2023, 9, 30}, TaxEntryFault{TaxEntryCheck::PercentDate, TaxEntryField::Category, 100},
         "この日付の経過措置の控除割合は 100% です。"},
        {"TX1DP10     G", "", {2031, 10, 1}, TaxEntryFault{TaxEntryCheck::PercentDate, TaxEntryField::Category, 0},
         "この日付の経過措置の控除割合は 0% です。"},
        {"TX1DP101003 G", "", day, TaxEntryFault{TaxEntryCheck::NotAllowed, TaxEntryField::BusinessType},
         "事業区分は課税売上・返還等・貸倒れ・貸倒れの回収にだけ指定できます。"},
        {"TX1CS10    KG", "", day, TaxEntryFault{TaxEntryCheck::NotAllowed, TaxEntryField::Use},
         "用途区分は課税仕入と課税仕入の返還等にだけ指定できます。"},
        {"TX1CS10100  G", "", day, TaxEntryFault{TaxEntryCheck::NotAllowed, TaxEntryField::Category},
         "控除割合は課税仕入と課税仕入の返還等にだけ指定できます。"},
        {"TX1CS10     G", "abc", day, TaxEntryFault{TaxEntryCheck::TaxAmountIsNumber, TaxEntryField::TaxAmount},
         "消費税額は半角数字で入力してください。"},
        {"TX1CS10     G", "-5", day, TaxEntryFault{TaxEntryCheck::TaxAmountIsNumber, TaxEntryField::TaxAmount},
         "消費税額は半角数字で入力してください。"},
        {"TX1CS10     G", "1.5", day, TaxEntryFault{TaxEntryCheck::TaxAmountIsNumber, TaxEntryField::TaxAmount},
         "消費税額は半角数字で入力してください。"},
        {"TX1CS10     G", "100,000,000,000", day,
         TaxEntryFault{TaxEntryCheck::TaxAmountIsNumber, TaxEntryField::TaxAmount},
         "消費税額は半角数字で入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + c.date.slashed() + " " + c.taxAmount);
        const CheckedTax checked = checkEntryTax(category(c.fields), c.taxAmount, c.date);
        // Compares the check, the field to point at and the percent together, so a right message
        // on the wrong field still fails.
        EXPECT_EQ(checked.fault, c.fault);
        if (checked.fault) {
            EXPECT_EQ(checked.fault->message(), c.message);
        }
    }
    // A passing check also hands back the category with the typed amount stored in it as a number,
    // the comma removed.
    EXPECT_EQ(checkEntryTax(category("TX1DP10070  G"), "1,000", {2026, 10, 1}).category.taxAmount, 1000);
}

// The tax inside 11,000 at 10 % is 11,000 × 10/110 = 1,000. A difference of one yen either way
// passes without a warning, so 999 and 1001 are quiet and 1002 is the first amount above to be
// reported.
TEST(TaxEntryChecksTest, ATypedTaxFarFromTheComputedOneIsKeptWithAWarning) {
    JournalEntry e = entry("2026/05/01", "売掛金", "売上高", "11,000", category("TX1CS10     G"));
    // With no typed tax in the block there is nothing to compare, hence no warning.
    EXPECT_EQ(taxAmountWarning(e, TaxRounding::Down), std::nullopt);
    for (const std::int64_t near : {999, 1000, 1001}) {
        e.tax->taxAmount = near;
        EXPECT_EQ(taxAmountWarning(e, TaxRounding::Down), std::nullopt) << near;
    }
    e.tax->taxAmount = 1002;
    EXPECT_EQ(taxAmountWarning(e, TaxRounding::Down), "計算した消費税額（1,000円）と1円を超えて違います。");
}

// In every row the main amount and the tax line add up to the amount typed, for example 1,020 + 80
// = 1,100 and 10,010 + 990 = 11,000. The tax line keeps the account of the other side and puts the
// tax account on the side the category belongs to, so a sales return debits 仮受消費税 and a purchase
// return credits 仮払消費税.
TEST(TaxPairTest, ASaleAndAPurchaseUnderTheTransitionSplitIntoTwoLines) {
    Book b = exclusiveBook();
    const struct {
        const char* what;
        JournalEntry typed;
        std::string mainAmount, lineDebit, lineCredit, lineAmount;
        // The full tax recorded in the main entry's block. It differs from lineAmount when only
        // part is deductible: at 80 % the block keeps 100 while the tax line books 80.
        std::int64_t tax;
    } cases[] = {
        {"sale", entry("2026/05/01", "売掛金", "売上高", "11,000", category("TX1CS10     G")), "10,000", "売掛金",
         "仮受消費税", "1,000", 1000},
        // 80 % deductible: the tax line carries 80, the other 20 stay in the cost.
        {"purchase at 80 %", entry("2026/05/01", "外注費", "現金", "1,100", category("TX1DP10080  G")), "1,020",
         "仮払消費税", "現金", "80", 100},
        {"a sales return", entry("2026/05/01", "売上高", "売掛金", "1,080", category("TX1DR08     G")), "1,000",
         "仮受消費税", "売掛金", "80", 80},
        {"a purchase return", entry("2026/05/01", "買掛金", "外注費", "550", category("TX1CQ10100  G")), "500",
         "買掛金", "仮払消費税", "50", 50},
        {"the tax typed", entry("2026/05/01", "売掛金", "売上高", "11,000", category("TX1CS10     G0990")), "10,010",
         "売掛金", "仮受消費税", "990", 990},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto split = splitTaxInclusive(c.typed, b);
        // The result has three outcomes: no value when the entry isn't to be split, a string when
        // the split is refused, and a TaxPair otherwise. The first two must stop the test here,
        // since the code below reads the pair.
        ASSERT_TRUE(split);
        // The streamed std::get<std::string> is evaluated only if the assertion fails, when the
        // variant does hold the refusal text. On success it would throw.
        ASSERT_TRUE(std::holds_alternative<TaxPair>(*split)) << std::get<std::string>(*split);
        const TaxPair& p = std::get<TaxPair>(*split);
        EXPECT_EQ(p.main.debitAmount, c.mainAmount);
        EXPECT_EQ(p.main.creditAmount, c.mainAmount);
        // The main amount no longer contains the tax that was split off, so its block changes from
        // G to a net basis.
        EXPECT_EQ(p.main.tax->basis, TaxBasis::Net);
        EXPECT_EQ(p.main.tax->taxAmount, c.tax);
        EXPECT_EQ(p.taxLine.debitAccount, c.lineDebit);
        EXPECT_EQ(p.taxLine.creditAccount, c.lineCredit);
        EXPECT_EQ(p.taxLine.debitAmount, c.lineAmount);
        EXPECT_EQ(p.taxLine.tax->kind, TaxKind::TaxLine);
        EXPECT_EQ(p.taxLine.tax->side, c.typed.tax->side);
        // The shared link is what lets taxPartner find one line from the other after both are in
        // the journal.
        EXPECT_EQ(p.taxLine.tax->link, p.main.tax->link);
        // Both halves have to satisfy the tax rules by themselves, as each is an entry with its
        // own block.
        EXPECT_TRUE(taxRuleFaults(*p.main.tax, Date{2026, 5, 1}).empty());
        EXPECT_TRUE(taxRuleFaults(*p.taxLine.tax, Date{2026, 5, 1}).empty());
        // The tax line gets a key of its own, the compact date followed by the code of its debit
        // account. For the purchase at 80 % that is 20260501 + 150.
        EXPECT_EQ(p.taxLine.sortKey, "20260501" + b.accounts.findByName(c.lineDebit)->code);
    }
}

// Covers the entries that are left as typed, which give no value, and at the end a refusal, which
// gives a message.
TEST(TaxPairTest, EntriesThatDoNotSplit) {
    Book b = exclusiveBook();
    const JournalEntry sale = entry("2026/05/01", "売掛金", "売上高", "11,000", category("TX1CS10     G"));
    JournalEntry other = sale;
    // The third block has a rate of 10 and still doesn't split, so the kind decides and not merely
    // the presence of a rate.
    for (const char* fields : {"TX1CO00     G", "TX1CX00     G", "TX1CB10     G"}) {
        other.tax = category(fields);
        EXPECT_FALSE(splitTaxInclusive(other, b)) << fields;
    }
    other = sale;
    other.tax.reset();
    EXPECT_FALSE(splitTaxInclusive(other, b));
    other = sale;
    other.debitAmount = other.creditAmount = "5";  // a tax of 0
    EXPECT_FALSE(splitTaxInclusive(other, b));
    // An amount with a fraction of a yen is left alone rather than rounded.
    other.debitAmount = other.creditAmount = "1,100.5";
    EXPECT_FALSE(splitTaxInclusive(other, b));

    // Works on a copy, because b has to stay an Exclusive book for the refusal case that follows.
    Book inclusive = b;
    inclusive.taxSettings->accounting = TaxAccounting::Inclusive;
    EXPECT_FALSE(splitTaxInclusive(sale, inclusive));

    // The sale should split, but its tax account is missing from the list. The caller must be able
    // to tell this from "nothing to split", so the result has a value and names the account.
    Book noAccount = b;
    noAccount.taxSettings->receivedTaxAccount = "仮受消費税等";
    const auto refused = splitTaxInclusive(sale, noAccount);
    ASSERT_TRUE(refused);
    EXPECT_EQ(std::get<std::string>(*refused), "仮受消費税等は勘定科目のリストにありません。");
}

TEST(TaxPairTest, LinksAreNewAndPartnersFindEachOther) {
    Book b = exclusiveBook();
    // Numbering in an empty journal starts at 0001, although 0000 is a valid link as well and is
    // given out later.
    EXPECT_EQ(newTaxLink(b.journal), "0001");
    // Sets the link after parsing, which spares the strings the blank columns of an unused tax
    // amount.
    const auto withLink = [](const char* fields, const char* link) {
        TaxCategory c = category(fields);
        c.link = link;
        return c;
    };
    // Row ids are kept instead of positions, so the checks below still name the same rows after
    // further inserts.
    const RowId main = b.journal.idAt(b.journal.insert(
        entry("2026/05/01", "売掛金", "売上高", "10,000", withLink("TX1CS10     N1000", "00ZZ"))));
    const RowId line = b.journal.idAt(b.journal.insert(
        entry("2026/05/01", "売掛金", "仮受消費税", "1,000", withLink("TX1CT10     G", "00ZZ"))));
    // Has a link that no other row carries, so it must have no partner. It also holds the highest
    // link so far: 0A00 comes after 00ZZ because its second character, A, ranks above 0.
    const RowId lonely = b.journal.idAt(b.journal.insert(
        entry("2026/05/02", "売掛金", "仮受消費税", "1,000", withLink("TX1CT10     G", "0A00"))));
    // Has no tax block at all, so there is no link to search for.
    const RowId plain = b.journal.idAt(b.journal.insert(entry("2026/05/03", "現金", "売上高", "1")));
    EXPECT_EQ(newTaxLink(b.journal), "0A01");  // after the highest, 0-9 before A-Z
    EXPECT_EQ(taxPartner(b.journal, main), line);
    EXPECT_EQ(taxPartner(b.journal, line), main);
    EXPECT_EQ(taxPartner(b.journal, lonely), std::nullopt);
    EXPECT_EQ(taxPartner(b.journal, plain), std::nullopt);

    // ZZZZ is the last link there is, so counting on from the highest is no longer possible and
    // the search turns to the gaps.
    b.journal.insert(entry("2026/05/04", "売掛金", "仮受消費税", "1", withLink("TX1CT10     G", "ZZZZ")));
    EXPECT_EQ(newTaxLink(b.journal), "0000");  // the lowest free one once ZZZZ is taken
}

// The account that decides also fixes the side of the block: the same sales account gives C as the
// credit account and D as the debit account. An OutOfScope default gives way to a sale, a purchase
// or an exempt purchase on the other side, while a sale against a purchase is left open.
TEST(TaxFillTest, CategoryFromTheDefaultsOfTheChosenAccounts) {
    const auto account = [](const char* name, std::optional<TaxDefault> d) {
        Account a{"1", name, "資産", "流動資産", "", "0"};
        a.taxDefault = d;
        return a;
    };
    const Account sales = account("売上高", TaxDefault{.kind = TaxKind::Sale, .rate = 10, .businessType = 2});
    // The default stores no percent, only that there is no qualified invoice. The percent comes
    // from the entry's date, so on 2026/10/01 the block reads 070.
    const Account purchases = account("仕入高", TaxDefault{.kind = TaxKind::Purchase, .rate = 8,
                                                        .invoice = InvoiceStatus::None, .use = PurchaseUse::Common});
    const Account interest = account("支払利息", TaxDefault{.kind = TaxKind::ExemptPurchase});
    const Account bank = account("普通預金", TaxDefault{.kind = TaxKind::OutOfScope});
    const Account cash = account("現金", TaxDefault{.kind = TaxKind::OutOfScope});
    // An exempt sale can't have a rate of 10. Such a default is treated as if the account had
    // none, so no invalid block reaches an entry.
    const Account unusable = account("雑収入", TaxDefault{.kind = TaxKind::ExemptSale, .rate = 10});
    const Account plain = account("仮払金", std::nullopt);
    const Date day{2026, 10, 1};
    const struct {
        const char* what;
        const Account* debit;
        // May be null, as in the last row, when no account has been chosen on that side.
        const Account* credit;
        std::optional<std::string> fields;
    } cases[] = {
        {"sale on the credit side", &bank, &sales, "TX1CS10   2 G"},
        {"purchase on the debit side, the date's percent", &purchases, &bank, "TX1DP08070 KG"},
        {"exempt purchase", &interest, &bank, "TX1DN00     G"},
        {"only one side has a default", &plain, &sales, "TX1CS10   2 G"},
        {"a sale on the debit side", &sales, &plain, "TX1DS10   2 G"},
        {"both the same", &cash, &bank, "TX1DO00     G"},
        {"a default that breaks a rule is none", &unusable, &plain, std::nullopt},
        {"the user chooses", &sales, &purchases, std::nullopt},
        {"neither has one", &plain, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = categoryFromDefaults(c.debit, c.credit, day);
        // Fatal, since the comparison below dereferences c.fields whenever a category was
        // returned.
        ASSERT_EQ(got.has_value(), c.fields.has_value());
        if (got) {
            EXPECT_EQ(taxFieldsText(*got), *c.fields);
        }
    }
    // Two defaults, neither deciding: the user chooses.
    const Account recovered = account("償却債権取立益", TaxDefault{.kind = TaxKind::BadDebtRecovered, .rate = 10});
    // OutOfScope doesn't give way to every kind: against BadDebtRecovered no category is proposed,
    // unlike the bank and sales pair above.
    EXPECT_FALSE(categoryFromDefaults(&bank, &recovered, day));
}

// Of the four entries, the first has no block and the second an unreadable one, and both are
// filled. The third keeps the block it has, and the fourth is skipped because neither of its
// accounts has a default.
TEST(TaxFillTest, EveryEntryWithoutABlockFromItsAccounts) {
    Book b;
    Account sales{"400", "売上高", "収益", "売上高", "", "0"};
    sales.taxDefault = TaxDefault{.kind = TaxKind::Sale, .rate = 10};
    b.accounts.assign({{"100", "現金", "資産", "流動資産", "", "0"}, sales});
    JournalEntry unreadable = entry("2026/05/02", "現金", "売上高", "100");
    unreadable.taxUnreadable = true;
    b.journal.assign({entry("2026/05/01", "現金", "売上高", "100"), unreadable,
                      entry("2026/05/03", "現金", "売上高", "100", category("TX1CX00     G")),
                      entry("2026/05/04", "現金", "現金", "100")});
    const auto filled = entriesFilledFromAccounts(b);
    ASSERT_EQ(filled.size(), 2u);
    // Each result pairs a row id with a completed copy of the entry, so it can be matched to its
    // journal row.
    EXPECT_EQ(filled[0].first, b.journal.idAt(0));
    EXPECT_EQ(filled[1].first, b.journal.idAt(1));
    EXPECT_EQ(taxFieldsText(*filled[1].second.tax), "TX1CS10     G");
    // The flag has to be cleared along with the new block, or the entry would still count as
    // unreadable.
    EXPECT_FALSE(filled[1].second.taxUnreadable);
    // Fields other than the tax ones come through unchanged.
    EXPECT_EQ(filled[0].second.description, "摘要");
}

// A percent is replaced only when it equals the one the old date called for. 80 fits 2026/09/30
// and becomes 70 a day later, and the same rule works backwards. 50 fits neither date and is kept,
// and 100 stays 100 across the change.
TEST(TaxFillTest, PercentFollowsTheDateUnlessSetByHand) {
    EXPECT_EQ(percentAfterDateChange(80, {2026, 9, 30}, {2026, 10, 1}), 70);
    EXPECT_EQ(percentAfterDateChange(70, {2026, 10, 1}, {2026, 9, 30}), 80);
    EXPECT_EQ(percentAfterDateChange(100, {2026, 9, 30}, {2026, 10, 1}), 100);
    EXPECT_EQ(percentAfterDateChange(50, {2026, 9, 30}, {2026, 10, 1}), 50);  // by hand
    EXPECT_EQ(percentAfterDateChange(std::nullopt, {2026, 9, 30}, {2026, 10, 1}), std::nullopt);
    // The status is derived from percent and date together: 100 means Qualified, the date's own
    // percent means None, and another value gives Unset. 80 is the percent on 2026/01/01, but 70
    // isn't yet.
    EXPECT_EQ(invoiceStatusOf(100, {2026, 1, 1}), InvoiceStatus::Qualified);
    EXPECT_EQ(invoiceStatusOf(80, {2026, 1, 1}), InvoiceStatus::None);
    EXPECT_EQ(invoiceStatusOf(70, {2026, 1, 1}), InvoiceStatus::Unset);
}

// Codes 6110 and 6120 each appear with two account names and different results, so the default
// can't be derived from the code. The category isn't enough either: 仕入高 and 期首商品棚卸高 share one, yet
// only the first has a default. Where nothing certain can be proposed, the expected value is
// nullopt.
TEST(TaxFillTest, StandardChartDefaults) {
    const struct {
        Account account;
        std::optional<std::string> fields;
    } cases[] = {
        {{"4100", "売上高", "収益", "売上高", "", "0"}, "TX1S10"},
        {{"5100", "仕入高", "費用", "売上原価", "", "0"}, "TX1P10Q"},
        {{"6070", "消耗品費", "費用", "販売費および一般管理費", "", "0"}, "TX1P10Q"},
        {{"6010", "給料賃金", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"6120", "給料手当", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"6110", "役員報酬", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"5110", "期首商品棚卸高", "費用", "売上原価", "", "0"}, std::nullopt},
        {{"6020", "法定福利費", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"6100", "租税公課", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"6110", "減価償却費", "費用", "販売費および一般管理費", "", "0"}, "TX1O00"},
        {{"6120", "保険料", "費用", "販売費および一般管理費", "", "0"}, "TX1N00"},
        {{"7100", "支払利息", "費用", "営業外費用", "", "0"}, "TX1N00"},
        {{"7200", "受取利息", "収益", "営業外収益", "", "0"}, "TX1X00"},
        {{"1500", "土地", "資産", "固定資産", "有形固定資産", "0"}, "TX1N00"},
        {{"1100", "普通預金", "資産", "流動資産", "", "0"}, "TX1O00"},
        {{"2100", "買掛金", "負債", "流動負債", "", "0"}, "TX1O00"},
        {{"3100", "元入金", "資本", "資本金", "", "0"}, "TX1O00"},
        {{"7300", "雑収入", "収益", "営業外収益", "", "0"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account.name);
        const auto d = standardChartTaxDefault(c.account);
        ASSERT_EQ(d.has_value(), c.fields.has_value());
        if (d) {
            // The text of a default has no D or C, unlike that of an entry's block, because the
            // side is known only once the account is used in an entry.
            EXPECT_EQ(taxDefaultFieldsText(*d), *c.fields);
            // A default that fails this test would be ignored when entries are filled.
            EXPECT_TRUE(usableTaxDefault(*d));
        }
    }
}

// The tax inside a gross amount is gross × rate / (100 + rate). For 1,351 at 8 % that is 100.07,
// which gives 100 down, 100 nearest and 101 up, whereas 1,350 gives exactly 100 in all three
// modes.
TEST(TaxAmountsTest, TheBooksRoundingOfATaxComputedForOneEntry) {
    const TaxRate& ten = *taxRules().rate(10);
    const TaxRate& eight = *taxRules().rate(8);
    const struct {
        std::int64_t gross;
        const TaxRate& rate;
        std::int64_t down, nearest, up;
    } cases[] = {
        {1234567, ten, 112233, 112233, 112234},  // 112,233.36…
        {1234572, ten, 112233, 112234, 112234},  // 112,233.81…
        {55, ten, 5, 5, 5},                      // exactly 5
        {1350, eight, 100, 100, 100},
        {1351, eight, 100, 100, 101},
        {-1234572, ten, -112233, -112234, -112234},  // toward zero, half and all away from it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gross);
        // Converts to Wide before multiplying, so that the product is computed in the wider type
        // and not in 64 bits.
        const Wide units = Wide(c.gross) * kUnitsPerYen;
        EXPECT_EQ(taxInside(units, c.rate, TaxRounding::Down), c.down);
        EXPECT_EQ(taxInside(units, c.rate, TaxRounding::Nearest), c.nearest);
        EXPECT_EQ(taxInside(units, c.rate, TaxRounding::Up), c.up);
    }
    // The national part is floored: 2,098,765 × 7.8/110 = 148,821.5…; and at a percent.
    EXPECT_EQ(nationalInside(Wide(2098765) * kUnitsPerYen, ten), 148821);
    // The whole national part is 550,000 × 7.8/110 = 39,000, and 80 % of it is 31,200.
    EXPECT_EQ(nationalInside(Wide(550000) * kUnitsPerYen, ten, 80), 31200);
    EXPECT_EQ(nationalInside(Wide(-1100) * kUnitsPerYen, ten), -78);
    EXPECT_EQ(nationalInside(Wide(-1101) * kUnitsPerYen, ten), -78);  // -78.07 toward zero
    // 80 % of 101 is 80.8, and the fraction is dropped.
    EXPECT_EQ(deductiblePart(101, 80), 80);
}

// The label leaves out the side, business type, use and link. A percent of 100 isn't mentioned
// either, while 80 is written out and 0 becomes 控除不可. The kind with rate 00 shows no rate.
TEST(TaxLabelTest, CategoriesAsTheReportAndTheJournalListName) {
    EXPECT_EQ(taxCategoryLabel(category("TX1CS10     G")), "課税売上 10%");
    EXPECT_EQ(taxCategoryLabel(category("TX1CS08   2 G")), "課税売上 8%（軽）");
    EXPECT_EQ(taxCategoryLabel(category("TX1DP10100 KG")), "課税仕入 10%");
    EXPECT_EQ(taxCategoryLabel(category("TX1DP08080  G")), "課税仕入 8%（軽） 控除80%");
    EXPECT_EQ(taxCategoryLabel(category("TX1CQ10000  G")), "課税仕入の返還等 10% 控除不可");
    EXPECT_EQ(taxCategoryLabel(category("TX1DO00     G")), "対象外・不課税");
    EXPECT_EQ(taxCategoryLabel(category("TX1CT10     G           AB12")), "消費税行 10%");
}

TEST(TaxPeriodTest, TheTaxPeriodStartsFromTheBusinessYear) {
    Book b;
    b.info = {"商店", "3月期末", "2025年度"};
    // The closing month and the year text combine to April 2025 through March 2026, so the year
    // named is the one in which the period starts. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(proposedTaxPeriod(b), (BusinessYear{{2025, 4, 1}, {2026, 3, 31}}));  // from the texts
    b.info.year = BusinessYear{{2026, 1, 1}, {2026, 12, 31}};
    EXPECT_EQ(proposedTaxPeriod(b), b.info.year);  // the year kept wins
    b.accounts.assign({{"2210", "仮受消費税", "負債", "流動負債", "", "0"}, {"6430", "租税公課", "費用", "販売費および一般管理費", "", "0"}});
    // The date passed in is in 2030 but has no effect here, because the book already yields a
    // period.
    const TaxSettings s = initialTaxSettings(b, {2030, 5, 5});
    EXPECT_EQ(s.status, TaxpayerStatus::Exempt);
    EXPECT_EQ(s.periodStart, (Date{2026, 1, 1}));
    EXPECT_EQ(s.periodEnd, (Date{2026, 12, 31}));
    EXPECT_EQ(s.receivedTaxAccount, "仮受消費税");
    // The account list has no 仮払消費税, so the name stays empty instead of pointing to an account
    // that doesn't exist.
    EXPECT_EQ(s.paidTaxAccount, "");
    EXPECT_EQ(s.taxesAccount, "租税公課");
    // Settings with an empty account name must still be encodable, or a new book's initial
    // settings couldn't be stored.
    EXPECT_TRUE(encodeTaxSettings(s));

    Book unknown;
    unknown.info = {"商店", "いつか", "そのうち"};
    EXPECT_EQ(proposedTaxPeriod(unknown), std::nullopt);
    // With no period to be had from the book, the calendar year of the given date is used.
    EXPECT_EQ(initialTaxSettings(unknown, {2030, 5, 5}).periodStart, (Date{2030, 1, 1}));
}
