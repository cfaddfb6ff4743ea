// The 消費税集計表 on the worked cases of the consumption tax: the figures of
// the return for each method a book may use, the rows by 税区分 and by
// 事業区分, and the settlement of a 税抜 book.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "model/tax_methods.h"
#include "model/standard_chart.h"
#include "model/tax_fill.h"
#include "model/tax_pairs.h"
#include "reports/consumption_tax.h"
#include "support/tax_books.h"

using namespace morivane;

namespace {

using Line = test::TaxLine;

// Sample settings that the tests start from: the 課税期間 is calendar 2026 and the main business type
// is 5. Each call returns a fresh value, so a test can change its copy without touching another.
TaxSettings settings2026() { return test::sampleTaxSettings(); }

// The settings end up in the book's taxSettings, where report() reads the period from, so anything
// about period, allocation or business type has to be set before the book is built or on
// b.taxSettings afterwards.
Book book(const std::vector<Line>& lines, TaxSettings s = settings2026()) { return test::taxBook(lines, std::move(s)); }

// The year is a parameter because the 3割 rows need the same figures inside a 2027 period; entries
// dated outside the period are not counted.
std::vector<Line> caseA(const std::string& year = "2026") { return test::taxCaseA(year); }

// Case A plus one sales return of 110,000 tax included, that is 100,000 net and 7,800 of national
// tax. The return leaves the taxable base and sales tax of the return form as they are and shows
// up in creditTotal and the net tax instead.
std::vector<Line> caseA2(const std::string& year = "2026") {
    auto lines = caseA(year);
    lines.push_back({year + "/07/10", "売上高", "売掛金", "110,000", "TX1DR10     G"});
    return lines;
}

// Case B: two rates and suppliers without a qualified invoice.
std::vector<Line> caseB() {
    // The order matters: a later test re-dates the entries at index 4 and 5. The national tax on
    // the purchases is 62,400 + 117,000 in full, then 39,000 at 80 % = 31,200 and 15,600 at 70 % =
    // 10,920, which makes the credit of 221,520.
    return {
        {"2026/02/01", "売掛金", "売上高", "5,500,000", "TX1CS10     G"},
        {"2026/02/02", "売掛金", "売上高", "2,160,000", "TX1CS08     G"},
        {"2026/03/01", "仕入高", "買掛金", "1,080,000", "TX1DP08100  G"},
        {"2026/03/02", "消耗品費", "普通預金", "1,650,000", "TX1DP10100  G"},
        {"2026/06/15", "外注費", "普通預金", "550,000", "TX1DP10080  G"},
        {"2026/11/20", "外注費", "普通預金", "220,000", "TX1DP10070  G"},
    };
}

// Case C: 課税売上割合 75 %.
std::vector<Line> caseC() {
    // Taxable sales of 3,000,000 net against 4,000,000 in all give the 75 %. The two repairs
    // differ only in the letter before the G, which the separate allocation reads: 31,200 of tax
    // on the first is credited whole, 46,800 on the second only by the share.
    return {
        {"2026/02/01", "売掛金", "売上高", "3,300,000", "TX1CS10     G"},
        {"2026/02/02", "普通預金", "受取家賃", "1,000,000", "TX1CX00     G"},
        {"2026/03/01", "修繕費", "普通預金", "440,000", "TX1DP10100 TG"},
        {"2026/03/02", "修繕費", "普通預金", "660,000", "TX1DP10100 KG"},
    };
}

// Case H: 簡易課税 with two business types.
std::vector<Line> caseH() {
    // Net sales of 8,000,000 and 2,000,000 put the first type at 80 % of the whole, above the 75 %
    // at which its rate may be used for all sales: 780,000 x 90 % = 702,000.
    return {
        {"2026/02/01", "売掛金", "売上高", "8,800,000", "TX1CS10   1 G"},
        {"2026/02/02", "売掛金", "売上高", "2,200,000", "TX1CS10   5 G"},
    };
}

// The wanted figures in yen, in the order the case table lists them. A row may leave out the last
// one, and its default of -1 then skips that check; a wanted 0 would still be checked.
struct Expected {
    std::int64_t base, sales, credit, netTax, local, total;
    std::int64_t creditTotal = -1;  // checked when given
};

// The report over the settings' 課税期間.
ConsumptionTaxReport report(const Book& b, TaxMethod method) {
    // The book must carry settings here, since the optional is dereferenced unchecked. A test of a
    // book without settings has to call consumptionTaxOfPeriod instead.
    const TaxSettings& s = *b.taxSettings;
    auto r = consumptionTaxReport(b, s, s.periodStart, s.periodEnd, method);
    // An ASSERT macro returns void and can't be used in a function with a result, so a refused
    // report is recorded as a failure and an empty report goes back. The checks that follow then
    // fail too, but the message of the refusal is in the log.
    if (auto* e = std::get_if<ReportError>(&r)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<ConsumptionTaxReport>(std::move(r));
}

ReturnFigures figures(const Book& b, TaxMethod method) { return report(b, method).figures; }

// Takes the settings by value and hands back the changed copy. The change is a plain function
// pointer so that it fits in the case table, which means only lambdas without captures can be
// passed.
TaxSettings with(TaxSettings s, void (*change)(TaxSettings&)) {
    change(s);
    return s;
}

using Rows = std::vector<std::vector<std::string>>;

}  // namespace

// Net tax and local tax are each cut down to 100 yen, and the local tax is 22/78 of the net tax
// already cut. For A2 2割: 780,000 - 7,800 = 772,200, of which 80 % is 617,760; with the return's
// 7,800 that is 625,560. The 154,440 left becomes 154,400, the local 43,548 becomes 43,500, and
// the total is 197,900.
TEST(ConsumptionTaxTest, WorkedCasesGiveTheReturnsFiguresForEachMethod) {
    const auto type1 = [](TaxSettings& s) { s.mainBusinessType = 1; };
    const auto type2 = [](TaxSettings& s) { s.mainBusinessType = 2; };
    const auto type4 = [](TaxSettings& s) { s.mainBusinessType = 4; };
    // Moves the whole period to 2027, the first year in which an individual may use 3割. It goes
    // together with caseA("2027") or caseA2("2027"); with entries of 2026 the report would find
    // nothing in the period.
    const auto year2027 = [](TaxSettings& s) {
        s.periodStart = {2027, 1, 1};
        s.periodEnd = {2027, 12, 31};
    };
    // The two allocations matter only for case C, where the share is 75 %. Lump takes 78,000 x 75
    // % = 58,500; separate takes 31,200 + 46,800 x 75 % = 66,300.
    const auto lump = [](TaxSettings& s) { s.allocation = CreditAllocation::Proportional; };
    const auto separate = [](TaxSettings& s) { s.allocation = CreditAllocation::Separate; };
    const auto none = [](TaxSettings&) {};
    const struct {
        const char* name;
        std::vector<Line> lines;
        void (*settings)(TaxSettings&);
        TaxMethod method;
        Expected want;
    } cases[] = {
        {"A 原則", caseA(), none, TaxMethod::General, {10000000, 780000, 312000, 468000, 132000, 600000}},
        {"A 簡易 第5種", caseA(), none, TaxMethod::Simplified, {10000000, 780000, 390000, 390000, 110000, 500000}},
        {"A 簡易 第1種", caseA(), type1, TaxMethod::Simplified, {10000000, 780000, 702000, 78000, 22000, 100000}},
        {"A 2割", caseA(), none, TaxMethod::TwentyPercent, {10000000, 780000, 624000, 156000, 44000, 200000}},
        {"A' 3割", caseA("2027"), year2027, TaxMethod::ThirtyPercent,
         {10000000, 780000, 546000, 234000, 66000, 300000}},
        {"A' 原則", caseA("2027"), year2027, TaxMethod::General, {10000000, 780000, 312000, 468000, 132000, 600000}},
        {"A2 原則", caseA2(), none, TaxMethod::General, {10000000, 780000, 312000, 460200, 129800, 590000, 319800}},
        {"A2 簡易 第5種", caseA2(), none, TaxMethod::Simplified,
         {10000000, 780000, 386100, 386100, 108900, 495000, 393900}},
        {"A2 2割", caseA2(), none, TaxMethod::TwentyPercent, {10000000, 780000, 617760, 154400, 43500, 197900, 625560}},
        {"A2 3割", caseA2("2027"), year2027, TaxMethod::ThirtyPercent,
         {10000000, 780000, 540540, 231600, 65300, 296900, 548340}},
        {"B 原則", caseB(), none, TaxMethod::General, {7000000, 514800, 221520, 293200, 82600, 375800}},
        {"B 簡易 第4種", caseB(), type4, TaxMethod::Simplified, {7000000, 514800, 308880, 205900, 58000, 263900}},
        {"B 簡易 第2種", caseB(), type2, TaxMethod::Simplified, {7000000, 514800, 411840, 102900, 29000, 131900}},
        {"B 2割", caseB(), none, TaxMethod::TwentyPercent, {7000000, 514800, 411840, 102900, 29000, 131900}},
        {"C 一括比例配分", caseC(), lump, TaxMethod::General, {3000000, 234000, 58500, 175500, 49500, 225000}},
        {"C 個別対応", caseC(), separate, TaxMethod::General, {3000000, 234000, 66300, 167700, 47300, 215000}},
        {"H 簡易, 75 %", caseH(), none, TaxMethod::Simplified, {10000000, 780000, 702000, 78000, 22000, 100000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings and book are built anew for each row, so no row sees the changes of another.
        const ReturnFigures f = figures(book(c.lines, with(settings2026(), c.settings)), c.method);
        EXPECT_EQ(f.taxableBase, c.want.base);
        EXPECT_EQ(f.salesTax, c.want.sales);
        EXPECT_EQ(f.purchaseCredit, c.want.credit);
        EXPECT_EQ(f.netTax, c.want.netTax);
        EXPECT_EQ(f.localTax, c.want.local);
        EXPECT_EQ(f.total, c.want.total);
        EXPECT_EQ(f.total, f.netTax + f.localTax);  // no interim payments
        // Only the A2 rows give this figure: there the credit total exceeds the purchase credit by
        // the 7,800 of the sales return.
        if (c.want.creditTotal >= 0) {
            EXPECT_EQ(f.creditTotal, c.want.creditTotal);
        }
    }
}

TEST(ConsumptionTaxTest, SalesRatioAndItsThresholds) {
    // Case A holds 1,000 of untaxed sales, so 10,000,000 / 10,001,000 is just short of one. The
    // share is kept in hundredths of a percent and cut, not rounded: 99.990 % gives 9999 and never
    // a false 10000.
    const ReturnFigures a = figures(book(caseA()), TaxMethod::General);
    EXPECT_EQ(a.taxableSales, 10000000);
    EXPECT_EQ(a.allSales, 10001000);
    EXPECT_EQ(a.taxableShareHundredths, 9999);  // 99.99 %: still the whole credit
    const ReturnFigures a2 = figures(book(caseA2()), TaxMethod::General);
    // The return is taken off the sales for the share, 10,000,000 - 100,000, although the taxable
    // base of the return form stays at 10,000,000.
    EXPECT_EQ(a2.taxableSales, 9900000);
    EXPECT_EQ(a2.returnsTax, 7800);
    const ReturnFigures c = figures(book(caseC()), TaxMethod::General);
    EXPECT_EQ(c.taxableShareHundredths, 7500);
    // Nothing but purchases: no share to take, the whole credit, and a refund.
    const ReturnFigures refund = figures(book({{"2026/03/01", "仕入高", "買掛金", "1,100,000", "TX1DP10100  G"}}),
                                         TaxMethod::General);
    // With no sales the share would be 0 / 0; it is defined as 100 % so that the purchases keep
    // their credit. The excess credit goes into creditShortfall and netTax stays at 0, so only the
    // total turns negative: -(78,000 + 22,000).
    EXPECT_EQ(refund.taxableShareHundredths, 10000);
    EXPECT_EQ(refund.purchaseCredit, 78000);
    EXPECT_EQ(refund.creditShortfall, 78000);
    EXPECT_EQ(refund.netTax, 0);
    EXPECT_EQ(refund.localRefund, 22000);
    EXPECT_EQ(refund.total, -100000);
}

TEST(ConsumptionTaxTest, InterimPaymentsAndTheirRefunds) {
    // National and local interim payments are set off separately. 468,000 - 500,000 gives a refund
    // of 32,000 with nothing due, while 132,000 - 100,000 leaves 32,000 due, so the two cancel in
    // the total.
    TaxSettings s = settings2026();
    s.interimTax = "500000";
    s.interimLocalTax = "100000";
    const ReturnFigures f = figures(book(caseA(), s), TaxMethod::General);
    EXPECT_EQ(f.netTax, 468000);
    EXPECT_EQ(f.interimTax, 500000);
    EXPECT_EQ(f.taxDue, 0);
    EXPECT_EQ(f.interimRefund, 32000);
    EXPECT_EQ(f.localDue, 32000);
    EXPECT_EQ(f.interimLocalRefund, 0);
    EXPECT_EQ(f.total, 32000 - 32000);
    EXPECT_EQ(f.remainingDue(), 468000 + 132000 - 600000);
}

TEST(ConsumptionTaxTest, PartAListsTheRowsInTheirOrder) {
    // Adds to case B one entry for each kind of row it lacks, plus one outside the period. Each
    // added amount is small or distinct so that an entry landing in the wrong row changes a
    // visible figure.
    auto lines = caseB();
    lines.push_back({"2026/04/01", "売上高", "売掛金", "110,000", "TX1DR10     G"});
    lines.push_back({"2026/04/02", "買掛金", "仕入高", "33,000", "TX1CQ10100  G"});
    lines.push_back({"2026/04/03", "仮払消費税", "普通預金", "100", "TX1DT10     G           AB12"});
    lines.push_back({"2026/04/04", "給料賃金", "普通預金", "300,000", "TX1DO00     G"});
    lines.push_back({"2026/04/05", "普通預金", "売掛金", "1,000", ""});
    lines.push_back({"2026/04/06", "売掛金", "売上高", "1,100", "TX1CX10     G"});  // rate on X: unset
    lines.push_back({"2026/04/07", "売掛金", "売上高", "2,200", "TX1DS10     G"});  // a sale on its debit side
    lines.push_back({"2025/12/31", "売掛金", "売上高", "9,999", "TX1CS10     G"});  // before the period
    // The debit-side sale of 2,200 is subtracted yet counted, hence 2 entries and 5,500,000 -
    // 2,200 = 5,497,800. Returns are shown as positive amounts but lower the sums: 5,497,800 +
    // 2,160,000 - 110,000 = 7,547,800. The tax line has no net, and the unset row gathers the
    // entry without a category and the one with an unfit rate, 1,000 + 1,100.
    const ReportTable t = taxSummaryTable(report(book(lines), TaxMethod::General).summary);
    EXPECT_EQ(t.texts(), (Rows{
                             {"課税売上 10%", "2", "5,497,800", "4,998,000", "499,800", "389,844", ""},
                             {"課税売上 8%（軽）", "1", "2,160,000", "2,000,000", "160,000", "124,800", ""},
                             {"課税売上の返還等 10%", "1", "110,000", "100,000", "10,000", "7,800", ""},
                             {"売上計", "4", "7,547,800", "6,898,000", "", "", ""},
                             {"課税仕入 10%", "1", "1,650,000", "1,500,000", "150,000", "117,000", "117,000"},
                             {"課税仕入 10% 控除80%", "1", "550,000", "500,000", "50,000", "39,000", "31,200"},
                             {"課税仕入 10% 控除70%", "1", "220,000", "200,000", "20,000", "15,600", "10,920"},
                             {"課税仕入 8%（軽）", "1", "1,080,000", "1,000,000", "80,000", "62,400", "62,400"},
                             {"課税仕入の返還等 10%", "1", "33,000", "30,000", "3,000", "2,340", "2,340"},
                             {"仕入計", "5", "3,467,000", "3,170,000", "", "", ""},
                             {"対象外・不課税", "1", "300,000", "300,000", "", "", ""},
                             {"消費税行", "1", "100", "", "", "", ""},
                             {"税区分未設定", "2", "2,100", "2,100", "", "", ""},
                         }));
}

TEST(ConsumptionTaxTest, EntriesWhosePercentDoesNotFitTheirDateCountAsUnset) {
    // Case B's checks: 080 after 2026/09/30 and 070 before 2026/10/01 are refused.
    auto lines = caseB();
    // The two dates are swapped across the boundary, so each entry is one day on the wrong side
    // for its percent. Both lose their credit and leave only the purchases at 100 %.
    lines[4].date = "2026/10/01";
    lines[5].date = "2026/09/30";
    const auto r = report(book(lines), TaxMethod::General);
    const auto& rows = r.summary;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().label, "税区分未設定");
    EXPECT_EQ(rows.back().count, 2);
    EXPECT_EQ(r.figures.purchaseCredit, 117000 + 62400);
}

TEST(ConsumptionTaxTest, PartBForTwoTypesAndTheMainTypeWithoutSales) {
    const auto r = report(book(caseH()), TaxMethod::Simplified);
    // The shares come from net sales and the tax is 7.8 % of them: 8,000,000 is 80.00 % of
    // 10,000,000 and carries 624,000.
    EXPECT_EQ(businessTypeTable(r.types).texts(),
              (Rows{{"第1種", "8,000,000", "80.00%", "624,000", "90%"},
                    {"第5種", "2,000,000", "20.00%", "156,000", "50%"}}));
    // The weighted rate would give 639,600; the 75 % rule gives more.
    const std::vector<BusinessTypeRow> even{{1, 50000, 5000, 624000, 90}, {5, 50000, 5000, 156000, 50}};
    // Keeps the totals of case H but sets both shares to 50 %, so neither type reaches 75 % and
    // each tax takes its own rate: 624,000 x 90 % + 156,000 x 50 % = 561,600 + 78,000.
    EXPECT_EQ(returnFigures(r.totals, even, settings2026(), TaxMethod::Simplified).purchaseCredit, 639600);

    // Without sales the table still shows the main type from the settings, with a share of 0 and
    // not a division by zero.
    EXPECT_EQ(businessTypeTable(report(book({}), TaxMethod::Simplified).types).texts(),
              (Rows{{"第5種", "0", "0.00%", "0", "50%"}}));
}

TEST(ConsumptionTaxTest, AnEmptyJournalGivesZeros) {
    const auto r = report(book({}), TaxMethod::General);
    // The two sum rows are printed even when no entry stands above them, which the one-table
    // layout below also relies on for its row positions.
    EXPECT_EQ(taxSummaryTable(r.summary).texts(),
              (Rows{{"売上計", "0", "0", "0", "", "", ""}, {"仕入計", "0", "0", "0", "", "", ""}}));
    EXPECT_EQ(r.figures.total, 0);
    EXPECT_EQ(r.figures.taxableShareHundredths, 10000);
    const ReportTable c = returnTable(r.figures);
    EXPECT_EQ(c.rows.size(), 23u);
    // A row of the return has three cells: number, label and value. This one has no number, so its
    // first cell is empty.
    EXPECT_EQ(c.texts()[14], (std::vector<std::string>{"", "課税売上割合", "100.00%"}));
}

TEST(ConsumptionTaxTest, CaseDSplitsOneLineEntriesAndSettlesTheAccounts) {
    TaxSettings s = settings2026();
    // A 税抜 book keeps the tax in its own accounts, so each typed amount is split into a main entry
    // and a tax line before it goes into the journal.
    s.accounting = TaxAccounting::Exclusive;
    Book b = book({}, s);
    const struct {
        std::string debit, credit, amount, tax, net, line;
    } typed[] = {
        {"売掛金", "売上高", "1,234,567", "TX1CS10     G", "1,122,334", "112,233"},
        {"売掛金", "売上高", "2,345,678", "TX1CS10     G", "2,132,435", "213,243"},
        {"売掛金", "売上高", "3,456,789", "TX1CS10     G", "3,142,536", "314,253"},
        {"仕入高", "買掛金", "987,654", "TX1DP10100  G", "897,868", "89,786"},
        {"仕入高", "買掛金", "1,111,111", "TX1DP10100  G", "1,010,101", "101,010"},
    };
    // The tax is cut to whole yen and the net is the remainder, so the pair adds up to the typed
    // amount: 1,234,567 x 10 / 110 = 112,233.3, giving 112,233 and 1,122,334.
    for (const auto& t : typed) {
        JournalEntry e{"2026/06/30", t.debit, t.amount, t.credit, t.amount, "摘要",
                       buildSortKey("20260630", t.debit, b.accounts)};
        e.tax = taxCategoryFromFields(t.tax);
        auto split = splitTaxInclusive(e, b);
        ASSERT_TRUE(split);
        const TaxPair& pair = std::get<TaxPair>(*split);
        EXPECT_EQ(pair.main.debitAmount, t.net);
        EXPECT_EQ(pair.taxLine.debitAmount, t.line);
        const bool sale = t.debit == "売掛金";
        // The tax line replaces only the sales or purchase side with the tax account and keeps the
        // other side, so the full receivable or payable is still reached by the two entries
        // together.
        EXPECT_EQ(pair.taxLine.debitAccount, sale ? "売掛金" : "仮払消費税");
        EXPECT_EQ(pair.taxLine.creditAccount, sale ? "仮受消費税" : "買掛金");
        // The pair must be found from either end, so the row ids of both are kept and looked up in
        // both directions.
        const RowId main = b.journal.idAt(b.journal.insert(pair.main));
        const RowId line = b.journal.idAt(b.journal.insert(pair.taxLine));
        EXPECT_EQ(taxPartner(b.journal, main), line);
        EXPECT_EQ(taxPartner(b.journal, line), main);
    }
    // The return is worked out from the sums, not from the tax lines. Sales of 7,037,034 gross x
    // 100 / 110 are cut to 6,397,000, and 7.8 % of that is 498,966; the purchases of 2,098,765
    // gross x 7.8 / 110 give 148,821.
    const auto r = report(b, TaxMethod::General);
    EXPECT_EQ(r.figures.taxableBase, 6397000);
    EXPECT_EQ(r.figures.salesTax, 498966);
    EXPECT_EQ(r.figures.purchaseCredit, 148821);
    EXPECT_EQ(r.figures.netTax, 350100);
    EXPECT_EQ(r.figures.localTax, 98700);
    EXPECT_EQ(r.figures.total, 448800);
    ASSERT_TRUE(r.reconciliation);
    const TaxReconciliation& d = *r.reconciliation;
    // Cutting at each step makes the books and the return differ: 639,729 - 190,796 = 548,933 in
    // the accounts... against 448,800 due, see the third row for what is left over.
    EXPECT_EQ(reconciliationTable(d).texts(),
              (Rows{{"仮受消費税残高", "639,729"}, {"仮払消費税残高", "190,796"}, {"差額", "133"}}));
    EXPECT_EQ(d.dueBeforeInterim, 448800);
    ASSERT_EQ(d.proposals.size(), 3u);
    // The three entries together empty 仮受消費税: 190,796 + 448,800 + 133 = 639,729. They are dated on
    // the last day of the period and marked out of scope, so that posting them doesn't change the
    // tax report itself.
    const auto entries = settlementEntries(d, b, s.periodEnd);
    const auto text = [](const JournalEntry& e) { return e.debitAccount + "/" + e.creditAccount + " " + e.debitAmount; };
    EXPECT_EQ(text(entries[0]), "仮受消費税/仮払消費税 190,796");
    EXPECT_EQ(text(entries[1]), "仮受消費税/未払消費税 448,800");
    EXPECT_EQ(text(entries[2]), "仮受消費税/雑収入 133");
    EXPECT_EQ(entries[2].date, "2026/12/31");
    EXPECT_EQ(entries[2].tax->kind, TaxKind::OutOfScope);
    EXPECT_EQ(missingSettlementAccount(d, b), std::nullopt);
    // With an empty chart the check names the first account the proposals need, so the user gets
    // one message and not a list.
    b.accounts.assign({});
    EXPECT_EQ(missingSettlementAccount(d, b), "仮受消費税は勘定科目のリストにありません。");
}

TEST(ConsumptionTaxTest, ATaxInclusiveBookProposesTheTaxAsAnExpense) {
    const auto r = report(book(caseA()), TaxMethod::General);
    ASSERT_TRUE(r.reconciliation);
    // A 税込 book has no tax accounts to clear, so a single entry books the whole 600,000 as an
    // expense and the received balance stays unset.
    ASSERT_EQ(r.reconciliation->proposals.size(), 1u);
    const TaxSettlementEntry& p = r.reconciliation->proposals[0];
    EXPECT_EQ(p.debitAccount + "/" + p.creditAccount, "租税公課/未払消費税");
    EXPECT_EQ(p.amount, 600000);
    EXPECT_FALSE(r.reconciliation->received);
}

TEST(ConsumptionTaxTest, PeriodsAndTaxpayersOfTheSpecialMethods) {
    // An individual's 2割 ends with 2026 and 3割 covers 2027 and 2028. For a corporation the 2割
    // depends on the period's first day: one starting 2026/09/01 still qualifies to its end in
    // 2027, one starting 2026/10/01 doesn't, and 3割 is refused throughout.
    const struct {
        TaxpayerKind who;
        Date from, to;
        bool twenty, thirty;
    } cases[] = {
        {TaxpayerKind::Individual, {2026, 1, 1}, {2026, 12, 31}, true, false},
        {TaxpayerKind::Individual, {2027, 1, 1}, {2027, 12, 31}, false, true},
        {TaxpayerKind::Individual, {2028, 1, 1}, {2028, 12, 31}, false, true},
        {TaxpayerKind::Individual, {2029, 1, 1}, {2029, 12, 31}, false, false},
        {TaxpayerKind::Corporation, {2025, 10, 1}, {2026, 9, 30}, true, false},
        {TaxpayerKind::Corporation, {2026, 4, 1}, {2027, 3, 31}, true, false},
        {TaxpayerKind::Corporation, {2026, 9, 1}, {2027, 8, 31}, true, false},
        {TaxpayerKind::Corporation, {2026, 10, 1}, {2027, 9, 30}, false, false},
        {TaxpayerKind::Corporation, {2027, 1, 1}, {2027, 12, 31}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.slashed() + " " + static_cast<char>(c.who));
        TaxSettings s = settings2026();
        s.taxpayer = c.who;
        EXPECT_EQ(taxMethodVerdict(s, TaxMethod::TwentyPercent, c.from, c.to).allowed, c.twenty);
        EXPECT_EQ(taxMethodVerdict(s, TaxMethod::ThirtyPercent, c.from, c.to).allowed, c.thirty);
        EXPECT_TRUE(taxMethodVerdict(s, TaxMethod::General, c.from, c.to).allowed);
        // Both special methods need registrationOnly; without it they are refused in the very
        // periods that allowed them above.
        s.registrationOnly = false;
        EXPECT_FALSE(taxMethodVerdict(s, TaxMethod::TwentyPercent, c.from, c.to).allowed);
        EXPECT_FALSE(taxMethodVerdict(s, TaxMethod::ThirtyPercent, c.from, c.to).allowed);
    }
    TaxSettings s = settings2026();
    const Date from{2026, 1, 1}, to{2026, 12, 31};
    EXPECT_TRUE(taxMethodVerdict(s, TaxMethod::Simplified, from, to).allowed);
    // The limit is inclusive: exactly 50,000,000 passes and one yen more is refused. An empty
    // amount counts as unknown and is refused as well, not read as 0.
    s.baseSales = "50000000";
    EXPECT_TRUE(taxMethodVerdict(s, TaxMethod::Simplified, from, to).allowed);
    s.baseSales = "50000001";
    EXPECT_EQ(taxMethodVerdict(s, TaxMethod::Simplified, from, to).reason,
              "基準期間の課税売上高が50,000,000円を超えています。");
    s.baseSales = "";
    EXPECT_FALSE(taxMethodVerdict(s, TaxMethod::Simplified, from, to).allowed);
    EXPECT_EQ(taxMethodRefusal(TaxMethod::TwentyPercent), "この課税期間には2割特例を使えません。");
}

// As the report settings will ask it: one table of the parts over the period chosen.
TEST(ConsumptionTaxTest, AsOneTableOverTheTaxPeriodOrThePeriodAsked) {
    const auto compute = [](const Book& b, const PeriodRange* range) { return consumptionTaxOfPeriod(b, range); };
    Book b = book(caseH());
    b.taxSettings->method = TaxMethod::Simplified;
    // An empty choice resolves to the whole journal, and the report then takes the 課税期間 of the
    // settings: the caption runs to 2026/12/31 though the entries end in February.
    const auto all = std::get<PeriodRange>(resolvePeriod(b.journal, {}));
    const auto table = compute(b, &all);
    ASSERT_TRUE(std::holds_alternative<ReportTable>(table)) << std::get<ReportError>(table).message;
    const ReportTable& t = std::get<ReportTable>(table);
    EXPECT_EQ(t.frameCaption, "消費税集計表 自 2026/01/01 至 2026/12/31 簡易課税");
    const Rows rows = t.texts();
    // Case H gives 3 summary rows (one rate and the two sums), a heading with 2 business types,
    // and the 23 rows of the return. The narrower parts are padded to the 7 columns of the
    // summary.
    ASSERT_EQ(rows.size(), 3u + 3u + 23u);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 7u);
    EXPECT_EQ(rows[3], (std::vector<std::string>{"事業区分", "課税売上高", "売上割合", "売上税額", "みなし仕入率", "", ""}));
    EXPECT_EQ(rows[4][0], "第1種");
    // Number and label of the return share one cell here, so the value moves to the second. The
    // return starts at index 6, which puts the share at 6 + 14 = 20.
    EXPECT_EQ(rows[9], (std::vector<std::string>{"④ 控除対象仕入税額", "702,000", "", "", "", "", ""}));
    EXPECT_EQ(rows[20][0], "課税売上割合");
    EXPECT_EQ(rows.back()[1], "100,000");

    // 任意の期間 is the period the report takes; only February here.
    const auto feb = std::get<PeriodRange>(resolvePeriod(b.journal, {ReportPeriod::Kind::AnyPeriod, "2026/02/02", "2026/02/28"}));
    const auto part = std::get<ReportTable>(compute(b, &feb));
    EXPECT_EQ(part.frameCaption, "消費税集計表 自 2026/02/02 至 2026/02/28 簡易課税");
    EXPECT_EQ(part.texts()[0][2], "2,200,000");

    // The method stays 簡易課税 while its base sales are gone, so the report returns the refusal and
    // no table. Dropping the settings altogether gives a different message.
    b.taxSettings->baseSales.clear();
    EXPECT_EQ(std::get<ReportError>(compute(b, &all)).message, "この課税期間には簡易課税を使えません。");
    b.taxSettings.reset();
    EXPECT_EQ(std::get<ReportError>(compute(b, &all)).message, "消費税の設定がありません。");
}

TEST(ConsumptionTaxTest, TheStandardChartsAccountsTakeTheirDefaults) {
    const auto accounts = withStandardTaxDefaults(standardChart());
    std::map<std::string, std::string> byName;
    // An account without a default is stored as an empty text, so at() can tell it from an account
    // absent from the chart, for which it throws and fails the test.
    for (const Account& a : accounts) byName[a.name] = a.taxDefault ? taxDefaultFieldsText(*a.taxDefault) : "";
    EXPECT_EQ(byName.at("売上高"), "TX1S10");
    EXPECT_EQ(byName.at("仕入高"), "TX1P10Q");
    EXPECT_EQ(byName.at("外注費"), "TX1P10Q");
    EXPECT_EQ(byName.at("給料手当"), "TX1O00");
    EXPECT_EQ(byName.at("保険料"), "TX1N00");
    EXPECT_EQ(byName.at("支払利息"), "TX1N00");
    EXPECT_EQ(byName.at("受取利息"), "TX1X00");
    EXPECT_EQ(byName.at("土地"), "TX1N00");
    EXPECT_EQ(byName.at("普通預金"), "TX1O00");
    EXPECT_EQ(byName.at("仮受消費税"), "TX1O00");
    EXPECT_EQ(byName.at("雑収入"), "");
    // The texts above cover only some accounts; this loop checks the rest of the chart, so a
    // default added later that can't be used is reported by account name.
    for (const Account& a : accounts) {
        if (a.taxDefault) {
            EXPECT_TRUE(usableTaxDefault(*a.taxDefault)) << a.name;
        }
    }
}
