// Saves as .xlsx, .ods and .pdf through the real engine: the workbooks hold
// what the .xls holds, read by the engine and by readers of their own
// (dump_workbook.py), and the PDF holds the pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "export/ledger_batch.h"
#include "export/office_engine.h"
#include "support/engine_support.h"

namespace morivane {
namespace {

using namespace morivane::test;

Book smallBook() {
    Book book;
    book.info = {"森商事株式会社", "3月", "2024年度"};
    book.accounts.assign({{"100", "現金", "資産", "流動資産", "", "10,000"},
                          {"300", "売上", "収益", "売上高", "", "0"}});
    std::vector<JournalEntry> entries;
    for (const auto& [date, amount] : {std::pair{"2024/04/01", "3,000"}, std::pair{"2024/05/10", "1,250,500"}}) {
        JournalEntry e{date, "現金", amount, "売上", amount, "店頭", {}};
        e.sortKey = buildSortKey(std::string(date, 4) + std::string(date + 5, 2) + std::string(date + 8, 2), "現金",
                                 book.accounts);
        entries.push_back(std::move(e));
    }
    book.journal.assign(std::move(entries));
    return book;
}


// The engine's read of a workbook in the lines dump_workbook.py prints.
std::string dumpOf(const std::vector<OfficeEngine::ReadSheet>& sheets) {
    std::ostringstream out;
    for (const auto& s : sheets) {
        out << "S\t" << s.name << '\n';
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
                const auto& cell = s.rows[r][c];
                if (cell.shown.empty() && cell.link.empty() && !cell.merged) continue;
                out << "C\t" << r + 1 << '\t' << c + 1 << '\t';
                if (cell.numeric) {
                    std::string digits;
                    for (char ch : cell.shown)
                        if (ch != ',') digits += ch;
                    char value[64];
                    std::snprintf(value, sizeof value, "%.10g", std::strtod(digits.c_str(), nullptr));
                    std::string format = cell.numberFormat;
                    if (format.starts_with("[$-")) format.erase(0, format.find(']') + 1);
                    out << "n\t" << value << '\t' << format;
                } else {
                    out << "t\t" << cell.shown << '\t';
                }
                // The engine reads a link of an .xlsx or .ods back with the sheet's name quoted.
                std::string link = cell.link;
                if (link.starts_with("#'")) {
                    link.erase(1, 1);
                    if (const auto q = link.rfind("'."); q != std::string::npos) link.erase(q, 1);
                }
                out << '\t' << cell.merged << '\t' << link << '\n';
            }
        }
    }
    return out.str();
}

TEST(SavedFileTypes, XlsxAndOdsHoldTheCellsNumbersFormatsMergesAndLinksOfTheXls) {
    TempFolder folder;
    const Book book = smallBook();
    for (const char* name : {"元帳.xls", "元帳.xlsx", "元帳.ods", "元帳.pdf"}) {
        const auto refused = saveLedgerWorkbook(book, {}, folder.path / name);
        ASSERT_FALSE(refused) << refused->message;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"元帳.ods", "元帳.pdf", "元帳.xls", "元帳.xlsx"}));

    OfficeEngine reader;
    const std::string xls = dumpOf(reader.readWorkbook(folder.path / "元帳.xls"));
    // What the test relies on is there: a link, a merged title, grouped numbers.
    EXPECT_NE(xls.find("\t#現金.A1\n"), std::string::npos) << xls;
    EXPECT_NE(xls.find("総勘定元帳\t\t1\t"), std::string::npos) << xls;
    EXPECT_NE(xls.find("n\t1250500\t#,##0"), std::string::npos) << xls;
    for (const char* name : {"元帳.xlsx", "元帳.ods"}) {
        const fs::path path = folder.path / name;
        EXPECT_EQ(dumpOf(reader.readWorkbook(path)), xls) << name << " through the engine";
        const std::string own =
            commandOutput("/usr/bin/python3 " + quoted(fs::path(MORIVANE_SOURCE_DIR) / "tests/export/engine/dump_workbook.py") +
                " " + quoted(path));
        EXPECT_EQ(own, xls) << name << " through its own reader";
    }

    // Every sheet's pages, counted through the whole file: the index and each account's ledger.
    std::string pdf = commandOutput("pdftotext -layout " + quoted(folder.path / "元帳.pdf") + " -");
    std::erase(pdf, ' ');
    for (const char* text : {"目次", "1,250,500", "森商事株式会社", "1/3", "3/3"})
        EXPECT_NE(pdf.find(text), std::string::npos) << text;
    EXPECT_EQ(officesOfThisProcess(), 1) << "the reader alone";
}

}  // namespace
}  // namespace morivane
