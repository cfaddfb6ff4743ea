// Importing a 10,000-row bank statement into a book of 10,000 entries: the
// whole `morivane-report import-csv` with and without writing the book, and
// the statement's rows read and matched alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "import/statement_import.h"
#include "model/book_file.h"
#include "statement_sample.h"

using namespace morivane;
namespace fs = std::filesystem;

namespace {

// Shared by the statement file of the whole import and the in-memory text of BM_ReadAndMatchRows,
// so their times compare.
constexpr int kRows = 10000;

// Inputs for the command-line runs, in a folder named by process id so that parallel runs stay
// apart. The folder must stay the first member: the paths after it are initialized from it.
struct Files {
    fs::path folder = fs::temp_directory_path() / ("morivane-import-bench-" + std::to_string(getpid()));
    std::string book = (folder / "book.tmka").string();
    std::string pristine = (folder / "pristine.tmka").string();
    std::string statement = (folder / "statement.csv").string();
    std::string rules = (folder / "rules.tsv").string();
    Files() {
        fs::create_directories(folder);
        if (writeBookFile(bench::statementBook(), pristine)) std::abort();
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a benchmark reads them.
        std::ofstream(statement, std::ios::binary) << bench::statementBytes(kRows);
        std::ofstream(rules, std::ios::binary) << bench::statementRules();
    }
    ~Files() { fs::remove_all(folder); }
};

// Made on the first call, which importCsv does ahead of its timed loop, and removed at normal
// exit.
const Files& files() {
    static const Files f;
    return f;
}

void importCsv(benchmark::State& state, bool dryRun) {
    const Files& f = files();
    std::vector<std::string> args = {"morivane-report", "import-csv", f.book, f.statement, "--account", "普通預金",
                                     "--rules", f.rules};
    if (dryRun) args.push_back("--dry-run");
    for (auto _ : state) {
        state.PauseTiming();
        // An import without --dry-run writes the book, so each pass starts from the pristine copy;
        // otherwise the second pass would meet the first one's entries.
        fs::copy_file(f.pristine, f.book, fs::copy_options::overwrite_existing);
        std::istringstream in;
        std::ostringstream out, err;
        state.ResumeTiming();
        if (cli::runReportTool(args, {in, out, err}) != cli::kOk) state.SkipWithError(err.str().c_str());
    }
}

void BM_ImportCsv(benchmark::State& state) { importCsv(state, false); }
void BM_ImportCsvDryRun(benchmark::State& state) { importCsv(state, true); }

void BM_ReadAndMatchRows(benchmark::State& state) {
    const Book book = bench::statementBook();
    // Decoding and rule parsing are done once, untimed; the loop repeats only the work from
    // statementSource on. Nothing here changes the book, so no pass needs a reset.
    const std::string utf8 = decodeText(bench::statementBytes(kRows)).utf8;
    const auto rules = std::get<std::vector<ImportRule>>(parseRules(bench::statementRules()));
    for (auto _ : state) {
        auto source = statementSource(utf8, std::nullopt);
        benchmark::DoNotOptimize(
            readStatementRows(std::get<ImportSource>(source), *book.accounts.findByName("普通預金"), rules, book.journal));
    }
}

}  // namespace

BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvDryRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndMatchRows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
