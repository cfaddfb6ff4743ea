// The consumption tax on a generated book of 500 accounts and 100,000 entries
// of 2026, every one with a tax block (sales, purchases at each percent, pairs
// of a net line and its tax line, exempt and outside items): loading it beside
// the same book without blocks, saving it, the 消費税集計表 in memory, the book
// check, a new entry's split, and the whole `tax` process beside `bs`.
//   tax_bench [benchmark flags]
// Aims: loading within the plain book's time and a little; `tax` and `bs` as
// whole processes 50 ms each; the split of an entry 5 ms.
// Files go to $MORIVANE_BENCH_DIR (default: the system's temporary folder);
// the processes run $MORIVANE_REPORT (default: the morivane-report of this build).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/book_file.h"
#include "model/tax_pairs.h"
#include "reports/book_check.h"
#include "reports/consumption_tax.h"

extern char** environ;

using namespace morivane;
namespace fs = std::filesystem;

namespace {

constexpr int kAccounts = 500;
constexpr int kEntries = 100000;

TaxSettings settings() {
    TaxSettings s;
    s.status = TaxpayerStatus::Taxable;
    s.accounting = TaxAccounting::Exclusive;
    s.periodStart = {2026, 1, 1};
    s.periodEnd = {2026, 12, 31};
    s.baseSales = "30000000";
    s.registrationOnly = true;
    s.receivedTaxAccount = "仮受消費税";
    s.paidTaxAccount = "仮払消費税";
    s.payableTaxAccount = "未払消費税";
    s.taxesAccount = "租税公課";
    return s;
}

Book generate(bool withTax) {
    static const char* const kClasses[][3] = {
        {"資産", "流動資産", ""}, {"負債", "流動負債", ""},          {"資本", "資本金", ""},
        {"収益", "売上高", ""},   {"費用", "販売費および一般管理費", ""},
    };
    Book b;
    b.info = {"株式会社サンプル商事", "12月期末", "2026年度"};
    std::vector<Account> accounts;
    for (int i = 0; i < kAccounts; ++i) {
        const auto& c = kClasses[i % 5];
        std::string name = i == 0 ? "仮払消費税" : i == 1 ? "仮受消費税" : "勘定科目" + std::to_string(i);
        accounts.push_back({std::to_string(1000 + i), name, c[0], c[1], c[2], i % 5 < 3 ? "1,234,567" : "0"});
        if (withTax) accounts.back().taxDefault = TaxDefault{.kind = i % 5 == 3 ? TaxKind::Sale : TaxKind::OutOfScope,
                                                             .rate = i % 5 == 3 ? 10 : 0};
    }
    b.accounts.assign(accounts);
    if (withTax) b.taxSettings = settings();

    // P at the percent of a purchase without a qualified invoice on its date where it says "%".
    static const char* const kKinds[] = {"CS10     G", "CS08     G", "DP10100  G", "DP08100  G", "DP10%  G",
                                         "DP08%  G",   "DO00     G", "CX00     G", "DN00     G", "DR10     G"};
    const auto linkText = [](int n) {
        static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string l(4, '0');
        for (int i = 3; i >= 0; --i, n /= 36) l[static_cast<std::size_t>(i)] = kDigits[n % 36];
        return l;
    };
    std::vector<JournalEntry> journal;
    journal.reserve(kEntries);
    unsigned seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    int link = 1;
    while (journal.size() < static_cast<std::size_t>(kEntries)) {
        const Date date{2026, static_cast<int>(next() % 12) + 1, static_cast<int>(next() % 28) + 1};
        const std::string debit = accounts[next() % kAccounts].name;
        const std::string credit = accounts[next() % kAccounts].name;
        const std::string amount = std::to_string(1 + next() % 999) + "," + std::to_string(100 + next() % 900);
        JournalEntry e{date.slashed(), debit, amount, credit, amount, "摘要",
                       buildSortKey(date.compact(), debit, b.accounts)};
        const unsigned pick = next() % 12;
        if (withTax && pick < 10) {
            std::string fields = std::string("TX1") + kKinds[pick];
            if (const auto at = fields.find('%'); at != std::string::npos)
                fields.replace(at, 1, date < Date{2026, 10, 1} ? "080" : "070");
            e.tax = taxCategoryFromFields(fields);
        } else if (withTax) {
            // A net sale and its tax line.
            const std::string l = linkText(link++);
            e.tax = TaxCategory{.side = TaxSide::Credit, .kind = TaxKind::Sale, .rate = 10, .basis = TaxBasis::Net,
                                .taxAmount = 1000, .link = l};
            JournalEntry line = e;
            line.creditAccount = "仮受消費税";
            line.debitAmount = line.creditAmount = "1,000";
            line.tax = TaxCategory{.side = TaxSide::Credit, .kind = TaxKind::TaxLine, .rate = 10, .link = l};
            journal.push_back(std::move(line));
        }
        journal.push_back(std::move(e));
    }
    journal.resize(kEntries);
    b.journal.assign(std::move(journal));
    return b;
}

fs::path benchFolder() {
    static const fs::path folder = [] {
        const char* env = std::getenv("MORIVANE_BENCH_DIR");
        fs::path p = (env ? fs::path(env) : fs::temp_directory_path()) / ("morivane-tax-bench-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

std::string fileOf(bool withTax) {
    const std::string path = (benchFolder() / (withTax ? "tax.tmka" : "plain.tmka")).string();
    if (!fs::exists(path) && writeBookFile(generate(withTax), path)) std::abort();
    return path;
}

// As the program holds a book opened from its file.
const Book& taxBook() {
    static const Book b = std::get<Book>(readBookFile(fileOf(true)));
    return b;
}

void BM_Load(benchmark::State& state) {
    const std::string path = fileOf(state.range(0) == 1);
    for (auto _ : state) {
        auto read = readBookFile(path);
        if (!std::holds_alternative<Book>(read)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
}

void BM_Encode(benchmark::State& state) {
    const Book& book = taxBook();
    for (auto _ : state) benchmark::DoNotOptimize(bookFileBytes(book));
}

void BM_TaxReport(benchmark::State& state) {
    const Book& book = taxBook();
    const TaxSettings& s = *book.taxSettings;
    for (auto _ : state) {
        const auto r = consumptionTaxReport(book, s, s.periodStart, s.periodEnd, TaxMethod::General);
        if (!std::holds_alternative<ConsumptionTaxReport>(r)) state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(r);
    }
}

void BM_BookCheck(benchmark::State& state) {
    const Book& book = taxBook();
    for (auto _ : state) benchmark::DoNotOptimize(checkBook(book, CheckOrder::Stored));
}

// What 追加 of a 税込 sale computes before the two entries go in.
void BM_SplitEntry(benchmark::State& state) {
    const Book& book = taxBook();
    JournalEntry typed{"2026/06/30", "勘定科目2", "11,000", "勘定科目3", "11,000", "売上",
                       buildSortKey("20260630", "勘定科目2", book.accounts)};
    typed.tax = taxCategoryFromFields("TX1CS10     G");
    for (auto _ : state) {
        auto split = splitTaxInclusive(typed, book);
        if (!split || !std::holds_alternative<TaxPair>(*split)) state.SkipWithError("no split");
        benchmark::DoNotOptimize(split);
    }
}

std::string reportTool() {
    if (const char* env = std::getenv("MORIVANE_REPORT")) return env;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" / "app" / "morivane-report")
        .string();
}

// One whole process of the command line, its output to /dev/null.
void runProcess(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), reportTool());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the process failed");
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_TaxProcess(benchmark::State& state) { runProcess(state, {"tax", fileOf(true)}); }
void BM_BsProcess(benchmark::State& state) { runProcess(state, {"bs", fileOf(true)}); }

}  // namespace

// Arg 0: the book without tax blocks; 1: with them.
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(benchFolder());
    return 0;
}
