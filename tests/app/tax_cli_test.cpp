// tax, and what check and carry do with a book's consumption tax data.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"
#include "model/crc16.h"
#include "support/tax_books.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

using namespace morivane;
using test::ToolRun;
namespace fs = std::filesystem;

namespace {

// The arguments start with the subcommand, not with a program name. The result keeps exit status,
// standard output and error text apart, so a test can require that one of them is empty.
ToolRun tool(std::vector<std::string> args) { return test::runTool(std::move(args)); }

using Line = test::TaxLine;

// Returns a new copy on each call, so a test can change the period, method or accounts of its own
// settings without touching those of another test.
TaxSettings settings() { return test::sampleTaxSettings(); }

// The lines of part C from ① on, the figures in the order they are printed.
std::string partC(const std::vector<std::string>& v, const std::string& ratio) {
    // The numbering has gaps: ⑫ is followed by ⑮, and ㉓ by ㉖. An index into this table is
    // therefore not the circled number.
    static const char* const kLines[] = {
        "①\t課税標準額",       "②\t消費税額",         "③\t控除過大調整税額",   "④\t控除対象仕入税額",
        "⑤\t返還等対価に係る税額", "⑥\t貸倒れに係る税額", "⑦\t控除税額小計",       "⑧\t控除不足還付税額",
        "⑨\t差引税額",         "⑩\t中間納付税額",     "⑪\t納付税額",           "⑫\t中間納付還付税額",
        "⑮\t課税資産の譲渡等の対価の額", "⑯\t資産の譲渡等の対価の額", "⑰\t控除不足還付税額", "⑱\t差引税額",
        "⑲\t還付額",           "⑳\t納税額",           "㉑\t中間納付譲渡割額",   "㉒\t納付譲渡割額",
        "㉓\t中間納付還付譲渡割額", "㉖\t消費税及び地方消費税の合計税額",
    };
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and can't be
    // used in a function that returns a string. The loop below checks both sizes for the same
    // reason: after a mismatch it still runs and must not read past either list.
    EXPECT_EQ(v.size(), std::size(kLines));
    std::string out;
    for (std::size_t i = 0; i < v.size() && i < std::size(kLines); ++i) {
        out += std::string(kLines[i]) + "\t" + v[i] + "\n";
        // Index 13 is the line ⑯. The taxable sales ratio is printed right after the two amounts
        // it is made from, ⑮ and ⑯, and has no number of its own, so it is passed separately from
        // the figures.
        if (i == 13) out += "課税売上割合\t" + ratio + "\n";
    }
    return out;
}

// Ends in a tab because the tests append the name of the method and the line break. It holds only
// for runs over the whole of 2026.
const std::string kTitle2026 = "消費税集計表\t自 2026/01/01 至 2026/12/31\t";
const std::string kHeadings = "税区分\t件数\t税込金額\t税抜金額\t消費税額\tうち国税\t控除対象額\n";

class TaxCliTest : public ::testing::Test {
protected:
    // Writes a book with these entries into the test's folder and returns its path, ready to be
    // used as an argument. The settings default to the sample; std::nullopt gives a book without
    // tax settings, which is not the same as leaving the argument out. A failed write is recorded
    // with EXPECT, since a function that returns a value can't use ASSERT, so the test goes on
    // with the path.
    std::string write(const std::string& name, const std::vector<Line>& lines,
                      std::optional<TaxSettings> s = settings()) {
        const std::string path = (dir_ / name).string();
        EXPECT_FALSE(writeBookFile(test::taxBook(lines, std::move(s)), path).has_value());
        return path;
    }
    // Only builds the path and creates nothing, so it serves both for a file that must be missing
    // and for one that a command is about to write.
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    static std::vector<Line> caseA(const std::string& year = "2026") { return test::taxCaseA(year); }

    test::TempFolder folder_{"morivane-tax-cli"};
    // Initialised from folder_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    fs::path dir_ = folder_.path;
};

TEST_F(TaxCliTest, ATaxInclusiveBookUnderTheGeneralMethod) {
    // Expected figures: 11,000,000 with 10% tax is 10,000,000 net, and 7.8% of that is 780,000
    // national tax. Purchases of 4,400,000 give 312,000 in the same way, leaving 468,000. The
    // local part is 22/78 of that, 132,000, and together they make 600,000. The ratio is
    // 10,000,000 / 10,001,000, shown as 99.99%.
    const ToolRun r = tool({"tax", write("a.tmka", caseA())});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "消費税集計表\t自 2026/01/01 至 2026/12/31\t原則課税\n"
              "税区分\t件数\t税込金額\t税抜金額\t消費税額\tうち国税\t控除対象額\n"
              "課税売上 10%\t1\t11,000,000\t10,000,000\t1,000,000\t780,000\t\n"
              "非課税売上\t1\t1,000\t1,000\t\t\t\n"
              "売上計\t2\t11,001,000\t10,001,000\t\t\t\n"
              "課税仕入 10%\t2\t4,400,000\t4,000,000\t400,000\t312,000\t312,000\n"
              "仕入計\t2\t4,400,000\t4,000,000\t\t\t\n"
              "対象外・不課税\t1\t1,000,000\t1,000,000\t\t\t\n"
              "①\t課税標準額\t10,000,000\n"
              "②\t消費税額\t780,000\n"
              "③\t控除過大調整税額\t0\n"
              "④\t控除対象仕入税額\t312,000\n"
              "⑤\t返還等対価に係る税額\t0\n"
              "⑥\t貸倒れに係る税額\t0\n"
              "⑦\t控除税額小計\t312,000\n"
              "⑧\t控除不足還付税額\t0\n"
              "⑨\t差引税額\t468,000\n"
              "⑩\t中間納付税額\t0\n"
              "⑪\t納付税額\t468,000\n"
              "⑫\t中間納付還付税額\t0\n"
              "⑮\t課税資産の譲渡等の対価の額\t10,000,000\n"
              "⑯\t資産の譲渡等の対価の額\t10,001,000\n"
              "課税売上割合\t99.99%\n"
              "⑰\t控除不足還付税額\t0\n"
              "⑱\t差引税額\t468,000\n"
              "⑲\t還付額\t0\n"
              "⑳\t納税額\t132,000\n"
              "㉑\t中間納付譲渡割額\t0\n"
              "㉒\t納付譲渡割額\t132,000\n"
              "㉓\t中間納付還付譲渡割額\t0\n"
              "㉖\t消費税及び地方消費税の合計税額\t600,000\n");
}

TEST_F(TaxCliTest, EachMethodTheBookMayUse) {
    const std::string a = write("a.tmka", caseA());
    // Shared by the runs below, because the choice of method leaves the table of entries as it is.
    // Even the deductible amount of the purchases stays at 312,000 when the credit in ④ is worked
    // out from the sales instead.
    const std::string partA =
        kHeadings +
        "課税売上 10%\t1\t11,000,000\t10,000,000\t1,000,000\t780,000\t\n"
        "非課税売上\t1\t1,000\t1,000\t\t\t\n"
        "売上計\t2\t11,001,000\t10,001,000\t\t\t\n"
        "課税仕入 10%\t2\t4,400,000\t4,000,000\t400,000\t312,000\t312,000\n"
        "仕入計\t2\t4,400,000\t4,000,000\t\t\t\n"
        "対象外・不課税\t1\t1,000,000\t1,000,000\t\t\t\n";
    // The option overrides the method stored in the book. The fifth business type has a deemed
    // rate of 50%, so ④ is 390,000 of the 780,000, and the purchases play no part. The local share
    // is 390,000 × 22/78 = 110,000, for a total of 500,000.
    const ToolRun simple = tool({"tax", a, "--method", "簡易"});
    EXPECT_EQ(simple.out, kTitle2026 + "簡易課税\n" + partA +
                              "事業区分\t課税売上高\t売上割合\t売上税額\tみなし仕入率\n"
                              "第5種\t10,000,000\t100.00%\t780,000\t50%\n" +
                              partC({"10,000,000", "780,000", "0", "390,000", "0", "0", "390,000", "0", "390,000", "0",
                                     "390,000", "0", "10,000,000", "10,001,000", "0", "390,000", "0", "110,000", "0",
                                     "110,000", "0", "500,000"},
                                    "99.99%"));
    // The credit is 80% of the tax on sales, 624,000, which leaves 156,000. With the local 44,000
    // the total is 200,000. No table of business types is printed for this method.
    const ToolRun twenty = tool({"tax", a, "--method", "2割"});
    EXPECT_EQ(twenty.out, kTitle2026 + "2割特例\n" + partA +
                              partC({"10,000,000", "780,000", "0", "624,000", "0", "0", "624,000", "0", "156,000", "0",
                                     "156,000", "0", "10,000,000", "10,001,000", "0", "156,000", "0", "44,000", "0",
                                     "44,000", "0", "200,000"},
                                    "99.99%"));
    // 3割特例 for 2027: the method test uses the period asked for.
    TaxSettings s = settings();
    s.periodStart = {2027, 1, 1};
    s.periodEnd = {2027, 12, 31};
    s.method = TaxMethod::ThirtyPercent;
    // Here the method comes from the book's own settings, with no option given.
    const ToolRun thirty = tool({"tax", write("a27.tmka", caseA("2027"), s)});
    EXPECT_EQ(thirty.status, cli::kOk) << thirty.err;
    EXPECT_NE(thirty.out.find("\t3割特例\n"), std::string::npos);
    // 30% of 780,000 is 234,000; its local share of 66,000 brings the total to 300,000.
    EXPECT_NE(thirty.out.find("㉖\t消費税及び地方消費税の合計税額\t300,000\n"), std::string::npos);
    // Dates on the command line replace the period of the book, and the title has to show them.
    // Only the first line is compared, as the figures are not the point here.
    const ToolRun asked = tool({"tax", a, "--from", "2026/04/01", "--to", "2026/12/31", "--method", "2割"});
    EXPECT_EQ(asked.status, cli::kOk) << asked.err;
    EXPECT_EQ(asked.out.substr(0, asked.out.find('\n')), "消費税集計表\t自 2026/04/01 至 2026/12/31\t2割特例");
}

TEST_F(TaxCliTest, ATaxExclusiveBookEndsWithItsTaxAccounts) {
    TaxSettings s = settings();
    // In this kind of book the tax stands in entries of its own. Each net entry and its tax entry
    // carry the same number at the end of the block, such as 0001, and the figure after N equals
    // the amount of the tax entry, 112,233 for the first pair.
    s.accounting = TaxAccounting::Exclusive;
    const std::vector<Line> caseD = {
        {"2026/06/30", "売掛金", "売上高", "1,122,334", "TX1CS10     N112233     0001"},
        {"2026/06/30", "売掛金", "仮受消費税", "112,233", "TX1CT10     G           0001"},
        {"2026/07/31", "売掛金", "売上高", "2,132,435", "TX1CS10     N213243     0002"},
        {"2026/07/31", "売掛金", "仮受消費税", "213,243", "TX1CT10     G           0002"},
        {"2026/08/31", "売掛金", "売上高", "3,142,536", "TX1CS10     N314253     0003"},
        {"2026/08/31", "売掛金", "仮受消費税", "314,253", "TX1CT10     G           0003"},
        {"2026/09/30", "仕入高", "買掛金", "897,868", "TX1DP10100  N89786      0004"},
        {"2026/09/30", "仮払消費税", "買掛金", "89,786", "TX1DT10     G           0004"},
        {"2026/10/31", "仕入高", "買掛金", "1,010,101", "TX1DP10100  N101010     0005"},
        {"2026/10/31", "仮払消費税", "買掛金", "101,010", "TX1DT10     G           0005"},
    };
    // The odd amounts make the rounding visible. ① drops 6,397,305 to 6,397,000, and ② is 7.8% of
    // that, 498,966, not the 498,989 of the table above. ⑨ is 498,966 − 148,821 = 350,145, cut to
    // 350,100, and the local tax of 98,746 is cut to 98,700. The difference at the end is 639,729
    // − 190,796 − 448,800 = 133.
    const ToolRun r = tool({"tax", write("d.tmka", caseD, s)});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.out, kTitle2026 + "原則課税\n" + kHeadings +
                         "課税売上 10%\t3\t7,037,034\t6,397,305\t639,729\t498,989\t\n"
                         "売上計\t3\t7,037,034\t6,397,305\t\t\t\n"
                         "課税仕入 10%\t2\t2,098,765\t1,907,969\t190,796\t148,821\t148,821\n"
                         "仕入計\t2\t2,098,765\t1,907,969\t\t\t\n"
                         "消費税行\t5\t830,525\t\t\t\t\n" +
                         partC({"6,397,000", "498,966", "0", "148,821", "0", "0", "148,821", "0", "350,100", "0",
                                "350,100", "0", "6,397,305", "6,397,305", "0", "350,100", "0", "98,700", "0", "98,700",
                                "0", "448,800"},
                               "100.00%") +
                         "仮受消費税残高\t639,729\n"
                         "仮払消費税残高\t190,796\n"
                         "差額\t133\n");

    // Without the accounts in the chart the balances and the difference are empty.
    s.receivedTaxAccount = "ない科目";
    const ToolRun none = tool({"tax", write("d2.tmka", caseD, s)});
    EXPECT_NE(none.out.find("仮受消費税残高\t\n仮払消費税残高\t190,796\n差額\t\n"), std::string::npos);
}

TEST_F(TaxCliTest, TwoBusinessTypesAsCsv) {
    // The first type has 80% of the sales, and its 90% is applied to the whole tax: ④ is 780,000 ×
    // 90% = 702,000. Weighting each type by its own rate would give 561,600 + 78,000 = 639,600
    // instead.
    const ToolRun r = tool({"tax",
                            write("h.tmka", {{"2026/02/01", "売掛金", "売上高", "8,800,000", "TX1CS10   1 G"},
                                             {"2026/02/02", "売掛金", "売上高", "2,200,000", "TX1CS10   5 G"}}),
                            "--method", "簡易", "--csv"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    // The CSV form starts with a UTF-8 byte order mark and ends its lines with CR LF. Amounts with
    // a thousands comma have to be quoted, or they would split into several fields; empty fields
    // and plain zeros are not.
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "消費税集計表,自 2026/01/01 至 2026/12/31,簡易課税\r\n"
              "税区分,件数,税込金額,税抜金額,消費税額,うち国税,控除対象額\r\n"
              "課税売上 10%,2,\"11,000,000\",\"10,000,000\",\"1,000,000\",\"780,000\",\r\n"
              "売上計,2,\"11,000,000\",\"10,000,000\",,,\r\n"
              "仕入計,0,0,0,,,\r\n"
              "事業区分,課税売上高,売上割合,売上税額,みなし仕入率\r\n"
              "第1種,\"8,000,000\",80.00%,\"624,000\",90%\r\n"
              "第5種,\"2,000,000\",20.00%,\"156,000\",50%\r\n"
              "①,課税標準額,\"10,000,000\"\r\n"
              "②,消費税額,\"780,000\"\r\n"
              "③,控除過大調整税額,0\r\n"
              "④,控除対象仕入税額,\"702,000\"\r\n"
              "⑤,返還等対価に係る税額,0\r\n"
              "⑥,貸倒れに係る税額,0\r\n"
              "⑦,控除税額小計,\"702,000\"\r\n"
              "⑧,控除不足還付税額,0\r\n"
              "⑨,差引税額,\"78,000\"\r\n"
              "⑩,中間納付税額,0\r\n"
              "⑪,納付税額,\"78,000\"\r\n"
              "⑫,中間納付還付税額,0\r\n"
              "⑮,課税資産の譲渡等の対価の額,\"10,000,000\"\r\n"
              "⑯,資産の譲渡等の対価の額,\"10,000,000\"\r\n"
              "課税売上割合,100.00%\r\n"
              "⑰,控除不足還付税額,0\r\n"
              "⑱,差引税額,\"78,000\"\r\n"
              "⑲,還付額,0\r\n"
              "⑳,納税額,\"22,000\"\r\n"
              "㉑,中間納付譲渡割額,0\r\n"
              "㉒,納付譲渡割額,\"22,000\"\r\n"
              "㉓,中間納付還付譲渡割額,0\r\n"
              "㉖,消費税及び地方消費税の合計税額,\"100,000\"\r\n");
}

TEST_F(TaxCliTest, AnExemptBookAndAnEmptyJournal) {
    TaxSettings exempt = settings();
    exempt.status = TaxpayerStatus::Exempt;
    // For an exempt business the report stops after the table of entries, without the numbered
    // lines or the ratio. The second entry has no tax block and is still counted, under its own
    // heading for entries without a tax category.
    const ToolRun r = tool({"tax", write("e.tmka", {{"2026/03/31", "売掛金", "売上高", "110,000", "TX1CS10     G"},
                                                    {"2026/04/01", "普通預金", "売掛金", "110,000", ""}},
                                          exempt)});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.out, kTitle2026 + "原則課税\n" + kHeadings +
                         "課税売上 10%\t1\t110,000\t100,000\t10,000\t7,800\t\n"
                         "売上計\t1\t110,000\t100,000\t\t\t\n"
                         "仕入計\t0\t0\t0\t\t\t\n"
                         "税区分未設定\t1\t110,000\t110,000\t\t\t\n");

    // With no entries the rows of the categories disappear, but both totals stay, at zero. The
    // ratio is 100.00% when there are no sales at all, so nothing is divided by zero.
    const ToolRun empty = tool({"tax", write("empty.tmka", {})});
    EXPECT_EQ(empty.status, cli::kOk) << empty.err;
    EXPECT_EQ(empty.out, kTitle2026 + "原則課税\n" + kHeadings + "売上計\t0\t0\t0\t\t\t\n仕入計\t0\t0\t0\t\t\t\n" +
                             partC(std::vector<std::string>(22, "0"), "100.00%"));
}

TEST_F(TaxCliTest, ARefundShowsBelowZeroInTheTotalOnly) {
    // Purchases alone: 1,100,000 contains 78,000 national and 22,000 local tax. Both appear as
    // positive amounts on the refund lines ⑧, ⑰ and ⑲, while the lines for tax due stay at 0. Only
    // ㉖ carries the sign, −100,000.
    const ToolRun r = tool({"tax", write("r.tmka", {{"2026/03/01", "仕入高", "買掛金", "1,100,000", "TX1DP10100  G"}})});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    // Cuts off the title and the table so that only the numbered part is compared. If ① were
    // missing, substr would throw and the test would fail.
    const std::string out = r.out.substr(r.out.find("①"));
    EXPECT_EQ(out, partC({"0", "0", "0", "78,000", "0", "0", "78,000", "78,000", "0", "0", "0", "0", "0", "0",
                          "78,000", "0", "22,000", "0", "0", "0", "0", "-100,000"},
                         "100.00%"));
}

TEST_F(TaxCliTest, FailuresInTheOrderOfTheChecks) {
    const std::string a = write("a.tmka", caseA());
    const std::string plain = write("plain.tmka", caseA(), std::nullopt);
    TaxSettings later = settings();
    later.periodStart = {2027, 1, 1};
    later.periodEnd = {2027, 12, 31};
    // Makes the method stored in the book itself one that its period doesn't permit, so the check
    // must also run when no option is given.
    later.method = TaxMethod::TwentyPercent;
    const std::string a27 = write("a27.tmka", caseA("2027"), later);
    TaxSettings unknown = settings();
    // The sample settings allow the simplified method for 2026 and the 30% method for 2027, as the
    // test of the methods shows. With these two changes both are refused, so the refusal doesn't
    // come from the dates.
    unknown.baseSales.clear();
    unknown.taxpayer = TaxpayerKind::Corporation;
    const std::string corp = write("corp.tmka", caseA(), unknown);
    // Several cases contain two mistakes at once, and the message shows which check comes first:
    // the missing settings win over a bad date, and a period that ends before it starts wins over
    // a method that is not allowed. 2026/1/1 is accepted as a date, so that case gets as far as
    // the comparison.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"tax", at("none.tmka")}, "ファイルが存在しません。ファイル名を確認してください。\n"},
        {{"tax", plain}, "消費税の設定がありません。\n"},
        {{"tax", plain, "--from", "2026/13/01", "--to", "2026/12/31"}, "消費税の設定がありません。\n"},
        {{"tax", a, "--from", "2026/13/01", "--to", "2026/12/31"}, "正しい日付を入力してください。\n"},
        {{"tax", a, "--from", "2026/01/01", "--to", "x"}, "正しい日付を入力してください。\n"},
        {{"tax", a, "--from", "2026/12/31", "--to", "2026/1/1", "--method", "3割"}, "日付を正しく設定してください。\n"},
        {{"tax", a, "--method", "3割"}, "この課税期間には3割特例を使えません。\n"},
        {{"tax", a27}, "この課税期間には2割特例を使えません。\n"},
        {{"tax", corp, "--method", "簡易"}, "この課税期間には簡易課税を使えません。\n"},
        {{"tax", corp, "--method", "3割", "--from", "2027/01/01", "--to", "2027/12/31"},
         "この課税期間には3割特例を使えません。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // Mistakes in the form of the command have a status of their own and show the usage text: no
    // book or two books, --to without --from, an unknown method name, an unsuitable --save name,
    // and an option given twice. The book exists and has settings, so none of these can come from
    // its contents.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"tax"}, {"tax", a, a}, {"tax", a, "--to", "2026/12/31"}, {"tax", a, "--method", "本則"},
             {"tax", a, "--save", "x.xls"}, {"tax", a, "--method", "原則", "--method", "簡易"}}) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kUsage) << args.back();
        EXPECT_NE(r.err.find("使い方"), std::string::npos);
    }
}

TEST_F(TaxCliTest, CheckReportsTaxFindingsAfterTheEntrysOtherCodes) {
    // Each entry is built to cause its own finding. The first has 10% before that rate began, the
    // second a rate on an exempt sale, the third 80% on the first day of 70%. The fourth has a
    // link number that no net entry shares, and the fifth is a net entry without a number. The
    // sixth is damaged further down.
    Book book = test::taxBook({
                                           {"2019/09/30", "売掛金", "売上高", "1,100", "TX1CS10     G"},
                                           {"2026/01/10", "売掛金", "売上高", "1,100", "TX1CX10     G"},
                                           {"2026/10/01", "外注費", "普通預金", "1,100", "TX1DP10080  G"},
                                           {"2026/10/02", "売掛金", "仮受消費税", "100", "TX1CT10     G           AB12"},
                                           {"2026/10/03", "売掛金", "売上高", "1,000", "TX1CS10     N100"},
                                           {"2026/10/04", "売掛金", "売上高", "1,000", ""},
                                       });
    // Puts the first entry, from 2019, outside the business year as well, so that it has a general
    // finding to be listed before its tax finding.
    book.info.year = BusinessYear{{2026, 1, 1}, {2026, 12, 31}};
    const std::string path = at("c.tmka");
    ASSERT_FALSE(writeBookFile(book, path));
    // The last entry's record gets a block of ours with a wrong check, and no description.
    std::string bytes = test::readBytes(path);
    // Tied to the six entries above: adding or removing one moves the last record, and this number
    // has to move with it.
    const std::size_t last = 1005 * kRecordLength;
    // Each replacement is exactly as long as the range it covers, 32 and 30 bytes, so no later
    // field or record is shifted.
    bytes.replace(last + 204, 32, "TX1CS10     G               0000");
    bytes.replace(last + 111, 30, std::string(30, ' '));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the tool reads it. Binary mode keeps them from being changed by newline translation.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const ToolRun r = tool({"check", path});
    // Findings give the failed status but are printed as normal output, so the error text stays
    // empty. They follow the order of the entries, numbered from 1.
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "仕訳 1\toutside-year\t日付「2019/09/30」は会計期間（2026/01/01〜2026/12/31）の外です。\n"
              "仕訳 1\ttax-rate-date\tこの日付ではこの税率は使えません（日付 2019/09/30、税率 10%）。\n"
              "仕訳 2\ttax-kind-rate\t税区分と税率の組み合わせが正しくありません（非課税売上、税率 10%）。\n"
              "仕訳 3\ttax-percent-date\tこの日付の経過措置の控除割合は 70% です（控除割合 80%）。\n"
              "仕訳 4\ttax-link\t連番「AB12」の税抜の仕訳がありません。\n"
              "仕訳 5\ttax-link\t税抜（N）の仕訳に連番がありません。\n"
              "仕訳 6\tempty-description\t適用が空です。\n"
              "仕訳 6\ttax-unreadable\t税区分の記録が読めません（検査数字か値が正しくありません）。\n");
}

TEST_F(TaxCliTest, CarryKeepsTheDefaultsAndMovesTheSettingsAYearOn) {
    TaxSettings s = settings();
    // A leap day as the start, because the next year has no such date: it has to become 2025/02/28
    // and not run over into March.
    s.periodStart = {2024, 2, 29};
    s.periodEnd = {2025, 2, 28};
    s.interimTax = "1000";
    const std::string path = write("leap.tmka", caseA(), s);
    const std::string next = at("next.tmka");
    Book book = std::get<Book>(readBookFile(path));
    // The account that takes the profit has to be in the chart for --profit-to. It is added
    // without a tax default, which the last check uses.
    book.accounts.insert({"300", "元入金", "資本", "資本金", "", "0"});
    ASSERT_FALSE(writeBookFile(book, path));
    const ToolRun r = tool({"carry", path, next, "--profit-to", "元入金"});
    ASSERT_EQ(r.status, cli::kOk) << r.err;
    const Book carried = std::get<Book>(readBookFile(next));
    // ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(carried.taxSettings);
    EXPECT_EQ(carried.taxSettings->periodStart, (Date{2025, 2, 28}));
    EXPECT_EQ(carried.taxSettings->periodEnd, (Date{2026, 2, 28}));
    // The sales of the base period and the interim tax belong to one particular year, so they are
    // emptied for the new one, even though the interim tax was filled in above. Account names are
    // not tied to a year and stay.
    EXPECT_EQ(carried.taxSettings->baseSales, "");
    EXPECT_EQ(carried.taxSettings->interimTax, "");
    EXPECT_EQ(carried.taxSettings->receivedTaxAccount, "仮受消費税");
    // The tax default of an account is carried over as it was, and an account without one must not
    // gain one.
    EXPECT_EQ(carried.accounts.findByName("売上高")->taxDefault, (TaxDefault{.kind = TaxKind::Sale, .rate = 10}));
    EXPECT_FALSE(carried.accounts.findByName("元入金")->taxDefault);
}

}  // namespace
