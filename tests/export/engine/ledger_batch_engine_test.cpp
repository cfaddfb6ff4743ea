// The ledger workbook through the real engine, read back from the saved file.
#include <gtest/gtest.h>

#include <sstream>

#include "support/engine_support.h"
#include "export/ledger_batch.h"
#include "export/office_engine.h"
#include "reports/ledger.h"

namespace morivane {
namespace {

using namespace morivane::test;

// The same four entries are posted whatever chart is passed, so with kCash alone, or with no
// account, the journal still names accounts the chart lacks.
Book sampleBook(std::vector<Account> accounts) {
    Book book;
    book.info = {"森商事株式会社", "3月", "2024年度"};
    book.accounts.assign(std::move(accounts));
    // One amount serves both the debit and the credit side, so each entry balances.
    struct P {
        const char *date, *debit, *credit, *amount;
    };
    std::vector<JournalEntry> entries;
    for (const P& p : {P{"2024/04/01", "現金", "売上", "3,000"}, P{"2024/04/15", "借入金", "現金", "1,000"},
                       P{"2024/05/10", "現金", "売上", "500"}, P{"2024/06/02", "現金", "借入金", "2,000"}}) {
        JournalEntry e{p.date, p.debit, p.amount, p.credit, p.amount, "取引", {}};
        // Fixed offsets cut out the slashes: "2024/04/15" gives "2024", "04" and "15", so
        // "20240415". The key is built against book.accounts, so the chart has to be assigned
        // before this loop runs.
        e.sortKey = buildSortKey(std::string(p.date, 4) + std::string(p.date + 5, 2) + std::string(p.date + 8, 2),
                                 p.debit, book.accounts);
        entries.push_back(std::move(e));
    }
    book.journal.assign(std::move(entries));
    return book;
}

const Account kCash{"100", "現金", "資産", "流動資産", "", "10,000"};
const Account kLoan{"200", "借入金", "負債", "流動負債", "", "5,000"};
const Account kSales{"300", "売上", "収益", "売上高", "", "0"};
// No entry of sampleBook names this account, so its sheet covers a ledger without postings.
const Account kIdle{"400", "空き", "資産", "流動資産", "", "0"};

// Everything the read-back tells of a sheet's cells, one line per row.
std::string contentOf(const OfficeEngine::ReadSheet& s) {
    // Formats, borders and alignment go in beside the text, so two sheets that show the same words
    // but differ in layout compare unequal. The sheet's name, links and merges are left out.
    std::ostringstream out;
    for (const auto& row : s.rows) {
        for (const auto& c : row)
            out << c.shown << '|' << c.numeric << c.numberFormat << '|' << c.bottomLine << ',' << c.bottomStyle << ','
                << c.topLine << '|' << c.horizontal << c.justifyMethod << c.vertical << c.indent << c.shrinkToFit
                << '\t';
        out << '\n';
    }
    return out.str();
}

TEST(OfficeLedgerWorkbook, LinksJumpToSheetsThatHoldEachSingleLedger) {
    struct Case {
        const char* what;
        std::vector<Account> accounts;
        std::vector<std::string> sheets;
    };
    // The cases share one folder and one target name, so each save has to replace the workbook of
    // the case before it.
    const Case cases[] = {
        {"one account: no copy", {kCash}, {"目次", "現金"}},
        {"four accounts in code order", {kCash, kLoan, kSales, kIdle}, {"目次", "現金", "借入金", "売上", "空き"}},
        {"an empty chart links the ledger form", {}, {"目次", "元帳"}},
    };
    TempFolder folder;
    OfficeEngine reader;
    for (const Case& c : cases) {
        const Book book = sampleBook(c.accounts);
        const auto target = folder.path / "総勘定元帳.xls";
        std::vector<std::pair<int, int>> progress;
        const auto refused = saveLedgerWorkbook(book, {}, target, [&](int d, int n) { progress.emplace_back(d, n); });
        ASSERT_FALSE(refused) << refused->message;
        // Only the last report counts: done equals total. The empty chart expects (0, 0), so even
        // then the callback has to be called at least once, since back() needs an element.
        EXPECT_EQ(progress.back(), std::make_pair(int(c.accounts.size()), int(c.accounts.size()))) << c.what;
        const auto read = reader.readWorkbook(target);
        std::vector<std::string> names;
        for (const auto& s : read) names.push_back(s.name);
        // Stops the test on a mismatch, because the loops below index c.sheets and read by the
        // same positions.
        ASSERT_EQ(names, c.sheets) << c.what;

        // Takes row and column counted from 1. A position beyond what was read gives a default
        // cell, so short rows can be asked about without a range check.
        const auto cell = [](const OfficeEngine::ReadSheet& s, int row, int column) {
            const auto r = static_cast<std::size_t>(row - 1), col = static_cast<std::size_t>(column - 1);
            return r < s.rows.size() && col < s.rows[r].size() ? s.rows[r][col] : OfficeEngine::ReadCell{};
        };
        EXPECT_EQ(cell(read[0], 1, 1).shown, "森商事株式会社") << c.what;
        EXPECT_EQ(cell(read[0], 2, 1).shown, "総勘定元帳　目次") << "the template's own title stays";
        // Sheet 0 is the index itself, and sheet k is listed on its row k + 3: four accounts fill
        // rows 4 to 7.
        for (std::size_t k = 1; k < read.size(); ++k) {
            const auto link = cell(read[0], static_cast<int>(k) + 3, 1);
            EXPECT_EQ(link.shown, c.sheets[k]) << c.what;
            // A link inside the workbook: its target names the sheet and its cell A1.
            EXPECT_EQ(link.link, "#" + c.sheets[k] + ".A1") << c.what;
        }
        // The row after the last link: five sheets give row 8, which must link nowhere.
        EXPECT_TRUE(cell(read[0], static_cast<int>(read.size()) + 3, 1).link.empty()) << c.what;

        // Each account's sheet is what the single ledger saves for it.
        const auto range = std::get<PeriodRange>(resolvePeriod(book.journal, {}));
        for (std::size_t i = 0; i < c.accounts.size(); ++i) {
            const auto single = folder.path / "single.xls";
            // std::get throws if the ledger was refused, which fails the test rather than
            // comparing a missing table.
            const auto table = std::get<ReportTable>(ledger(book, c.accounts[i].name, range));
            saveReport(ReportKind::Ledger, {table, book.info}, single);
            const auto alone = reader.readWorkbook(single);
            ASSERT_EQ(alone.size(), 1u) << "a single ledger has no index";
            // Offset by one for the index sheet in front. With an empty chart this loop compares
            // nothing.
            EXPECT_EQ(contentOf(read[i + 1]), contentOf(alone[0])) << c.accounts[i].name;
        }
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"single.xls", "総勘定元帳.xls"}));
}

TEST(OfficeLedgerWorkbook, AccountNamedLikeTheIndexIsRefusedAndNothingSaved) {
    TempFolder folder;
    const auto target = folder.path / "out.xls";
    try {
        saveLedgerWorkbook(sampleBook({kCash, {"900", "目次", "資産", "", "", "0"}}), {}, target);
        // Reached only if the save did not throw.
        ADD_FAILURE() << "saved";
    } catch (const SpreadsheetError& e) {
        EXPECT_NE(std::string(e.what()).find("科目「目次」"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(folder.names().empty());
    EXPECT_EQ(officesOfThisProcess(), 0);
}

}  // namespace
}  // namespace morivane
