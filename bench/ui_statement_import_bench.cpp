// The import dialog over a 10,000-row bank statement and a book of 10,000
// entries: from the file opened to the preview filled, and the import of
// every row as one step of undo.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "statement_sample.h"
#include "ui/books/book_session.h"
#include "ui/books/statement_import_dialog.h"
#include "window_bench_main.h"

using namespace morivane;

namespace {

constexpr int kRows = 10000;

struct Folder {
    QTemporaryDir dir;
    QString statement = dir.filePath(QStringLiteral("statement.csv"));
    Folder() {
        const auto write = [](const QString& path, const std::string& bytes) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) std::abort();
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        };
        write(statement, bench::statementBytes(kRows));
        write(dir.filePath(QString::fromLatin1(kRulesFileName.data())), bench::statementRules());
    }
};

// The statement's account, as the user chooses it before the rows are read.
void chooseAccount(StatementImportDialog* dialog) {
    dialog->accountBox->setCurrentIndex(dialog->accountBox->findText(QString::fromUtf8("普通預金")));
}

void BM_DialogPreview(benchmark::State& state) {
    Folder folder;
    BookSession session;
    session.replaceBook(bench::statementBook());
    for (auto _ : state) {
        auto* dialog = new StatementImportDialog(session, folder.dir.path());
        chooseAccount(dialog);
        if (!dialog->openStatement(folder.statement)) state.SkipWithError("not opened");
        state.PauseTiming();
        delete dialog;
        state.ResumeTiming();
    }
}

void BM_DialogImport(benchmark::State& state) {
    Folder folder;
    BookSession session;
    // The import ends with its success message.
    bench::SilentMessenger* messages = bench::runningMessenger();
    if (messages) messages->expect(QStringLiteral("%1 件の仕訳を取り込みました。").arg(kRows));
    const int shownBefore = messages ? messages->expectedShown() : 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.replaceBook(bench::statementBook());
        auto* dialog = new StatementImportDialog(session, folder.dir.path());
        chooseAccount(dialog);
        dialog->openStatement(folder.statement);
        state.ResumeTiming();
        if (!dialog->importRows()) state.SkipWithError("not imported");
        state.PauseTiming();
        delete dialog;
        state.ResumeTiming();
    }
    if (messages && messages->expectedShown() - shownBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("an import without its success message");
}

}  // namespace

BENCHMARK(BM_DialogPreview)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DialogImport)->Unit(benchmark::kMillisecond)->Iterations(3);

