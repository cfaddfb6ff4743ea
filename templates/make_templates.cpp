// Makes the template workbooks from their descriptions below, through
// the same engine as the outputs. Usage: morivane_make_templates OUTPUT_FOLDER
//
// Rows 1 to 5 hold the title and headings and leave the header cells of the
// outputs free (PL: A4, C4; BS: A4, D4; ledger: A4, D4, E4, A5; journal: A4,
// C4); data starts in row 6. The company name in A4 spans the columns up to
// the caption's, so that shrinking to fit leaves it readable.
#include <filesystem>
#include <iostream>

#include "export/office_engine.h"

using namespace morivane;

namespace {

TemplateSheet incomeStatement() {
    TemplateSheet s{"損益計算書", {5300, 3600, 2800, 2800}, {}, 5};
    s.texts = {
        {1, 1, "損益計算書", 4, true},
        {3, 1, "会社名"},
        {3, 3, "期間"},
        {4, 1, "", 2},
        {5, 1, "項目", 0, true, true, true},
        {5, 2, "科目", 0, true, true, true},
        {5, 3, "金額", 0, true, true, true},
        {5, 4, "合計", 0, true, true, true},
    };
    s.shrunkColumns = {2};
    s.printedColumns = 4;
    return s;
}

TemplateSheet balanceSheet() {
    TemplateSheet s{"貸借対照表", {3000, 3000, 4000, 2800, 2800}, {}, 5};
    s.texts = {
        {1, 1, "貸借対照表", 5, true},
        {3, 1, "会社名"},
        {3, 4, "日付"},
        {4, 1, "", 3},
        {5, 1, "項目", 0, true, true, true},
        {5, 2, "項目2", 0, true, true, true},
        {5, 3, "科目", 0, true, true, true},
        {5, 4, "金額", 0, true, true, true},
        {5, 5, "合計", 0, true, true, true},
    };
    s.shrunkColumns = {3};
    s.printedColumns = 5;
    return s;
}

TemplateSheet journal() {
    // Within A4's printable width, so the page needs no shrinking.
    TemplateSheet s{"仕訳帳", {2200, 2700, 2400, 2700, 2400, 4600}, {}, 5};
    s.texts = {
        {1, 1, "仕訳帳", 6, true},
        {3, 1, "会社名"},
        {3, 3, "期間"},
        {4, 1, "", 2},
        {5, 1, "日付", 0, true, true, true},
        {5, 2, "借方", 0, true, true, true},
        {5, 3, "借方金額", 0, true, true, true},
        {5, 4, "貸方", 0, true, true, true},
        {5, 5, "貸方金額", 0, true, true, true},
        {5, 6, "適用", 0, true, true, true},
    };
    // Account names and descriptions shrink rather than run past the table.
    s.shrunkColumns = {2, 4, 6};
    s.printedColumns = 6;
    return s;
}

TemplateSheet trialBalance() {
    TemplateSheet s{"合計残高試算表", {2800, 2800, 4000, 2800, 2800}, {}, 5};
    s.texts = {
        {1, 1, "合計残高試算表", 5, true},
        {3, 1, "会社名"},
        {3, 3, "日付"},
        {4, 1, "", 2},
        {5, 1, "借方残高", 0, true, true, true},
        {5, 2, "借方合計", 0, true, true, true},
        {5, 3, "勘定科目", 0, true, true, true},
        {5, 4, "貸方合計", 0, true, true, true},
        {5, 5, "貸方残高", 0, true, true, true},
    };
    s.shrunkColumns = {3};
    s.printedColumns = 5;
    return s;
}

TemplateSheet monthlyTrend() {
    // Row 5's headings are the months of the book: the output writes them.
    TemplateSheet s{"月次推移", {3600, 2400, 2400, 2400, 2400, 2400, 2400, 2400, 2400, 2400, 2400, 2400, 2400,
                                 2400, 2600},
                    {}, 5};
    s.texts = {
        {1, 1, "月次推移", 8, true},
        {3, 1, "会社名"},
        {3, 3, "期間"},
        {4, 1, "", 2},
    };
    s.shrunkColumns = {1};
    return s;
}

TemplateSheet bookCheck() {
    TemplateSheet s{"帳簿の点検", {2600, 3800, 12000}, {}, 5};
    s.texts = {
        {1, 1, "帳簿の点検", 3, true},
        {3, 1, "会社名"},
        {3, 3, "結果"},
        {4, 1, "", 2},
        {5, 1, "場所", 0, true, true, true},
        {5, 2, "コード", 0, true, true, true},
        {5, 3, "内容", 0, true, true, true},
    };
    s.shrunkColumns = {3};
    s.printedColumns = 3;
    return s;
}

TemplateSheet ledgerIndex() {
    // A1 takes the company name; the links start in A4.
    TemplateSheet s{"目次", {6000}, {}, 0};
    s.texts = {
        {2, 1, "総勘定元帳　目次", 0, true},
        {3, 1, "勘定科目", 0, true, false, true},
    };
    return s;
}

TemplateSheet ledgerForm() {
    // The header cells fill rows 4 and 5, so the column headings stand in row 3.
    // The company name (A4) and the fiscal year (A5) span A to C, wide enough
    // that shrinking to fit leaves them readable; the code's label stands
    // under the code.
    TemplateSheet s{"元帳", {1000, 1000, 3200, 5000, 2600, 2600, 2600}, {}, 5};
    s.texts = {
        {1, 1, "総勘定元帳", 7, true},
        {3, 1, "月", 0, true, true, true},
        {3, 2, "日", 0, true, true, true},
        {3, 3, "相手科目", 0, true, true, true},
        {3, 4, "適用", 0, true, true, true},
        {3, 5, "借方", 0, true, true, true},
        {3, 6, "貸方", 0, true, true, true},
        {3, 7, "残高", 0, true, true, true},
        {4, 1, "", 3},
        {5, 1, "", 3},
        {4, 6, "勘定"},
        {5, 4, "科目コード", 0, false, true},
    };
    // A long description shrinks to fit; the output spreads or shrinks the counter accounts.
    s.shrunkColumns = {4};
    s.printedColumns = 7;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: morivane_make_templates OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    try {
        OfficeEngine engine;
        engine.writeTemplate({{incomeStatement()}}, folder / "plfile.xls");
        engine.writeTemplate({{balanceSheet()}}, folder / "bsfile.xls");
        engine.writeTemplate({{ledgerIndex(), ledgerForm()}}, folder / "tmkaprintfile.xls");
        engine.writeTemplate({{journal()}}, folder / "journalfile.xls");
        engine.writeTemplate({{trialBalance()}}, folder / "tbfile.xls");
        engine.writeTemplate({{monthlyTrend()}}, folder / "trendfile.xls");
        engine.writeTemplate({{bookCheck()}}, folder / "checkfile.xls");
    } catch (const SpreadsheetError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
