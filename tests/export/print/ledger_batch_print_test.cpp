// The print of all ledgers on the private PDF printer of this test program:
// the accounts in one job, each with its own header cells, rows and page numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/engine_support.h"
#include "pdf_printer.h"
#include "export/ledger_batch.h"
#include "export/report_export.h"
#include "reports/ledger.h"

namespace morivane {
namespace {

using namespace morivane::test;

// Every page of the PDFs printed since before, in the order they were printed.
std::vector<std::string> pagesPrintedSince(const PdfFiles& before) {
    std::vector<std::pair<fs::file_time_type, fs::path>> jobs;
    for (const auto& [p, time] : pdfs())
        if (!before.count(p)) jobs.emplace_back(time, p);
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::string> pages;
    for (const auto& [time, pdf] : jobs)
        for (int n = 1, count = pageCount(pdf); n <= count; ++n) pages.push_back(pageText(pdf, n));
    return pages;
}

// The words of a page with the place of each, in points, as the PDF draws them.
struct PlacedWord {
    std::string text;
    double x = 0, y = 0;
};
std::vector<PlacedWord> pageWords(const fs::path& pdf, int page) {
    std::vector<PlacedWord> words;
    std::istringstream lines(commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                           " " + quoted(pdf) + " - 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const auto x = line.find("xMin=\""), y = line.find("yMin=\""), open = line.find('>'), close = line.rfind("</word>");
        if (line.find("<word") == std::string::npos || x == std::string::npos || y == std::string::npos ||
            close == std::string::npos || open > close)
            continue;
        words.push_back({line.substr(open + 1, close - open - 1), std::atof(line.c_str() + x + 6),
                         std::atof(line.c_str() + y + 6)});
    }
    return words;
}

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST(PrintAllLedgersOnPdf, OneJobWithEveryAccountsPagesInChartOrder) {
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

    const PdfFiles before = pdfs();
    TempFolder cwd;
    const auto startedIn = fs::current_path();
    fs::current_path(cwd.path);
    std::vector<std::pair<int, int>> progress;
    const auto refused = printAllLedgers(book, [&](int done, int total) { progress.emplace_back(done, total); });
    fs::current_path(startedIn);
    ASSERT_FALSE(refused) << refused->message;
    ASSERT_FALSE(awaitNewPdf(before).empty()) << "nothing printed";
    const auto after = pdfs();
    EXPECT_EQ(after.size(), before.size() + 1) << "one job for the three accounts";
    const std::vector<std::string> pages = pagesPrintedSince(before);

    // Each account's pages in chart order, numbered "n/N" of that account's own count.
    const char* codes[] = {"K-100", "K-200", "K-300"};
    std::vector<int> pagesOf(3, 0);
    std::vector<std::string> numbers;
    for (const std::string& page : pages) {
        int account = -1;
        for (int k = 0; k < 3; ++k)
            if (page.find(codes[k]) != std::string::npos) account = k;
        ASSERT_GE(account, 0) << page;
        for (int k = account + 1; k < 3; ++k) EXPECT_EQ(pagesOf[static_cast<std::size_t>(k)], 0) << "out of order";
        ++pagesOf[static_cast<std::size_t>(account)];
        EXPECT_NE(page.find(company), std::string::npos) << page;
        EXPECT_EQ(page.find("Page"), std::string::npos) << page;
    }
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(pagesOf[0] + pagesOf[1] + pagesOf[2]));
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k)
        for (int n = 1; n <= pagesOf[static_cast<std::size_t>(k)]; ++n, ++at)
            EXPECT_NE(withoutSpaces(pages[at]).find(std::to_string(n) + "/" + std::to_string(pagesOf[static_cast<std::size_t>(k)])),
                      std::string::npos)
                << codes[k] << " page " << n << ":\n" << pages[at];
    // Both busy accounts run over more than one page; the idle one prints its header alone.
    EXPECT_GE(pagesOf[0], 2);
    EXPECT_GE(pagesOf[1], 2);
    EXPECT_EQ(pagesOf[2], 1) << "no ruled rows left by the accounts before";
    EXPECT_NE(pages[static_cast<std::size_t>(pagesOf[0] - 1)].find("ROW-120"), std::string::npos);
    EXPECT_NE(pages.front().find("LOAN"), std::string::npos) << "the counter account of the cash ledger";
    EXPECT_NE(pages.front().find("CASH"), std::string::npos);
    EXPECT_EQ(pages.back().find("ROW-"), std::string::npos) << pages.back();
    EXPECT_EQ(progress.back(), std::make_pair(3, 3));
    EXPECT_TRUE(cwd.names().empty());

    // The cash ledger's pages are drawn word for word where its own print draws them.
    const fs::path job = awaitNewPdf(before);
    const auto whole = std::get<PeriodRange>(wholeJournal(book.journal));
    const auto table = std::get<ReportTable>(ledger(book, book.accounts.at(0), whole, {.openingRowWheneverNotZero = true}));
    const PdfFiles beforeSingle = pdfs();
    printReport(ReportKind::Ledger, {table, book.info});
    const fs::path single = awaitNewPdf(beforeSingle);
    ASSERT_FALSE(single.empty());
    ASSERT_EQ(pageCount(single), pagesOf[0]);
    for (int n = 1; n <= pagesOf[0]; ++n) {
        const auto alone = pageWords(single, n);
        EXPECT_FALSE(alone.empty());
        const auto inJob = pageWords(job, n);
        ASSERT_EQ(inJob.size(), alone.size()) << "page " << n;
        for (std::size_t w = 0; w < alone.size(); ++w) {
            EXPECT_EQ(inJob[w].text, alone[w].text) << "page " << n;
            // The page count as a figure sits a few hundredths of a point off the engine's field.
            EXPECT_NEAR(inJob[w].x, alone[w].x, 0.05) << alone[w].text << " page " << n;
            EXPECT_NEAR(inJob[w].y, alone[w].y, 0.05) << alone[w].text << " page " << n;
        }
    }
    EXPECT_EQ(officesOfThisProcess(), 0);
}

}  // namespace
}  // namespace morivane
