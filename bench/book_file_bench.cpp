// Loading, saving and dumping a generated book of 500 accounts and 10,000 or
// 100,000 entries, and the peak memory of a load in a process of its own.
//   book_file_bench [benchmark flags]
// Files go to $MORIVANE_BENCH_DIR (default: the system's temporary folder).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"
#include "model/date.h"

using namespace morivane;
namespace fs = std::filesystem;

namespace {

constexpr int kAccounts = 500;

Book generateBook(int entries) {
    static const char* const kClasses[][3] = {
        {"資産", "流動資産", "当座資産"}, {"負債", "流動負債", ""}, {"資本", "資本金", ""},
        {"収益", "営業収益", ""},         {"費用", "販売費及び一般管理費", ""},
    };
    static const char* const kWords[] = {"事務用品", "交通費", "売上", "仕入", "家賃", "水道光熱費", "通信費"};
    Book b;
    b.info = {"株式会社サンプル商事", "3月期末", "平成16年度"};
    std::vector<Account> accounts;
    for (int i = 0; i < kAccounts; ++i) {
        const auto& c = kClasses[i % 5];
        accounts.push_back({std::to_string(1000 + i * 17 % 9000), "勘定科目" + std::to_string(i), c[0], c[1], c[2],
                            i % 5 < 3 ? "1,234,567" : "0"});
    }
    b.accounts.assign(accounts);

    std::vector<JournalEntry> journal;
    journal.reserve(static_cast<std::size_t>(entries));
    unsigned seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    for (int j = 0; j < entries; ++j) {
        const int day = static_cast<int>(next() % 365);
        const int month = day / 31 + 1, dom = day % 28 + 1;
        const Date date{2004, month, dom};
        const std::string debit = accounts[next() % kAccounts].name;
        const std::string credit = accounts[next() % kAccounts].name;
        const std::string amount = std::to_string(next() % 1000) + "," + std::to_string(100 + next() % 900);
        JournalEntry e{date.slashed(), debit, amount, credit, amount,
                       std::string(kWords[next() % 7]) + " 第" + std::to_string(j) + "号",
                       buildSortKey(date.compact(), debit, b.accounts)};
        journal.push_back(std::move(e));
    }
    b.journal.assign(std::move(journal));
    return b;
}

fs::path benchFolder() {
    static const fs::path folder = [] {
        const char* env = std::getenv("MORIVANE_BENCH_DIR");
        fs::path base = env ? fs::path(env) : fs::temp_directory_path();
        fs::path p = base / ("morivane-bench-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// One generated book file per size, made once.
std::string fileOf(int entries) {
    const std::string path = (benchFolder() / ("book-" + std::to_string(entries) + ".tmka")).string();
    if (!fs::exists(path) && writeBookFile(generateBook(entries), path)) std::abort();
    return path;
}

// The book as opened from its file, as the program holds it when the user
// saves: rows lie in memory in journal order. (The generated book's rows lie
// in the random order they were made in, which no real book has.)
const Book& bookOf(int entries) {
    static std::map<int, Book> books;
    auto it = books.find(entries);
    if (it == books.end()) it = books.emplace(entries, std::get<Book>(readBookFile(fileOf(entries)))).first;
    return it->second;
}

void BM_Load(benchmark::State& state) {
    const std::string path = fileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto read = readBookFile(path);
        if (!std::holds_alternative<Book>(read)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

// The whole save: encoding, writing, flushing to disk and the rename.
void BM_Save(benchmark::State& state) {
    const Book& book = bookOf(static_cast<int>(state.range(0)));
    const std::string path = (benchFolder() / "saved.tmka").string();
    for (auto _ : state)
        if (writeBookFile(book, path)) state.SkipWithError("save failed");
}

// Encoding alone, without the disk.
void BM_Encode(benchmark::State& state) {
    const Book& book = bookOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bookFileBytes(book));
}

void BM_Dump(benchmark::State& state) {
    const std::vector<std::string> args{"morivane-report", "dump", fileOf(static_cast<int>(state.range(0)))};
    std::ofstream devNull("/dev/null");
    std::istringstream in;
    std::ostringstream err;
    for (auto _ : state)
        if (cli::runReportTool(args, {in, devNull, err}) != cli::kOk) state.SkipWithError("dump failed");
}

long statusKilobytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

// Child mode: load the file once and print the process's peak and its size before the load.
int measureLoad(const char* path) {
    const long before = statusKilobytes("VmRSS:");
    auto read = readBookFile(path);
    if (!std::holds_alternative<Book>(read)) return 1;
    std::printf("%ld %ld\n", before, statusKilobytes("VmHWM:"));
    return 0;
}

// The peak memory of a load, measured in a fresh process so that nothing the
// benchmark allocated before hides or inflates it.
void BM_LoadPeakMemory(benchmark::State& state) {
    const std::string path = fileOf(static_cast<int>(state.range(0)));
    long before = 0, peak = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) std::abort();
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            execl("/proc/self/exe", "book_file_bench", "--measure-load", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char buf[128] = {};
        const ssize_t n = read(pipeFds[0], buf, sizeof buf - 1);
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(buf, "%ld %ld", &before, &peak) != 2)
            state.SkipWithError("measuring process failed");
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    state.counters["growth_MB"] = static_cast<double>(peak - before) / 1024;
}

}  // namespace

BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPeakMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure-load") == 0) return measureLoad(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(benchFolder());
    return 0;
}
