/*
 * Tests the checks that a typed entry or an account must pass before it is stored. Each table row
 * starts from a good value, spoils it with a small function and names the fault expected. One
 * fault is reported, the first in a fixed order, so several rows break more than one rule to pin
 * that order down. The plain tests cover accepted values, where the date or opening balance that
 * comes back may differ from what was typed, and the search for accounts in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "model/account_checks.h"
#include "model/entry_checks.h"

using namespace morivane;

namespace {

// Holds both accounts of goodEntry, with codes 101 and 401. The cases for unknown and for taken
// accounts rely on these names and codes, so a change here reaches both tables.
AccountList chart() {
    AccountList list;
    list.insert(Account{"101", "現金", "資産", "流動資産", "", "1000"});
    list.insert(Account{"401", "売上", "収益", "売上高", "", "0"});
    return list;
}

// Passes every check as it stands, so a fault in a case comes only from that case's change.
TypedEntry goodEntry() { return TypedEntry{"2004/4/1", "現金", "500", "売上", "500", "店頭売上"}; }

struct EntryCase {
    // Becomes part of the test's name, so googletest needs it to be unique in the table and made
    // of ASCII letters, digits and underscores.
    const char* name;
    std::function<void(TypedEntry&)> change;
    AccountNames names;
    EntryFault fault;
};

// googletest finds this through overload lookup and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryFaults : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryFaults, FirstFailedCheckAndItsField) {
    TypedEntry t = goodEntry();
    GetParam().change(t);
    const auto checked = checkEntry(t, chart(), GetParam().names);
    ASSERT_TRUE(checked.fault);
    EXPECT_EQ(*checked.fault, GetParam().fault);
}

constexpr auto Known = AccountNames::MustBeKnown;
constexpr auto AsTyped = AccountNames::AsTyped;

// The order these cases fix is empty fields, unknown accounts, amounts, the date, then equal
// amounts; AsTyped leaves out the second step. So 謎 as credit account together with 5a as debit
// amount fails on the account under MustBeKnown, but on the amount under AsTyped.
INSTANTIATE_TEST_SUITE_P(
    Checks, EntryFaults,
    testing::Values(
        EntryCase{"EmptyDescription", [](TypedEntry& t) { t.description.clear(); }, Known,
                  {EntryCheck::AllFilled, EntryField::Description}},
        // The first empty field in the form's order, whatever else is wrong.
        EntryCase{"EmptyBeforeEverythingElse",
                  [](TypedEntry& t) { t.creditAccount.clear(); t.date = "x"; t.debitAccount = "謎"; }, Known,
                  {EntryCheck::AllFilled, EntryField::CreditAccount}},
        EntryCase{"UnknownDebitBeforeCredit", [](TypedEntry& t) { t.debitAccount = "謎"; t.creditAccount = "謎"; },
                  Known, {EntryCheck::AccountKnown, EntryField::DebitAccount}},
        EntryCase{"UnknownCredit", [](TypedEntry& t) { t.creditAccount = "売"; }, Known,
                  {EntryCheck::AccountKnown, EntryField::CreditAccount}},
        EntryCase{"UnknownAccountBeforeBadAmount", [](TypedEntry& t) { t.creditAccount = "謎"; t.debitAmount = "5a"; },
                  Known, {EntryCheck::AccountKnown, EntryField::CreditAccount}},
        EntryCase{"AsTypedSkipsTheChart", [](TypedEntry& t) { t.creditAccount = "謎"; t.debitAmount = "5a"; },
                  AsTyped, {EntryCheck::AmountIsNumber, EntryField::DebitAmount}},
        EntryCase{"FullWidthCreditAmount", [](TypedEntry& t) { t.creditAmount = "５００"; }, Known,
                  {EntryCheck::AmountIsNumber, EntryField::CreditAmount}},
        EntryCase{"BadAmountBeforeBadDate", [](TypedEntry& t) { t.debitAmount = "-"; t.date = "2005/2/29"; }, Known,
                  {EntryCheck::AmountIsNumber, EntryField::DebitAmount}},
        EntryCase{"NoSuchDay", [](TypedEntry& t) { t.date = "2005/2/29"; }, Known,
                  {EntryCheck::DateValid, EntryField::Date}},
        EntryCase{"BadDateBeforeUnequalAmounts", [](TypedEntry& t) { t.date = "2004/13/1"; t.creditAmount = "501"; },
                  Known, {EntryCheck::DateValid, EntryField::Date}},
        // Amounts compare as the fields show them.
        EntryCase{"AmountsDiffer", [](TypedEntry& t) { t.creditAmount = "500.0"; }, Known,
                  {EntryCheck::AmountsEqual, EntryField::CreditAmount}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(EntryChecks, AcceptedEntryIsReadyToStore) {
    TypedEntry t = goodEntry();
    t.date = "2004年4月1日";
    const auto checked = checkEntry(t, chart(), AccountNames::MustBeKnown);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked.entry.date, "2004/04/01");
    // The key follows the date and the debit account; the credit account plays no part in it.
    EXPECT_EQ(checked.entry.sortKey, buildSortKey("20040401", "現金", chart()));
    EXPECT_EQ(checked.entry.debitAccount, "現金");
    EXPECT_EQ(checked.entry.creditAmount, "500");
    EXPECT_EQ(checked.entry.description, "店頭売上");

    // A name outside the chart is stored as typed, sorted by its date alone.
    t.debitAccount = "謎";
    const auto asTyped = checkEntry(t, chart(), AccountNames::AsTyped);
    ASSERT_TRUE(asTyped);
    EXPECT_EQ(asTyped.entry.debitAccount, "謎");
    EXPECT_EQ(asTyped.entry.sortKey, "20040401");
}

// Neither code 102 nor this name is in chart(), so as a new account it clashes with nothing.
Account goodAccount() { return Account{"102", "普通預金", "資産", "流動資産", "", "2000"}; }

struct AccountCase {
    const char* name;
    std::function<void(Account&)> change;
    // No value means the account is accepted. The two expectations differ only where a code or
    // name is already taken.
    std::optional<AccountFault> asNew;
    std::optional<AccountFault> asChange;
};

void PrintTo(const AccountCase& c, std::ostream* os) { *os << c.name; }

class AccountFaults : public testing::TestWithParam<AccountCase> {};

TEST_P(AccountFaults, NewAndChangedAccounts) {
    Account a = goodAccount();
    GetParam().change(a);
    // The check of a changed account is not given the chart, so it has nothing to find a clash in.
    EXPECT_EQ(checkNewAccount(a, chart()).fault, GetParam().asNew);
    EXPECT_EQ(checkChangedAccount(a).fault, GetParam().asChange);
}

constexpr AccountFault fault(AccountCheck c, AccountField f) { return {c, f}; }

// Empty fields come first, then the digits of the code, then those of the opening balance, and
// uniqueness last. That is why the taken name 売上 with the balance x fails on the balance and not
// on the name.
INSTANTIATE_TEST_SUITE_P(
    Checks, AccountFaults,
    testing::Values(
        AccountCase{"EmptyName", [](Account& a) { a.name.clear(); },
                    fault(AccountCheck::AllFilled, AccountField::Name), fault(AccountCheck::AllFilled, AccountField::Name)},
        AccountCase{"EmptyBalanceBeforeBadCode", [](Account& a) { a.openingBalance.clear(); a.code = "1a"; },
                    fault(AccountCheck::AllFilled, AccountField::OpeningBalance),
                    fault(AccountCheck::AllFilled, AccountField::OpeningBalance)},
        AccountCase{"EmptySection", [](Account& a) { a.section.clear(); },
                    fault(AccountCheck::AllFilled, AccountField::Section), fault(AccountCheck::AllFilled, AccountField::Section)},
        AccountCase{"NoSubsectionIsFine", [](Account& a) { a.subsection.clear(); }, std::nullopt, std::nullopt},
        AccountCase{"FullWidthCode", [](Account& a) { a.code = "１０２"; },
                    fault(AccountCheck::DigitsOnly, AccountField::Code), fault(AccountCheck::DigitsOnly, AccountField::Code)},
        AccountCase{"CodeBeforeBalance", [](Account& a) { a.code = "x"; a.openingBalance = "y"; },
                    fault(AccountCheck::DigitsOnly, AccountField::Code), fault(AccountCheck::DigitsOnly, AccountField::Code)},
        AccountCase{"BadBalance", [](Account& a) { a.openingBalance = "2000円"; },
                    fault(AccountCheck::DigitsOnly, AccountField::OpeningBalance),
                    fault(AccountCheck::DigitsOnly, AccountField::OpeningBalance)},
        // A change is not held to uniqueness: it may keep its own code and name.
        AccountCase{"CodeTaken", [](Account& a) { a.code = "101"; },
                    fault(AccountCheck::Unique, AccountField::Code), std::nullopt},
        AccountCase{"NameTaken", [](Account& a) { a.name = "売上"; },
                    fault(AccountCheck::Unique, AccountField::Name), std::nullopt},
        AccountCase{"BadDigitsBeforeClash", [](Account& a) { a.name = "売上"; a.openingBalance = "x"; },
                    fault(AccountCheck::DigitsOnly, AccountField::OpeningBalance),
                    fault(AccountCheck::DigitsOnly, AccountField::OpeningBalance)}),
    [](const testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

// The 300 typed is replaced by 0 without a fault, for new and changed accounts alike, while an
// asset keeps its 2000.
TEST(AccountChecks, RevenueAndExpenseOpenAtZero) {
    for (const char* category : {"収益", "費用"}) {
        Account a{"501", "雑収入", category, "営業外収益", "", "300"};
        const auto checked = checkNewAccount(a, chart());
        ASSERT_TRUE(checked) << category;
        EXPECT_EQ(checked.account.openingBalance, "0") << category;
        EXPECT_EQ(checkChangedAccount(a).account.openingBalance, "0") << category;
    }
    const auto asset = checkNewAccount(goodAccount(), chart());
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset.account, goodAccount());
}

TEST(AccountChecks, InUseOnEitherSide) {
    JournalList journal;
    // The sort key is the compact date followed by 101, the code of 現金 in chart().
    journal.insert(JournalEntry{"2004/04/01", "現金", "500", "売上", "500", "店頭売上", "20040401101"});
    EXPECT_TRUE(accountInUse("現金", journal));
    EXPECT_TRUE(accountInUse("売上", journal));
    EXPECT_FALSE(accountInUse("普通預金", journal));
    // Only a whole name counts: 現 is the start of 現金, yet it is not in use.
    EXPECT_FALSE(accountInUse("現", journal));
}

}  // namespace
