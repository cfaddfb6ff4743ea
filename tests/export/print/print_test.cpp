#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "support/engine_support.h"
#include "pdf_printer.h"
#include "export/report_export.h"

namespace morivane {
namespace {

using namespace morivane::test;

// A CUPS server of our own with the PDF printer as default, for the whole
// test program; always stopped again.
class PrivateCups : public ::testing::Environment {
public:
    void SetUp() override {
        // The PDF printer's backend runs only for a server started by root.
        if (::geteuid() != 0) return;
        char name[] = "/tmp/morivane-cups-XXXXXX";
        dir_ = ::mkdtemp(name);
        // The printer's filters run as another user and must reach the spool inside.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        const std::string socket = commandOutput(quoted(script()) + " start " + quoted(dir_ / "server") + " 2>&1");
        server_ = dir_ / "server" / "cups.sock";
        ASSERT_TRUE(fs::exists(server_)) << socket;
        ::setenv("CUPS_SERVER", server_.c_str(), 1);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        commandOutput(quoted(script()) + " stop " + quoted(dir_ / "server"));
        fs::remove_all(dir_);
    }

private:
    static fs::path script() { return fs::path(MORIVANE_SOURCE_DIR) / "scripts" / "cups-test-server"; }
    fs::path dir_;
    fs::path server_;
};

const auto* const cups = ::testing::AddGlobalTestEnvironment(new PrivateCups);

// The PDF of our job: new or rewritten since before, complete, and showing
// the marker (other print servers may share the folder). Empty when none comes.
fs::path awaitNewPdf(const PdfFiles& before, const std::string& marker,
                     std::chrono::seconds wait = std::chrono::seconds(90)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& [p, time] : pdfs()) {
            if (before.count(p) && before.at(p) == time) continue;
            if (pageCount(p) == 0) continue;
            if (pageText(p, 1).find(marker) != std::string::npos) return p;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return {};
}

struct LedgerPrint : ::testing::Test {
    // The company name tells this run's printouts from any other's.
    BookInfo info{"Mori-" + std::to_string(::getpid()), "3", "2024"};
    AccountList accounts;
    ReportTable ledger{"現金", {}, {}};
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the PDF printer needs a print server started by root";
        accounts.assign({{"K-111", "現金", "資産", "流動資産", "", "0"}});
    }
    void addRows(int n) {
        for (int i = 1; i <= n; ++i)
            ledger.rows.push_back({"2024/04/" + std::string(i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1),
                                   "売上", "ROW-" + std::to_string(i), "1,234", "", std::to_string(i) + ",000"});
    }
};

TEST_F(LedgerPrint, OnePagePrintedWithItsCellsAndNoFileWritten) {
    addRows(3);
    TempFolder cwd;
    const auto before = pdfs();
    const auto startedIn = fs::current_path();
    fs::current_path(cwd.path);
    printReport(ReportKind::Ledger, {ledger, info, accounts});
    fs::current_path(startedIn);
    const auto pdf = awaitNewPdf(before, info.companyName);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << pdfFolder();
    EXPECT_EQ(pageCount(pdf), 1);
    const std::string text = pageText(pdf, 1);
    for (const std::string& expected : {std::string("K-111"), info.companyName, std::string("2024"), std::string("ROW-1"),
                                        std::string("ROW-3"), std::string("1,234"), std::string("3,000")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_TRUE(cwd.names().empty());
    EXPECT_EQ(officesOfThisProcess(), 0);
    if (!HasFailure()) fs::remove(pdf);  // a failed one stays for a look
}

TEST_F(LedgerPrint, LongLedgerRepeatsTheHeaderRowsOnEveryPage) {
    addRows(150);
    const auto before = pdfs();
    printReport(ReportKind::Ledger, {ledger, info, accounts});
    const auto pdf = awaitNewPdf(before, info.companyName);
    ASSERT_FALSE(pdf.empty());
    const int pages = pageCount(pdf);
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 4);
    for (int p = 1; p <= pages; ++p) EXPECT_NE(pageText(pdf, p).find("K-111"), std::string::npos) << "page " << p;
    EXPECT_NE(pageText(pdf, pages).find("ROW-150"), std::string::npos);
    EXPECT_EQ(officesOfThisProcess(), 0);
    if (!HasFailure()) fs::remove(pdf);  // a failed one stays for a look
}

TEST_F(LedgerPrint, PrinterRefusingJobsGivesItsMessage) {
    addRows(2);
    const std::string server = std::getenv("CUPS_SERVER");
    commandOutput("/usr/sbin/cupsreject -h " + quoted(fs::path(server)) + " PDF");
    const auto before = pdfs();
    std::string message;
    try {
        printReport(ReportKind::Ledger, {ledger, info, accounts});
    } catch (const SpreadsheetError& e) {
        message = e.what();
    }
    commandOutput("/usr/sbin/cupsaccept -h " + quoted(fs::path(server)) + " PDF");
    EXPECT_EQ(message, "印刷できませんでした。プリンタの設定を確かめてください。");
    EXPECT_EQ(awaitNewPdf(before, info.companyName, std::chrono::seconds(3)), fs::path());
    EXPECT_EQ(officesOfThisProcess(), 0);
}

}  // namespace
}  // namespace morivane
