// The trial balance, the monthly trend and the book check saved through the
// real engine and read back.
#include <gtest/gtest.h>

#include "export/office_engine.h"
#include "export/report_export.h"
#include "support/engine_support.h"

namespace morivane {
namespace {

using namespace morivane::test;

// Row and column are 1-based, as a spreadsheet shows them. A position past the rows or cells that
// were read gives an empty string, so an expected blank cell matches whether or not the sheet
// reaches it. A 0 would wrap to a huge index and count as past the end too.
std::string shownAt(const OfficeEngine::ReadSheet& s, int row, int column) {
    const auto r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(column - 1);
    return r < s.rows.size() && c < s.rows[r].size() ? s.rows[r][c].shown : std::string();
}

TEST(OfficeExport, ClosingReportsSavedAndReadBack) {
    const BookInfo info{"森商事株式会社", "3月", "2025年度"};
    struct Case {
        ReportKind kind;
        ReportTable table;
        int captionColumn;
    };
    // Columns are filled in for the monthly trend alone, the one kind whose headings are compared
    // below.
    const Case cases[] = {
        {ReportKind::TrialBalance,
         {"2025/03/31現在",
          {},
          {{"15,500", "18,500", "現金", "3,000", ""},
           {"", "", "資本金", "15,000", "15,000"},
           {"15,500", "18,500", "合計", "18,000", "15,000"},
           {"", "", "貸借差額", "", "500"}}},
         3},
        {ReportKind::MonthlyTrend,
         {"月次推移（2025/04〜2025/05）",
          {{"勘定科目", 0, Alignment::Left}, {"2025/04", 0, Alignment::Right},
           {"2025/05", 0, Alignment::Right}, {"合計", 0, Alignment::Right}},
          {{"売上", "1,000", "", "1,000"},
           {"収益合計", "1,000", "0", "1,000"},
           {"費用合計", "0", "0", "0"},
           {"利益", "1,000", "0", "1,000"}}},
         3},
        {ReportKind::BookCheck,
         {"問題が 1 件見つかりました。", {}, {{"仕訳 2", "empty-description", "適用が空です。"}}},
         3},
    };
    TempFolder folder;
    OfficeEngine reader;
    for (const Case& c : cases) {
        const auto target = folder.path / ("出力" + std::to_string(static_cast<int>(c.kind)) + ".xls");
        // The number of the kind goes into the file name, so the three saves never replace one
        // another.
        saveReport(c.kind, {c.table, info}, target);
        const auto book = reader.readWorkbook(target);
        // An assertion, because book[0] below needs a sheet to exist.
        ASSERT_EQ(book.size(), 1u);
        const auto& s = book[0];
        EXPECT_EQ(shownAt(s, 4, 1), "森商事株式会社");
        EXPECT_EQ(shownAt(s, 4, c.captionColumn), c.table.frameCaption);
        // Body rows start at sheet row 6, so rows[0][0] is looked for at row 6, column 1, and the
        // trial balance's 貸借差額 in rows[3][2] at row 9, column 3.
        for (std::size_t n = 0; n < c.table.rows.size(); ++n)
            for (std::size_t k = 0; k < c.table.rows[n].size(); ++k)
                EXPECT_EQ(shownAt(s, static_cast<int>(n) + 6, static_cast<int>(k) + 1), c.table.rows[n][k])
                    << static_cast<int>(c.kind) << " row " << n << " cell " << k;
        if (c.kind == ReportKind::MonthlyTrend) {
            // The headings follow the months of the book.
            for (std::size_t k = 0; k < c.table.columns.size(); ++k)
                EXPECT_EQ(shownAt(s, 5, static_cast<int>(k) + 1), c.table.columns[k].header);
        }
    }
}

}  // namespace
}  // namespace morivane
