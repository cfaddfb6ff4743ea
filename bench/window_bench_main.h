// The main of the window benchmarks: an offscreen application with the
// program's fonts, and a messenger that reports any message box it was not
// told to expect instead of waiting for an answer.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "ui/widgets/messenger.h"
#include "ui/widgets/window_font.h"

namespace morivane::bench {

class SilentMessenger : public Messenger {
public:
    // Messages that a benchmark's step shows each time it runs: counted, not reported.
    void expect(const QString& text) { expected_.push_back(text); }
    int expectedShown() const { return expectedShown_; }

    void tell(QWidget*, const QString& text, MessageIcon) override {
        if (std::find(expected_.begin(), expected_.end(), text) != expected_.end()) {
            ++expectedShown_;
            return;
        }
        std::fprintf(stderr, "unexpected message: %s\n", text.toUtf8().constData());
    }
    bool ask(QWidget*, const QString&, MessageIcon, bool) override { return false; }
    Answer askOrCancel(QWidget*, const QString&, MessageIcon, Answer) override { return Answer::Cancel; }

private:
    std::vector<QString> expected_;
    int expectedShown_ = 0;
};

// The messenger of the running benchmarks.
inline SilentMessenger*& runningMessenger() {
    static SilentMessenger* m = nullptr;
    return m;
}

inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    SilentMessenger quiet;
    setMessenger(&quiet);
    runningMessenger() = &quiet;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setMessenger(nullptr);
    runningMessenger() = nullptr;
    return 0;
}

}  // namespace morivane::bench

int main(int argc, char** argv) { return morivane::bench::runWindowBenchmarks(argc, argv); }
