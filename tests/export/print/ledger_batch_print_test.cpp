// The print of all ledgers on the private PDF printer of this test program:
// one job per account, each with its own header cells and rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "support/engine_support.h"
#include "pdf_printer.h"
#include "export/ledger_batch.h"

namespace morivane {
namespace {

using namespace morivane::test;

// The text of each page of the next PDF the printer makes; empty when none comes.
std::vector<std::string> nextPdfPages(const PdfFiles& before) {
    const fs::path pdf = awaitNewPdf(before);
    std::vector<std::string> pages;
    if (pdf.empty()) return pages;
    for (int n = 1, count = pageCount(pdf); n <= count; ++n) pages.push_back(pageText(pdf, n));
    return pages;
}

TEST(PrintAllLedgersOnPdf, OnePageSetPerAccountWithItsHeaderCells) {
    Book book;
    const std::string company = "Mori-" + std::to_string(::getpid());
    book.info = {company, "3", "FY2024"};
    book.accounts.assign({{"K-100", "CASH", "資産", "", "", "10,000"},
                          {"K-200", "LOAN", "負債", "", "", "0"},
                          {"K-300", "IDLE", "資産", "", "", "0"}});
    std::vector<JournalEntry> entries;
    for (int i = 1; i <= 120; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "2024/%02d/%02d", 4 + i / 40, i % 28 + 1);
        JournalEntry e{date, "CASH", "1,000", "LOAN", "1,000", "ROW-" + std::to_string(i), {}};
        e.sortKey = std::string(date, 4) + std::string(date + 5, 2) + std::string(date + 8, 2) + "K-1";
        entries.push_back(std::move(e));
    }
    book.journal.assign(std::move(entries));

    // Each job is read as soon as it is printed.
    std::vector<std::vector<std::string>> jobs;
    PdfFiles before = pdfs();
    TempFolder cwd;
    const auto startedIn = fs::current_path();
    fs::current_path(cwd.path);
    const auto refused = printAllLedgers(book, [&](int done, int) {
        if (done == 0) return;
        jobs.push_back(nextPdfPages(before));
        before = pdfs();
    });
    fs::current_path(startedIn);
    ASSERT_FALSE(refused) << refused->message;
    ASSERT_EQ(jobs.size(), 3u);
    const char* codes[] = {"K-100", "K-200", "K-300"};
    const char* names[] = {"CASH", "LOAN", "IDLE"};
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        ASSERT_FALSE(jobs[k].empty()) << "no PDF for " << names[k];
        for (const std::string& page : jobs[k]) {
            EXPECT_NE(page.find(codes[k]), std::string::npos) << names[k] << " page:\n" << page;
            EXPECT_NE(page.find(company), std::string::npos) << names[k];
        }
        EXPECT_NE(jobs[k].front().find(names[k]), std::string::npos) << jobs[k].front();
    }
    // Both busy accounts run over more than one page; the idle one prints its header alone.
    EXPECT_GE(jobs[0].size(), 2u);
    EXPECT_NE(jobs[0].back().find("ROW-120"), std::string::npos);
    EXPECT_NE(jobs[1].back().find("ROW-120"), std::string::npos);
    EXPECT_NE(jobs[0].front().find("LOAN"), std::string::npos) << "the counter account of the cash ledger";
    EXPECT_EQ(jobs[2].size(), 1u) << "no ruled rows left by the accounts before";
    EXPECT_EQ(jobs[2].front().find("ROW-"), std::string::npos) << jobs[2].front();
    EXPECT_TRUE(cwd.names().empty());
    EXPECT_EQ(officesOfThisProcess(), 0);
}

}  // namespace
}  // namespace morivane
