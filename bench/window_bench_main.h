// The main of the window benchmarks: an offscreen application with the
// program's fonts, and a messenger that reports any message box instead of
// waiting for an answer.
#pragma once

#include <cstdio>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "ui/widgets/messenger.h"
#include "ui/widgets/window_font.h"

namespace morivane::bench {

class SilentMessenger : public Messenger {
public:
    void tell(QWidget*, const QString& text, MessageIcon) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.toUtf8().constData());
    }
    bool ask(QWidget*, const QString&, MessageIcon, bool) override { return false; }
    Answer askOrCancel(QWidget*, const QString&, MessageIcon, Answer) override { return Answer::Cancel; }
};

inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    SilentMessenger quiet;
    setMessenger(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setMessenger(nullptr);
    return 0;
}

}  // namespace morivane::bench

int main(int argc, char** argv) { return morivane::bench::runWindowBenchmarks(argc, argv); }
