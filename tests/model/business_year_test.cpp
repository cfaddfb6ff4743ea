// The business year: its record in the book file, its proposal from the basic
// information's texts, and the next year's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "model/book_file.h"
#include "model/crc16.h"
#include "model/year_proposal.h"
#include "model/year_record.h"
#include "support/temp_folder.h"

using namespace morivane;

namespace {

// Nothing is checked here, so the tests can also build a year that ends before it begins.
BusinessYear year(int y1, int m1, int d1, int y2, int m2, int d2) { return {{y1, m1, d1}, {y2, m2, d2}}; }

// Record 3 as another writer might leave it: the fields given, then the check
// over bytes 0..247 unless a check is given.
std::string yearRecord(std::string head, std::optional<std::string> check = std::nullopt) {
    std::string r(kRecordLength, ' ');
    r.replace(0, head.size(), head);
    // The head must be in place by now, since the check is made over it and the blanks behind it.
    // A check given instead has to be four bytes long, or the record would lose its fixed length.
    r.replace(248, 4, check ? *check : crc16Digits(std::string_view(r).substr(0, 248)));
    return r;
}

// Codes run from 100 and names from 科目0, so no two accounts clash; accounts = 3 gives codes 100 to
// 102.
Book bookWithYear(std::optional<BusinessYear> y, std::size_t accounts = 0) {
    Book b;
    b.info = {"年度商事", "3月期末", "2025年度", y};
    for (std::size_t i = 0; i < accounts; ++i)
        b.accounts.insert({std::to_string(100 + i), "科目" + std::to_string(i), "資産", "流動資産", "", "0"});
    return b;
}

}  // namespace

TEST(YearRecord, LayoutOfTheRecord) {
    // The array is not initialised, so putYearRecord has to fill every byte itself, blanks
    // included; the comparisons below cover all of them.
    char r[kRecordLength];
    putYearRecord(r, year(2025, 4, 1, 2026, 3, 31));
    const std::string bytes(r, kRecordLength);
    // Mark and version take seven bytes, the first and last day eight digits each: 7 + 8 + 8 = 23.
    // The next 225 bytes are blank up to offset 248, where the check starts.
    EXPECT_EQ(bytes.substr(0, 23), "MVYEAR12025040120260331");
    EXPECT_EQ(bytes.substr(23, 225), std::string(225, ' '));
    // CRC-16/CCITT-FALSE of "123456789" is 29B1, the check's usual test.
    EXPECT_EQ(crc16Digits(std::string_view("123456789")), "29B1");
    EXPECT_EQ(bytes.substr(248), crc16Digits(bytes.substr(0, 248)));
    EXPECT_EQ(readYearRecord(bytes), year(2025, 4, 1, 2026, 3, 31));
}

TEST(YearRecord, OnlyASoundRecordCounts) {
    // Records from yearRecord carry a matching check unless one is given, so the other refusals
    // among them have to come from the mark, the version or the dates. No particular length is
    // asked of a year: one day passes, and so do the eighteen months from 2024/10/01 to
    // 2026/03/31.
    const struct {
        const char* what;
        std::string record;
        std::optional<BusinessYear> read;
    } cases[] = {
        {"a year", yearRecord("MVYEAR12025040120260331"), year(2025, 4, 1, 2026, 3, 31)},
        {"of one day", yearRecord("MVYEAR12025040120250401"), year(2025, 4, 1, 2025, 4, 1)},
        {"of any length", yearRecord("MVYEAR12024100120260331"), year(2024, 10, 1, 2026, 3, 31)},
        {"on a leap day", yearRecord("MVYEAR12023030120240229"), year(2023, 3, 1, 2024, 2, 29)},
        {"blank", std::string(kRecordLength, ' '), std::nullopt},
        {"another mark", yearRecord("MVYEAX12025040120260331"), std::nullopt},
        {"another version", yearRecord("MVYEAR22025040120260331"), std::nullopt},
        {"wrong check digits", yearRecord("MVYEAR12025040120260331", "0000"), std::nullopt},
        {"the start after the end", yearRecord("MVYEAR12026040120250331"), std::nullopt},
        {"no 30 February", yearRecord("MVYEAR12025040120260230"), std::nullopt},
        {"no 29 February outside a leap year", yearRecord("MVYEAR12024030120250229"), std::nullopt},
        {"a blank in a date", yearRecord("MVYEAR1 025040120260331"), std::nullopt},
        {"a year 0", yearRecord("MVYEAR10000040120260331"), std::nullopt},
        {"a sign in a date", yearRecord("MVYEAR12025-40120260331"), std::nullopt},
        {"a byte changed after the check was made", [] {
             std::string r = yearRecord("MVYEAR12025040120260331");
             // Byte 100 lies in the blank stretch after the dates, so the dates still read well
             // and only the check can give the change away.
             r[100] = 'x';
             return r;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readYearRecord(c.record), c.read);
    }
}

// Puts bytes through a real file, so that readBookFile is tested along with the parsing.
// googletest makes a new fixture, and folder_ with it, for each test.
class BookFileYearTest : public ::testing::Test {
protected:
    std::string path() const { return (folder_.path / "book.tmka").string(); }
    Book read(const std::string& bytes) {
        {
            // The stream is a temporary that closes at the end of this statement, so the bytes are
            // written out before readBookFile opens the file. Binary mode keeps line-end
            // translation from altering them.
            std::ofstream(path(), std::ios::binary) << bytes;
        }
        auto r = readBookFile(path());
        // The failure is recorded without stopping, because googletest's fatal assertions need a
        // function returning void; the caller goes on with an empty book.
        if (auto* e = std::get_if<BookFileError>(&r)) {
            ADD_FAILURE() << e->message << " " << e->detail;
            return {};
        }
        return std::get<Book>(std::move(r));
    }
    test::TempFolder folder_{"morivane-year"};
};

TEST_F(BookFileYearTest, TheYearRoundTripsInRecordThree) {
    const BusinessYear y = year(2025, 4, 1, 2026, 3, 31);
    // Two shapes of file: without accounts the book ends with record 3, with three accounts it has
    // 10 + 3 = 13 records.
    for (const std::size_t accounts : {0u, 3u}) {
        SCOPED_TRACE(accounts);
        const auto bytes = std::get<std::string>(bookFileBytes(bookWithYear(y, accounts)));
        EXPECT_EQ(bytes.size(), (accounts == 0 ? 3 : 10 + accounts) * kRecordLength);
        EXPECT_EQ(bytes.substr(2 * kRecordLength, 23), "MVYEAR12025040120260331");
        // The records around it stay blank, as the plain format has them.
        EXPECT_EQ(bytes.substr(kRecordLength, kRecordLength), std::string(kRecordLength, ' '));
        const Book back = read(bytes);
        EXPECT_EQ(back.info, bookWithYear(y).info);
        EXPECT_EQ(std::get<Book>(readBookBytes(bytes)).info.year, y);
        // The same bytes again when saved once more.
        EXPECT_EQ(std::get<std::string>(bookFileBytes(back)), bytes);
    }
}

TEST_F(BookFileYearTest, ABookWithoutAYearIsWrittenAsBefore) {
    // With neither accounts nor a year the file is a single record, so the reader must cope with
    // having no record 3 at all.
    const auto bytes = std::get<std::string>(bookFileBytes(bookWithYear(std::nullopt)));
    EXPECT_EQ(bytes.size(), kRecordLength);
    EXPECT_EQ(read(bytes).info.year, std::nullopt);
    // A year that is not sound is no year: nothing of it is written.
    EXPECT_EQ(std::get<std::string>(bookFileBytes(bookWithYear(year(2026, 4, 1, 2025, 3, 31)))), bytes);
}

TEST_F(BookFileYearTest, ARecordThreeThatIsNotOursReadsAsNoYear) {
    std::string bytes = std::get<std::string>(bookFileBytes(bookWithYear(std::nullopt, 2)));
    // The two accounts make the file long enough to have a record 3. The dates put there are good
    // and only the check is wrong; the length stays the same, so the accounts behind keep their
    // offsets.
    bytes.replace(2 * kRecordLength, kRecordLength, yearRecord("MVYEAR12025040120260331", "FFFF"));
    const Book b = read(bytes);
    EXPECT_EQ(b.info.year, std::nullopt);
    EXPECT_EQ(b.accounts.size(), 2u);
    // Saved again, the record is blank as every unused record is.
    EXPECT_EQ(std::get<std::string>(bookFileBytes(b)).substr(2 * kRecordLength, kRecordLength),
              std::string(kRecordLength, ' '));
}

TEST_F(BookFileYearTest, ACutShortBookKeepsItsYear) {
    Book b = bookWithYear(year(2025, 4, 1, 2026, 3, 31), 3);
    b.journal.insert({"2025/04/01", "科目0", "1", "科目1", "1", "摘要", "20250401100"});
    b.journal.insert({"2025/04/02", "科目0", "1", "科目1", "1", "摘要", "20250402100"});
    const auto bytes = std::get<std::string>(bookFileBytes(b));
    {
        // 1001 whole records reach just past the first of the two journal entries, so the second
        // is lost while record 3, near the front, survives.
        std::ofstream(path(), std::ios::binary) << bytes.substr(0, 1001 * kRecordLength);
    }
    const auto cut = readTruncatedBookFile(path());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->book.info.year, b.info.year);
    EXPECT_EQ(cut->book.journal.size(), 1u);
}

TEST(BusinessYear, TheNextYearIsAYearOn) {
    // Both dates move on by a year; the start is not simply the day after the old end: 2024/02/29
    // to 2024/12/31 gives a start of 2025/02/28, not 2025/01/01. A 29 February becomes the 28th
    // where the new year has none. The year from April 9998 has no successor, as that would close
    // in 10000.
    const struct {
        BusinessYear from;
        std::optional<BusinessYear> next;
    } cases[] = {
        {year(2025, 4, 1, 2026, 3, 31), year(2026, 4, 1, 2027, 3, 31)},
        {year(2025, 1, 1, 2025, 12, 31), year(2026, 1, 1, 2026, 12, 31)},
        {year(2023, 3, 1, 2024, 2, 29), year(2024, 3, 1, 2025, 2, 28)},
        {year(2024, 2, 29, 2024, 12, 31), year(2025, 2, 28, 2025, 12, 31)},
        // Closing at the end of February, the leap day belongs to the year.
        {year(2022, 3, 1, 2023, 2, 28), year(2023, 3, 1, 2024, 2, 29)},
        {year(2024, 1, 16, 2025, 1, 15), year(2025, 1, 16, 2026, 1, 15)},
        {year(9998, 4, 1, 9999, 3, 31), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.spanText());
        EXPECT_EQ(c.from.following(), c.next);
    }
    EXPECT_EQ(year(2025, 4, 1, 2026, 3, 31).spanText(), "2025/04/01〜2026/03/31");
}

TEST(YearProposal, ReadsTheClosingDayAndTheYear) {
    // The closing text gives the month and day of the close, the fiscal text the year. In 2025年度
    // the number is the year the business year begins in: 3月 gives 2025/04/01 to 2026/03/31, 12月
    // gives January to December 2025. The start is the day after the previous close, so 2月20日 with
    // 2004年度 begins on 2004/02/21.
    const struct {
        const char* closing;
        // Era years become Western ones: 令和7 is 2018 + 7 = 2025, 平成16 is 1988 + 16 = 2004, and 元
        // stands for year 1. 25年度 names no era and is refused.
        const char* fiscal;
        // Empty when the texts leave the month or year open, when the closing day does not exist,
        // or when the close would fall past 9999.
        std::optional<BusinessYear> proposed;
    } cases[] = {
        {"3月期末", "2025年度", year(2025, 4, 1, 2026, 3, 31)},
        {"３月期末", "２０２５年度", year(2025, 4, 1, 2026, 3, 31)},
        {"3月末", "令和7年度", year(2025, 4, 1, 2026, 3, 31)},
        {"3月期", "令和７年度", year(2025, 4, 1, 2026, 3, 31)},
        {"3月31日", "R7年度", year(2025, 4, 1, 2026, 3, 31)},
        {"3月期末", "令和元年度", year(2019, 4, 1, 2020, 3, 31)},
        {"3月期末", "平成16年度", year(2004, 4, 1, 2005, 3, 31)},
        {"3月期末", "H16年度", year(2004, 4, 1, 2005, 3, 31)},
        {"3月期末", "平成31年度", year(2019, 4, 1, 2020, 3, 31)},
        {"3月期末", "ＦＹ２０２５", year(2025, 4, 1, 2026, 3, 31)},
        {" 3 月期末", "2025 年度", year(2025, 4, 1, 2026, 3, 31)},
        {"12月期末", "2025年度", year(2025, 1, 1, 2025, 12, 31)},
        {"12月31日", "2025年", year(2025, 1, 1, 2025, 12, 31)},
        {"2月期末", "2023年度", year(2023, 3, 1, 2024, 2, 29)},
        {"2月末", "2024年度", year(2024, 3, 1, 2025, 2, 28)},
        {"2月20日", "2004年度", year(2004, 2, 21, 2005, 2, 20)},
        {"9月30日", "2025年度", year(2025, 10, 1, 2026, 9, 30)},
        {"決算は3月", "2025年度", year(2025, 4, 1, 2026, 3, 31)},
        // The year the business year closes in, with its month.
        {"3月期末", "2026年3月期", year(2025, 4, 1, 2026, 3, 31)},
        {"", "2026年3月期", year(2025, 4, 1, 2026, 3, 31)},
        {"", "令和8年3月期", year(2025, 4, 1, 2026, 3, 31)},
        {"12月期末", "2025年12月期", year(2025, 1, 1, 2025, 12, 31)},
        {"", "2026年3月決算", year(2025, 4, 1, 2026, 3, 31)},
        {"2月20日", "2005年2月20日期", year(2004, 2, 21, 2005, 2, 20)},
        // A span names the year it begins in.
        {"3月期末", "2025年4月〜2026年3月", year(2025, 4, 1, 2026, 3, 31)},
        {"", "2025年4月〜2026年3月", std::nullopt},
        // Nothing to go by.
        {"", "2025年度", std::nullopt},
        {"3月期末", "", std::nullopt},
        {"期末", "2025年度", std::nullopt},
        {"13月期末", "2025年度", std::nullopt},
        {"3月期末", "25年度", std::nullopt},
        {"3月期末", "第12期", std::nullopt},
        {"3月期末", "令和年度", std::nullopt},
        {"3月32日", "2025年度", std::nullopt},
        {"3月期末", "9999年度", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.closing) + " / " + c.fiscal);
        EXPECT_EQ(proposeBusinessYear(c.closing, c.fiscal), c.proposed);
    }
}
