/*
 * Prints ledgers with printReport to the PDF printer of a private CUPS server and reads the
 * resulting files back as text. Each test takes pdfs() before printing, as awaitNewPdf knows a new
 * job only by a path missing from that snapshot. One server serves the whole test program, so the
 * files of earlier tests stay in its folder and a changed printer state has to be put back. Each
 * test ends by expecting officesOfThisProcess() to be zero.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/engine_support.h"
#include "pdf_printer.h"
#include "export/report_export.h"

namespace morivane {
namespace {

using namespace morivane::test;

// Registered during static initialisation, before the tests run; googletest owns the environment
// and deletes it, so the pointer must not be freed here.
const auto* const cups = ::testing::AddGlobalTestEnvironment(new PrivateCups);

struct LedgerPrint : ::testing::Test {
    BookInfo info{"Mori-" + std::to_string(::getpid()), "3", "2024"};
    ReportTable ledger{"現金", {}, {}, "K-111"};
    // Dates cycle through days 1 to 28, so each one exists in April: row 1 gets 2024/04/02, row 27
    // the 28th and row 28 the 1st. The last cell is the row number times 1000, which gives row 3
    // the 3,000 looked for below.
    void addRows(int n) {
        for (int i = 1; i <= n; ++i)
            ledger.rows.push_back({"2024/04/" + std::string(i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1),
                                   "売上", "ROW-" + std::to_string(i), ReportCell::ofAmount(Amount::fromYen(1234)), "",
                                   ReportCell::ofAmount(Amount::fromYen(i * 1000))});
    }
};

TEST_F(LedgerPrint, OnePagePrintedWithItsCellsAndNoFileWritten) {
    addRows(3);
    TempFolder cwd;
    const auto before = pdfs();
    const auto startedIn = fs::current_path();
    // An empty working folder during the print makes a stray output file visible in cwd.names()
    // afterwards.
    fs::current_path(cwd.path);
    printReport(ReportKind::Ledger, {ledger, info});
    fs::current_path(startedIn);
    const auto pdf = awaitNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << pdfFolder();
    EXPECT_EQ(pageCount(pdf), 1);
    const std::string text = pageText(pdf, 1);
    for (const std::string& expected : {std::string("K-111"), info.companyName, std::string("2024"), std::string("ROW-1"),
                                        std::string("ROW-3"), std::string("1,234"), std::string("3,000")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_TRUE(cwd.names().empty());
    EXPECT_EQ(officesOfThisProcess(), 0);
}

TEST_F(LedgerPrint, LongLedgerRepeatsTheHeaderRowsOnEveryPage) {
    addRows(150);
    const auto before = pdfs();
    printReport(ReportKind::Ledger, {ledger, info});
    const auto pdf = awaitNewPdf(before);
    ASSERT_FALSE(pdf.empty());
    const int pages = pageCount(pdf);
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 4);
    for (int p = 1; p <= pages; ++p) {
        const std::string text = pageText(pdf, p);
        EXPECT_NE(text.find("K-111"), std::string::npos) << "page " << p;
        // The footer counts in figures, never in the engine's English.
        std::string compact = text;
        // pdftotext -layout pads with spaces to keep positions, so they go before the search for a
        // figure such as 1/3.
        std::erase(compact, ' ');
        EXPECT_NE(compact.find(std::to_string(p) + "/" + std::to_string(pages)), std::string::npos) << text;
        EXPECT_EQ(text.find("Page"), std::string::npos) << text;
    }
    EXPECT_NE(pageText(pdf, pages).find("ROW-150"), std::string::npos);
    EXPECT_EQ(officesOfThisProcess(), 0);
}

TEST_F(LedgerPrint, ThePrinterAndPagesChosenAreThoseUsed) {
    addRows(150);
    const auto before = pdfs();
    printReport(ReportKind::Ledger, {ledger, info}, officeEngineFactory(), {"PDF", 1, "2-2"});
    const auto pdf = awaitNewPdf(before);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pageCount(pdf), 1) << "the second page alone";
    EXPECT_EQ(pageText(pdf, 1).find("ROW-1\n"), std::string::npos);
    EXPECT_NE(pageText(pdf, 1).find("K-111"), std::string::npos);

    std::string message;
    try {
        printReport(ReportKind::Ledger, {ledger, info}, officeEngineFactory(), {"どこにもない", 1, ""});
    } catch (const SpreadsheetError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "印刷できませんでした。プリンタ「どこにもない」が見つかりません。");
    EXPECT_EQ(officesOfThisProcess(), 0);
}

TEST_F(LedgerPrint, PrinterRefusingJobsGivesItsMessage) {
    addRows(2);
    const std::string server = std::getenv("CUPS_SERVER");
    commandOutput("/usr/sbin/cupsreject -h " + quoted(fs::path(server)) + " PDF");
    const auto before = pdfs();
    std::string message;
    try {
        printReport(ReportKind::Ledger, {ledger, info});
    } catch (const SpreadsheetError& e) {
        message = e.what();
    }
    // The printer is shared with the other tests, so it has to accept jobs again before this one
    // ends.
    commandOutput("/usr/sbin/cupsaccept -h " + quoted(fs::path(server)) + " PDF");
    EXPECT_EQ(message, "印刷できませんでした。プリンタの設定を確かめてください。");
    EXPECT_EQ(awaitNewPdf(before, std::chrono::seconds(3)), fs::path());
    EXPECT_EQ(officesOfThisProcess(), 0);
}

}  // namespace
}  // namespace morivane
