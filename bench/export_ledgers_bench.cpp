// The runs over every account through the real engine, with the time of each
// step on the wall clock (_s) and in the engine's process (_cpu, steadier on
// a shared machine): the ledger workbook of 500 accounts with 200 posting
// rows each (target: at most 15 s, the engine's start included; saved as
// .xlsx, at most 1.3 times the engine's peak memory of .xls) and the
// print of all ledgers of 100 and 500 accounts (targets: 15 s and 60 s) on
// the PDF printer of the print tests, which leaves one PDF per print job in
// its own folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "export/ledger_batch.h"
#include "export/office_engine.h"

namespace morivane {
namespace {

using Clock = std::chrono::steady_clock;

// The processor time the engine's process has used so far, in seconds (user
// and system, its threads included): steadier than the wall clock on a
// machine that others share.
double engineSeconds(pid_t pid) {
    if (pid <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const auto end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The most memory the engine's process has held so far, in MB.
double enginePeakMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return 0;
}

// Seconds spent in each kind of engine call, on the wall clock and in the
// engine's process.
struct StepTimes {
    std::map<std::string, double> seconds;
    std::map<std::string, double> engineCpu;
    pid_t engine = 0;
    double enginePeakMb = 0;
    struct Scope {
        StepTimes& t;
        std::string step;
        Clock::time_point start = Clock::now();
        double cpu = engineSeconds(t.engine);
        ~Scope() {
            t.seconds[step] += std::chrono::duration<double>(Clock::now() - start).count();
            if (t.engine > 0) t.engineCpu[step] += engineSeconds(t.engine) - cpu;
        }
    };
    Scope time(std::string step) { return Scope{*this, std::move(step)}; }
};

class TimedSheet : public Sheet {
public:
    TimedSheet(Sheet& inner, StepTimes& t) : inner_(inner), t_(t) {}
    std::string name() const override { return inner_.name(); }
    void rename(const std::string& n) override { auto s = t_.time("rename"); inner_.rename(n); }
    void write(int r, int c, const CellBlock& b) override { auto s = t_.time("write"); inner_.write(r, c, b); }
    void align(const CellRange& r, HorizontalAlignment a) override { auto s = t_.time("format"); inner_.align(r, a); }
    void format(const CellRange& r, CellFormat f) override { auto s = t_.time("format"); inner_.format(r, f); }
    void merge(const CellRange& r) override { auto s = t_.time("format"); inner_.merge(r); }
    void drawBorders(const std::vector<CellRange>& r, BorderKind k) override {
        auto s = t_.time("borders");
        inner_.drawBorders(r, k);
    }
    void clearRowsFrom(int r) override { auto s = t_.time("clear"); inner_.clearRowsFrom(r); }
    void addSheetLink(int r, int c, const std::string& target, const std::string& text) override {
        auto s = t_.time("links");
        inner_.addSheetLink(r, c, target, text);
    }
    Sheet& inner() { return inner_; }

private:
    Sheet& inner_;
    StepTimes& t_;
};

class TimedWorkbook : public Workbook {
public:
    TimedWorkbook(std::unique_ptr<Workbook> inner, StepTimes& t) : inner_(std::move(inner)), t_(t) {}
    int sheetCount() const override { return inner_->sheetCount(); }
    Sheet& sheet(int n) override { return wrap(inner_->sheet(n)); }
    Sheet& copySheetAfter(int n, const std::string& name) override {
        auto s = t_.time("copy");
        return wrap(inner_->copySheetAfter(n, name));
    }
    void saveAs(const std::filesystem::path& target) override {
        auto s = t_.time("save");
        inner_->saveAs(target);
    }
    void keepOnly(Sheet& sheet) override { inner_->keepOnly(static_cast<TimedSheet&>(sheet).inner()); }
    void print(Sheet& sheet, const PrintSettings& settings) override {
        auto s = t_.time("print");
        inner_->print(static_cast<TimedSheet&>(sheet).inner(), settings);
    }
    void printAll(const PrintSettings& settings) override {
        auto s = t_.time("print");
        inner_->printAll(settings);
    }

private:
    Sheet& wrap(Sheet& s) {
        auto& w = wrappers_[&s];
        if (!w) w = std::make_unique<TimedSheet>(s, t_);
        return *w;
    }
    std::unique_ptr<Workbook> inner_;
    StepTimes& t_;
    std::map<Sheet*, std::unique_ptr<TimedSheet>> wrappers_;
};

class TimedEngine : public SpreadsheetEngine {
public:
    explicit TimedEngine(StepTimes& t) : t_(t) {
        auto s = t_.time("start");
        inner_ = std::make_unique<OfficeEngine>();
        t_.engine = inner_->processId();
    }
    ~TimedEngine() override {
        t_.engineCpu["total"] += engineSeconds(t_.engine);
        t_.enginePeakMb = std::max(t_.enginePeakMb, enginePeakMb(t_.engine));
        t_.engine = 0;
        auto s = t_.time("quit");
        inner_.reset();
    }
    std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& p) override {
        auto s = t_.time("open");
        return std::make_unique<TimedWorkbook>(inner_->openTemplate(p), t_);
    }

private:
    StepTimes& t_;
    std::unique_ptr<OfficeEngine> inner_;
};

// Accounts 1..n; entry e debits account e mod n and credits the next one, so
// every account gets about 2 * entries / n posting rows over a business year.
Book bookOf(int accounts, int rowsPerAccount) {
    Book book;
    book.info = {"森商事株式会社", "3月", "2024年度"};
    std::vector<Account> chart;
    for (int i = 0; i < accounts; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%04d", i + 1);
        chart.push_back({code, "科目" + std::to_string(i + 1), i % 2 ? "負債" : "資産", "", "", "100,000"});
    }
    book.accounts.assign(std::move(chart));
    const int entries = accounts * rowsPerAccount / 2;
    std::vector<JournalEntry> journal;
    journal.reserve(static_cast<std::size_t>(entries));
    for (int e = 0; e < entries; ++e) {
        const int month = e * 12 / entries;  // 0..11 from April
        char date[16];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", 2024 + (month + 3) / 12, (month + 3) % 12 + 1, e % 28 + 1);
        const Account& debit = book.accounts.at(static_cast<std::size_t>(e % accounts));
        const Account& credit = book.accounts.at(static_cast<std::size_t>((e + 1) % accounts));
        JournalEntry entry{date, debit.name, "1,234", credit.name, "1,234", "取引 第" + std::to_string(e) + "号", {}};
        entry.sortKey = buildSortKey(std::string(date, 4) + std::string(date + 5, 2) + std::string(date + 8, 2),
                                     debit.name, book.accounts);
        journal.push_back(std::move(entry));
    }
    book.journal.assign(std::move(journal));
    return book;
}

// The checks and every account's ledger come before the engine starts: their
// time is what passes before the first progress call, less the start and open.
BatchProgress untilStarted(StepTimes& t) {
    return [&t, begin = Clock::now()](int done, int) {
        if (done == 0)
            t.seconds["ledgers"] = std::chrono::duration<double>(Clock::now() - begin).count() - t.seconds["start"] -
                                   t.seconds["open"];
    };
}

void report(benchmark::State& state, const StepTimes& t) {
    for (const auto& [step, s] : t.seconds) state.counters[step + "_s"] = s;
    for (const auto& [step, s] : t.engineCpu) state.counters[step + "_cpu"] = s;
    state.counters["engine_peak_MB"] = t.enginePeakMb;
}

void BM_LedgerWorkbook(benchmark::State& state) {
    const Book book = bookOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Arg 2: the type saved, 0 for .xls, 1 for .xlsx.
    const auto target = std::filesystem::temp_directory_path() /
                        ("morivane-bench-" + std::to_string(::getpid()) + (state.range(2) ? ".xlsx" : ".xls"));
    StepTimes times;
    for (auto _ : state) {
        const auto refused = saveLedgerWorkbook(book, {}, target, untilStarted(times), [&] {
            return std::unique_ptr<SpreadsheetEngine>(std::make_unique<TimedEngine>(times));
        });
        if (refused) state.SkipWithError(refused->message.c_str());
    }
    report(state, times);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
    std::filesystem::remove(target);
}
BENCHMARK(BM_LedgerWorkbook)->Args({500, 200, 0})->Args({500, 200, 1})->Args({50, 200, 0})->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The private CUPS server of the print tests with its PDF printer, unless
// CUPS_SERVER already names a server; stopped again at the end.
struct PdfPrinter {
    std::filesystem::path dir;
    PdfPrinter() {
        if (std::getenv("CUPS_SERVER")) return;
        char name[] = "/tmp/morivane-bench-cups-XXXXXX";
        dir = ::mkdtemp(name);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
        if (std::system((script() + " start '" + (dir / "server").string() + "' >/dev/null 2>&1").c_str()) == 0)
            ::setenv("CUPS_SERVER", (dir / "server" / "cups.sock").c_str(), 1);
    }
    ~PdfPrinter() {
        if (dir.empty()) return;
        std::system((script() + " stop '" + (dir / "server").string() + "' >/dev/null 2>&1").c_str());
        ::unsetenv("CUPS_SERVER");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);  // with the PDFs of this run
    }
    static std::string script() {
        return "'" + (std::filesystem::path(__FILE__).parent_path().parent_path() / "scripts" / "cups-test-server").string() +
               "'";
    }
};

void BM_PrintAllLedgers(benchmark::State& state) {
    const Book book = bookOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const PdfPrinter printer;
    StepTimes times;
    for (auto _ : state) {
        try {
            printAllLedgers(book, untilStarted(times), [&] {
                return std::unique_ptr<SpreadsheetEngine>(std::make_unique<TimedEngine>(times));
            });
        } catch (const SpreadsheetError& e) {
            state.SkipWithError(e.what());
        }
    }
    report(state, times);
}
BENCHMARK(BM_PrintAllLedgers)->Args({100, 200})->Args({500, 200})->Args({20, 2})->Args({20, 200})->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace morivane

BENCHMARK_MAIN();
