// morivane-report ... --save through the real engine: the saved workbook
// read back holds every row the same command prints, where the layout puts it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "support/tool_run.h"
#include "support/engine_support.h"
#include "export/office_engine.h"
#include "model/book_file.h"

namespace morivane {
namespace {

using namespace morivane::test;

ToolRun tool(std::vector<std::string> args) { return runTool(std::move(args)); }

// Keeps empty cells, since the column positions matter later: "a", two tabs and "b" give "a", ""
// and "b". Even an empty line yields one empty cell, so the first cell of a line can be read
// unchecked.
std::vector<std::vector<std::string>> tabbedLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, tab - from));
        // What follows the last tab, or the whole line if it has none.
        cells.push_back(line.substr(from));
        lines.push_back(cells);
    }
    return lines;
}

// The amount is copied into both sides rather than moved, because it is needed twice. The sort key
// is passed ready-made instead of being built from a chart.
JournalEntry entry(std::string date, std::string debit, std::string credit, std::string amount, std::string text,
                   std::string key) {
    return {std::move(date), std::move(debit), amount, std::move(credit), amount, std::move(text), std::move(key)};
}

// What the sheet shows for one printed row of the report, columns A on.
std::vector<std::string> sheetRow(const std::string& report, const std::vector<std::string>& row) {
    // These two print their cells in the sheet's own columns.
    if (report == "pl" || report == "journal") return row;
    if (report == "bs") {
        // A section heading stands alone in column A. Other rows print an empty first cell, which
        // is dropped: "", "流動資産", "1" becomes "流動資産", "1" from column A on.
        if (!row[0].empty()) return {row[0], "", "", "", ""};
        return {row.begin() + 1, row.end()};
    }
    // The ledger splits its date into month and day, and stoi drops the leading zeros:
    // "2004/04/01" becomes "4" and "1". A row without a date keeps two blanks, so its other cells
    // stay in their columns.
    std::vector<std::string> out{"", ""};
    if (!row[0].empty()) out = {std::to_string(std::stoi(row[0].substr(5, 2))), std::to_string(std::stoi(row[0].substr(8, 2)))};
    out.insert(out.end(), row.begin() + 1, row.end());
    return out;
}

TEST(ReportCliThroughTheEngine, SavedWorkbookHoldsTheRowsTheCommandPrints) {
    TempFolder folder;
    Book book;
    book.info = {"テスト商事", "3月期末", "2004年度"};
    book.accounts.assign({{"100", "現金", "資産", "流動資産", "", "10,000"},
                          {"200", "買掛金", "負債", "流動負債", "", "5,000"},
                          {"300", "資本金", "資本", "資本金", "", "5,000"},
                          {"400", "売上", "収益", "売上高", "", "0"},
                          {"500", "仕入", "費用", "売上原価", "", "0"}});
    // Each key is the date's digits followed by the debit account's code: 仕入 on 2004/04/15 gives
    // 20040415 and 500.
    book.journal.assign({entry("2004/04/01", "現金", "売上", "3,000", "売上 A-1", "20040401100"),
                         entry("2004/04/15", "仕入", "現金", "1,000", "仕入", "20040415500"),
                         entry("2004/05/10", "現金", "売上", "1,250,000", "売上 B-2", "20040510100")});
    // The commands take the book by path, so it has to be on disk before the first run.
    const std::string bookPath = (folder.path / "帳簿.tmka").string();
    ASSERT_FALSE(writeBookFile(book, bookPath).has_value());

    struct Case {
        std::vector<std::string> report;
        const char* name;  // typed without its extension
        std::pair<int, int> captionCell;
    };
    // The caption cells are row and column counted from 1. The journal case passes an end date
    // that falls before the third entry, of 2004/05/10.
    const Case cases[] = {
        {{"ledger", bookPath, "現金"}, "元帳", {4, 5}},
        {{"pl", bookPath}, "損益", {4, 3}},
        {{"bs", bookPath}, "貸借", {4, 4}},
        {{"journal", bookPath, "--to", "2004/04/30"}, "仕訳", {4, 3}},
    };
    // Every save first: the reader's own office must not count as left running.
    std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> printed;
    for (const Case& c : cases) {
        const std::string& kind = c.report[0];
        const ToolRun shown = tool(c.report);
        ASSERT_EQ(shown.status, cli::kOk) << shown.err;
        auto lines = tabbedLines(shown.out);
        // The first printed line is the caption. It is taken off so that lines[0] is the first row
        // of the table.
        const std::string caption = lines.front()[0];
        lines.erase(lines.begin());
        ASSERT_GE(lines.size(), 3u) << kind;
        printed.emplace_back(caption, std::move(lines));

        std::vector<std::string> save = c.report;
        // The name goes in without an extension, and the second loop looks for it with .xls, so
        // the command has to add that itself.
        save.insert(save.end(), {"--save", (folder.path / c.name).string()});
        const ToolRun saved = tool(save);
        EXPECT_EQ(saved.status, cli::kOk) << kind << saved.err;
        // With --save the command prints nothing, neither rows nor messages.
        EXPECT_EQ(saved.out + saved.err, "") << kind;
        EXPECT_EQ(officesOfThisProcess(), 0);
    }

    OfficeEngine reader;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const std::string& kind = c.report[0];
        // printed[k] belongs to cases[k]: the first loop adds one element per case in order, and a
        // failed ASSERT there leaves the test.
        const auto& [caption, lines] = printed[k];
        const fs::path target = folder.path / (std::string(c.name) + ".xls");
        ASSERT_TRUE(fs::is_regular_file(target)) << kind;

        const auto sheets = reader.readWorkbook(target);
        // The report's sheet alone: a single ledger has no index.
        ASSERT_EQ(sheets.size(), 1u) << kind;
        const auto& rows = sheets[0].rows;
        // A cell beyond what was read counts as blank, so an expected "" matches whether the
        // reader returns an empty cell or none.
        const auto shown = [&](int r, int col) -> std::string {
            const auto ri = static_cast<std::size_t>(r - 1), ci = static_cast<std::size_t>(col - 1);
            return ri < rows.size() && ci < rows[ri].size() ? rows[ri][ci].shown : std::string();
        };
        EXPECT_EQ(shown(4, 1), "テスト商事") << kind;
        EXPECT_EQ(shown(c.captionCell.first, c.captionCell.second), caption) << kind;
        if (kind == "ledger") {
            // Only the ledger's header also carries the account's code, here that of 現金, and the
            // year.
            EXPECT_EQ(shown(4, 4), "100");
            EXPECT_EQ(shown(5, 1), "2004年度");
        }
        // The table starts on sheet row 6, so lines[0] is compared with row 6 and lines[2] with
        // row 8.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const auto expected = sheetRow(kind, lines[n]);
            for (std::size_t col = 0; col < expected.size(); ++col)
                EXPECT_EQ(shown(static_cast<int>(n) + 6, static_cast<int>(col) + 1), expected[col])
                    << kind << " row " << n + 6 << " column " << col + 1;
        }
        // Five rows precede the table, so three printed lines allow at most eight rows in the
        // sheet.
        EXPECT_LE(rows.size(), lines.size() + 5) << kind << ": nothing below the last row";
    }
    // The book itself and one workbook per case; a leftover working file would show up here.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"仕訳.xls", "元帳.xls", "帳簿.tmka", "損益.xls", "貸借.xls"}));
}

}  // namespace
}  // namespace morivane
