// The consumption tax's blocks in a book file: an entry's 税区分 (record
// bytes 204-235), an account's default (91-110) and the settings (record 2).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "model/book_file.h"
#include "model/cp932.h"
#include "model/crc16.h"
#include "model/tax_records.h"

using namespace morivane;

namespace {

constexpr std::size_t kEntryAt = 1000 * kRecordLength;  // record 1001
constexpr std::size_t kAccountAt = 10 * kRecordLength;  // record 11

// Fields before the check, blank-padded to their width, with the check after them.
std::string checked(std::string fields, std::size_t width) {
    // Padding comes before the check, so the blanks are part of what it covers and a caller may
    // leave out trailing fields.
    fields.resize(width, ' ');
    return fields + crc16Digits(fields);
}
std::string entryBlock(const std::string& fields) { return checked(fields, kTaxFieldsWidth); }
std::string accountBlock(const std::string& fields) { return checked(fields, kTaxDefaultFieldsWidth); }
std::string lowerCaseCheck(std::string block) {
    // Touches only the four check digits. A check without a letter would come back unchanged, so
    // the block passed in needs one for its case to mean anything.
    for (std::size_t i = block.size() - 4; i < block.size(); ++i) block[i] = static_cast<char>(std::tolower(block[i]));
    return block;
}

// 課税期間 2026, 個人, 課税事業者, 税抜, every account named.
std::string settingsFields() {
    // Mark at 0, version at 8, seven one-letter choices and the main type from 9 to 16, then the
    // period's first and last day at 17 and 25. The malformed cases further down address these
    // places by number.
    std::string s = "MVTAXSET1TIGEWFI52026010120261231";
    // Amounts stand at the left of their field with blanks after them: 15 bytes from 33, then 12
    // each from 48 and 60.
    s += std::string("48000000") + std::string(7, ' ');                    // 基準期間の課税売上高
    s += std::string("0012") + std::string(8, ' ');                        // 中間納付税額, leading zeros kept
    s += std::string(12, ' ');                                             // 中間納付譲渡割額
    s += "T1234567890123";                                                 // 登録番号
    s += "Y";
    for (const char* name : {"仮受消費税", "仮払消費税", "未払消費税", "租税公課"}) {
        // Padded after conversion, because a name's 30 bytes are counted in code page 932. The
        // four names fill bytes 87 to 206; the rest, up to the check at 248, is reserved and
        // blank.
        std::string n = *utf8ToCp932(name);
        n.resize(30, ' ');
        s += n;
    }
    return s;
}
std::string settingsRecord(const std::string& fields) { return checked(fields, kTaxSettingsFieldsWidth); }

JournalEntry saleEntry() {
    return {"2026/05/10", "売掛金", "11,000", "売上高", "11,000", "売上", "20260510110"};
}

// A file of one account and one entry, with the given bytes at their places.
std::string fileWith(const std::string& entry, const std::string& account = "", const std::string& settings = "") {
    // The book is saved without tax data first and the given bytes are laid over the result, so
    // malformed blocks that the writer would never make can be tested. An empty argument leaves
    // the writer's blanks in place.
    Book b;
    b.accounts.insert({"110", "売掛金", "資産", "流動資産", "当座資産", "0"});
    b.journal.insert(saleEntry());
    std::string bytes = std::get<std::string>(bookFileBytes(b));
    if (!entry.empty()) bytes.replace(kEntryAt + kTaxBlockOffset, entry.size(), entry);
    if (!account.empty()) bytes.replace(kAccountAt + kTaxDefaultOffset, account.size(), account);
    // One record length from the start is where record 2 begins.
    if (!settings.empty()) bytes.replace(kRecordLength, settings.size(), settings);
    return bytes;
}

// Throws if the file is refused, so the tests that read malformed blocks through it also show that
// such a block does not cost the user the book.
Book read(const std::string& bytes) { return std::get<Book>(readBookBytes(bytes)); }
std::string save(const Book& b) { return std::get<std::string>(bookFileBytes(b)); }

}  // namespace

TEST(TaxBlockTest, CheckIsCrc16CcittFalse) {
    // The standard check value of the algorithm.
    EXPECT_EQ(crc16Digits(std::string_view("123456789")), "29B1");
    // With no input the sum keeps its starting value.
    EXPECT_EQ(crc16Digits(std::string_view("")), "FFFF");
}

TEST(TaxBlockTest, EntryBlockReadsEveryField) {
    // By offset: mark and version 0, side 3, kind 4, rate 5, percent 7, business type 10, use 11,
    // basis 12, eleven places of tax amount from 13, link from 24. That makes 28 bytes, and the
    // check brings the block to 32.
    const std::string block = entryBlock("TX1DP10080 KN00000100   A1Z9");
    const Book b = read(fileWith(block));
    const auto& tax = b.journal.at(0).tax;
    ASSERT_TRUE(tax);
    EXPECT_EQ(tax->side, TaxSide::Debit);
    EXPECT_EQ(tax->kind, TaxKind::Purchase);
    EXPECT_EQ(tax->rate, 10);
    EXPECT_EQ(tax->percent, 80);
    // The blank at offset 10 reads as 0, meaning no business type; a written "0" there is refused
    // as malformed.
    EXPECT_EQ(tax->businessType, 0);
    EXPECT_EQ(tax->use, PurchaseUse::Common);
    EXPECT_EQ(tax->basis, TaxBasis::Net);
    EXPECT_EQ(tax->taxAmount, 100);
    EXPECT_EQ(tax->link, "A1Z9");
    EXPECT_FALSE(b.journal.at(0).taxUnreadable);
}

TEST(TaxBlockTest, ReadThenSaveKeepsEveryBlockByteForByte) {
    // The tax amount 0000012 and the interim tax 0012 have leading zeros, which a save that wrote
    // the bare numbers would lose.
    const std::string original =
        fileWith(entryBlock("TX1CS08   3 G0000012"), accountBlock("TX1P10N T"), settingsRecord(settingsFields()));
    // The settings make the book at least ten records long; this one is longer anyway.
    EXPECT_EQ(save(read(original)), original);

    const Book b = read(original);
    ASSERT_TRUE(b.taxSettings);
    // Held as text, so the zeros are still there in the model.
    EXPECT_EQ(b.taxSettings->interimTax, "0012");
    EXPECT_EQ(b.taxSettings->paidTaxAccount, "仮払消費税");
    EXPECT_EQ(b.taxSettings->periodEnd, (Date{2026, 12, 31}));
    ASSERT_TRUE(b.accounts.at(0).taxDefault);
    EXPECT_EQ(b.accounts.at(0).taxDefault->invoice, InvoiceStatus::None);
    EXPECT_EQ(b.accounts.at(0).taxDefault->use, PurchaseUse::TaxableOnly);
}

TEST(TaxBlockTest, ABookWithoutTaxDataIsWrittenAsBefore) {
    const std::string bytes = fileWith("");
    // 1000 records before the journal and the one entry.
    EXPECT_EQ(bytes.size(), 1001 * kRecordLength);
    // Records 2 to 10, where the settings would stand in record 2.
    EXPECT_EQ(bytes.substr(kRecordLength, 9 * kRecordLength), std::string(9 * kRecordLength, ' '));
    EXPECT_EQ(bytes.substr(kAccountAt + 91, 20), std::string(20, ' '));
    // From byte 152 to the record's end, which takes in the description's continuation as well as
    // the tax block.
    EXPECT_EQ(bytes.substr(kEntryAt + 152), std::string(100, ' '));
    const Book b = read(bytes);
    EXPECT_FALSE(b.taxSettings);
    EXPECT_FALSE(b.accounts.at(0).taxDefault);
    EXPECT_FALSE(b.journal.at(0).tax);
}

TEST(TaxBlockTest, SettingsAloneMakeTenRecords) {
    Book b;
    b.taxSettings = *decodeTaxSettings(settingsRecord(settingsFields()));
    const std::string bytes = save(b);
    // Without accounts or entries the settings still bring the file to ten records, so that
    // accounts, when there are some, start at record 11.
    EXPECT_EQ(bytes.size(), 10 * kRecordLength);
    EXPECT_EQ(bytes.substr(kRecordLength, kRecordLength), settingsRecord(settingsFields()));
    EXPECT_EQ(read(bytes).taxSettings, b.taxSettings);

    b.accounts.insert({"1", "現金", "資産", "流動資産", "", "0"});
    // One account in record 11 ends the file there; the settings add no records of their own to
    // it.
    EXPECT_EQ(save(b).size(), 11 * kRecordLength);
    // A file shorter than ten records still gives its settings.
    EXPECT_EQ(read(bytes.substr(0, 2 * kRecordLength)).taxSettings, b.taxSettings);
}

TEST(TaxBlockTest, AModelCategoryIsWrittenInItsPlace) {
    Book b;
    JournalEntry e = saleEntry();
    // The percent, use, amount and link left unset must come out as blanks, and the basis as G.
    e.tax = TaxCategory{.side = TaxSide::Credit, .kind = TaxKind::Sale, .rate = 10, .businessType = 2};
    b.journal.insert(e);
    const std::string bytes = save(b);
    // Offset and width are written as numbers here: a changed constant would move writer and
    // reader together and still pass the round trip.
    EXPECT_EQ(bytes.substr(kEntryAt + 204, 32), entryBlock("TX1CS10   2 G"));
    EXPECT_EQ(bytes.substr(kEntryAt + 236), std::string(16, ' '));  // kept for the entry's own identity
    EXPECT_EQ(read(bytes).journal.at(0).tax, e.tax);
}

// Apart from the wrong and the lower-case check and the other program's bytes, the blocks carry a
// check that holds, so it is the named field that gets them refused.
TEST(TaxBlockTest, MalformedEntryBlocksReadAsNone) {
    const std::string good = "TX1DP10080 KN00000100   A1Z9";
    const struct {
        const char* what;
        std::string block;
        // Set when the block starts with the TX mark but does not read. Bytes without that mark,
        // "tx" included, count as someone else's and are passed over silently.
        bool marked;  // whether the book check hears of it
    } cases[] = {
        {"wrong check", good + "0000", true},
        {"lower-case check", lowerCaseCheck(entryBlock("TX1CS10     G")), true},
        {"version 2", entryBlock("TX2DP10080 KN00000100   A1Z9"), true},
        {"side X", entryBlock("TX1XP10080 KN00000100   A1Z9"), true},
        {"kind Z", entryBlock("TX1DZ10080 KN00000100   A1Z9"), true},
        {"rate not in the table", entryBlock("TX1DP11080 KN00000100   A1Z9"), true},
        {"rate with a blank", entryBlock("TX1DP1 080 KN00000100   A1Z9"), true},
        {"percent 090", entryBlock("TX1DP10090 KN00000100   A1Z9"), true},
        {"percent 80 left-aligned", entryBlock("TX1DP1080  KN00000100   A1Z9"), true},
        {"business type 7", entryBlock("TX1CS10   7 G"), true},
        {"business type 0", entryBlock("TX1CS10   0 G"), true},
        {"use Z", entryBlock("TX1DP10100 ZG"), true},
        {"basis X", entryBlock("TX1DP10100  X"), true},
        {"tax amount after a blank", entryBlock("TX1DP10100  N 100"), true},
        {"tax amount with a blank inside", entryBlock("TX1DP10100  N1 00"), true},
        {"tax amount with a sign", entryBlock("TX1DP10100  N-100"), true},
        {"tax amount with a comma", entryBlock("TX1DP10100  N1,000"), true},
        {"link of two", entryBlock("TX1DP10080 KN00000100   A1"), true},
        {"link in lower case", entryBlock("TX1DP10080 KN00000100   a1z9"), true},
        {"link with a blank", entryBlock("TX1DP10080 KN00000100   A1 9"), true},
        {"another program's bytes", "XY1DP10080 KN00000100   A1Z9    ", false},
        {"mark in lower case", entryBlock("tx1CS10     G"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A shorter block would leave the file's own blanks behind it and so test something other
        // than its name says.
        ASSERT_EQ(c.block.size(), kTaxBlockWidth);
        const std::string bytes = fileWith(c.block);
        const Book b = read(bytes);
        EXPECT_FALSE(b.journal.at(0).tax);
        EXPECT_EQ(b.journal.at(0).taxUnreadable, c.marked);
        // What does not read is not written again.
        EXPECT_EQ(save(b).substr(kEntryAt + kTaxBlockOffset, kTaxBlockWidth), std::string(kTaxBlockWidth, ' '));
    }
}

TEST(TaxBlockTest, MalformedAccountDefaultsReadAsNone) {
    const struct {
        const char* what;
        std::string block;
    } cases[] = {
        {"wrong check", std::string("TX1P10Q  ") + std::string(7, ' ') + "0000"},
        {"kind T", accountBlock("TX1T10")},
        {"rate 11", accountBlock("TX1P11Q")},
        {"invoice status X", accountBlock("TX1P10X")},
        {"business type 9", accountBlock("TX1S10 9")},
        {"use Z", accountBlock("TX1P10Q Z")},
        {"reserved bytes used", accountBlock("TX1P10Q        x")},
        {"version 0", accountBlock("TX0P10Q")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.block.size(), kTaxDefaultWidth);
        // Only the default is dropped; the account itself is still read.
        EXPECT_FALSE(read(fileWith("", c.block)).accounts.at(0).taxDefault);
    }
    // A default that breaks a combination rule reads and is kept, but is not used.
    const Book b = read(fileWith("", accountBlock("TX1X10")));
    ASSERT_TRUE(b.accounts.at(0).taxDefault);
    // Kind X goes with rate 00, as the rule table further down shows, so rate 10 makes this
    // default well formed but unusable.
    EXPECT_FALSE(usableTaxDefault(*b.accounts.at(0).taxDefault));
    EXPECT_TRUE(usableTaxDefault(*decodeTaxDefault(accountBlock("TX1P10N T"))));
}

TEST(TaxBlockTest, MalformedSettingsReadAsNone) {
    // Lays the bytes over good settings and works out the check again, so a case fails on its own
    // field and not on the check.
    const auto with = [](std::size_t at, const std::string& bytes) {
        std::string f = settingsFields();
        // Padded first, so that a place past the written fields, such as the reserved byte 247,
        // exists to be replaced.
        f.resize(kTaxSettingsFieldsWidth, ' ');
        return settingsRecord(f.replace(at, bytes.size(), bytes));
    };
    // The bad name puts 0x89, the first half of a double-byte character, in the last byte of the
    // first name's field (87 + 29), where no second half can follow.
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"wrong check", settingsRecord(settingsFields()).substr(0, 248) + "0000"},
        {"mark", with(0, "MVTAXSEX")},
        {"version", with(8, "2")},
        {"status", with(9, "X")},
        {"individual or corporation", with(10, "X")},
        {"method", with(11, "4")},
        {"accounting", with(12, "X")},
        {"purchase calculation", with(13, "X")},
        {"rounding", with(14, "X")},
        {"allocation", with(15, "X")},
        {"main type 7", with(16, "7")},
        {"main type blank", with(16, " ")},
        {"start not a day", with(17, "20260230")},
        {"start after the end", with(17, "20270101")},
        {"end blank", with(25, "        ")},
        {"base sales after a blank", with(33, " 1")},
        {"interim with a letter", with(48, "12a")},
        {"registration without T", with(72, "01234567890123")},
        {"registration short", with(72, "T123456789012 ")},
        {"statement", with(86, " ")},
        {"a name cut inside a character", with(87 + 29, "\x89")},
        {"reserved bytes used", with(247, "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.record.size(), kRecordLength);
        EXPECT_FALSE(read(fileWith("", "", c.record)).taxSettings);
    }
    // Blank base sales are allowed, while a blank before a digit in the same field is refused
    // above.
    EXPECT_TRUE(read(fileWith("", "", with(33, std::string(15, ' ')))).taxSettings);  // 基準期間 unknown
}

TEST(TaxBlockTest, DumpFieldsGiveTheBlockBack) {
    const std::string fields = "TX1DP10080 KN00000100   A1Z9";
    // The field text has no check digits; they are added when the block is encoded.
    const auto c = taxCategoryFromFields(fields);
    ASSERT_TRUE(c);
    EXPECT_EQ(taxFieldsText(*c), fields);
    EXPECT_EQ(encodeTaxBlock(*c), entryBlock(fields));
    // Blanks inside the text hold their places, and the text stops at its last used field, here
    // the basis at offset 12.
    EXPECT_EQ(taxFieldsText(*taxCategoryFromFields("TX1CO00     G")), "TX1CO00     G");
    EXPECT_FALSE(taxCategoryFromFields("TX1CO00     G" + std::string(20, ' ')));  // past the block

    const auto d = taxDefaultFromFields("TX1P10Q");
    ASSERT_TRUE(d);
    EXPECT_EQ(taxDefaultFieldsText(*d), "TX1P10Q");

    // The text form is UTF-8, while settingsFields() gives code page 932 bytes.
    const auto s = taxSettingsFromText(cp932ToUtf8(settingsFields()));
    ASSERT_TRUE(s);
    // The last name is padded to 30 bytes, and the text form drops such blanks at the end.
    std::string trimmed = cp932ToUtf8(settingsFields());
    while (trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_EQ(taxSettingsText(*s), trimmed);
}

TEST(TaxBlockTest, ValuesThatCannotBeStoredFailTheSave) {
    Book b;
    JournalEntry e = saleEntry();
    // The field has eleven places, and the save must fail rather than cut a digit off.
    e.tax = TaxCategory{.kind = TaxKind::Sale, .rate = 10, .taxAmount = 123456789012};  // twelve digits
    b.journal.insert(e);
    auto saved = bookFileBytes(b);
    ASSERT_TRUE(std::holds_alternative<BookFileError>(saved));
    EXPECT_EQ(std::get<BookFileError>(saved).kind, BookFileError::Kind::Unencodable);
    // The message counts journal rows from 1, so the entry at index 0 is row 1.
    EXPECT_EQ(std::get<BookFileError>(saved).detail, "仕訳帳 1 行目の消費税の情報は保存できません。");

    Book s;
    s.taxSettings = TaxSettings{.periodStart = {2026, 1, 1}, .periodEnd = {2026, 12, 31}};
    // 22 double-byte characters make 44 bytes, too many for a name's 30.
    s.taxSettings->taxesAccount = "とても長い勘定科目の名前が三十バイトを超える";
    EXPECT_TRUE(std::holds_alternative<BookFileError>(bookFileBytes(s)));
}

// Reading a block and judging it are separate steps: the blocks here decode, and the rules then
// report what does not go together on the entry's date.
TEST(TaxBlockTest, CombinationRulesBreakButTheBlockReads) {
    using R = TaxRule;
    // A day on which rate 10 and the 80 percent share are both allowed, so the cases using it show
    // faults that do not come from the date.
    const Date day{2026, 5, 10};
    // The dated cases sit on both sides of a change. Rate 10 is a fault on 2019/9/30, while 08 is
    // still accepted a day later. For the percent, 80 is a fault from 2026/10/1, and 70 is one
    // until the day before.
    const struct {
        const char* fields;
        Date date;
        // Compared as a whole list, so a missing fault, an extra one or another order fails the
        // case.
        std::vector<TaxRule> faults;
    } cases[] = {
        {"TX1CS10     G", day, {}},
        {"TX1DP10100  G", day, {}},
        {"TX1CX10     G", day, {R::KindRate}},
        {"TX1CS00     G", day, {R::KindRate}},
        {"TX1CO00     G", day, {}},
        {"TX1DT10     G           AB12", day, {}},
        {"TX1DT10     G", day, {R::Link}},
        {"TX1DT10     N100        AB12", day, {R::Basis, R::TaxAmount}},
        {"TX1CS10     N", day, {R::TaxAmount, R::Link}},
        {"TX1CS10     N1000       AB12", day, {}},
        {"TX1CX00     N1000       AB12", day, {R::Basis}},
        {"TX1CS10     G", {2019, 9, 30}, {R::RateDate}},
        {"TX1CS08     G", {2019, 10, 1}, {}},
        {"TX1DP10080  G", {2026, 10, 1}, {R::PercentDate}},
        {"TX1DP10070  G", {2026, 9, 30}, {R::PercentDate}},
        {"TX1DP10070  G", {2026, 10, 1}, {}},
        {"TX1DP10000  G", {2019, 10, 1}, {}},
        {"TX1DP10     G", day, {R::PercentKind}},
        {"TX1CS10100  G", day, {R::PercentKind}},
        {"TX1DP101003 G", day, {R::BusinessType}},
        {"TX1CS10    KG", day, {R::Use}},
        {"TX1CC08   4 G", day, {}},
        {"TX1DN10     G", day, {R::KindRate}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const auto cat = taxCategoryFromFields(c.fields);
        ASSERT_TRUE(cat);
        EXPECT_EQ(taxRuleFaults(*cat, c.date).list(), c.faults);
    }
}

TEST(TaxBlockTest, NextYearsSettingsMoveTheirPeriodAndForgetTheYearsAmounts) {
    TaxSettings s = *decodeTaxSettings(settingsRecord(settingsFields()));
    // Starts on a leap day, which the next year does not have, so the start falls back to
    // 2025/02/28.
    s.periodStart = {2024, 2, 29};
    s.periodEnd = {2025, 2, 28};
    const TaxSettings next = nextYearTaxSettings(s);
    EXPECT_EQ(next.periodStart, (Date{2025, 2, 28}));
    EXPECT_EQ(next.periodEnd, (Date{2026, 2, 28}));
    // The year's amounts become blank, not "0": a blank means not known yet.
    EXPECT_EQ(next.baseSales, "");
    EXPECT_EQ(next.interimTax, "");
    EXPECT_EQ(next.interimLocalTax, "");
    EXPECT_EQ(next.registrationNumber, s.registrationNumber);
    EXPECT_EQ(next.method, s.method);
    // The result must still be storable, blanks included.
    EXPECT_TRUE(encodeTaxSettings(next));
    // A period that ends with February ends with it in a leap year too.
    s.periodStart = {2027, 3, 1};
    // From the leap day the end can only go back to the 28th, since 2029 has no 29 February.
    s.periodEnd = {2028, 2, 29};
    EXPECT_EQ(nextYearTaxSettings(s).periodEnd, (Date{2029, 2, 28}));
    s.periodStart = {2026, 3, 1};
    s.periodEnd = {2027, 2, 28};
    EXPECT_EQ(nextYearTaxSettings(s).periodStart, (Date{2027, 3, 1}));
    // Adding one to the year alone would give 2028/02/28 and leave the 29th outside the period.
    EXPECT_EQ(nextYearTaxSettings(s).periodEnd, (Date{2028, 2, 29}));
}
