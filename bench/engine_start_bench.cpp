// How long an output waits for the engine before it can fill its template:
// the first output of a session (the engine starts, about 1.5 s) against a
// second one while the windows' engine is kept (target: at most 0.3 s), and
// one after a warm-up (the report window opened a moment before).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "export/kept_engine.h"
#include "export/report_export.h"
#include "export/template_location.h"

namespace morivane {
namespace {

const std::filesystem::path kTemplate = findTemplate("plfile.xls");

// The engine's start and the template's opening, as an output begins.
double outputStart(const EngineFactory& factory) {
    const auto started = std::chrono::steady_clock::now();
    const auto engine = factory();
    const auto book = engine->openTemplate(kTemplate);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return took.count();
}

void BM_FirstOutputStart(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(outputStart(officeEngineFactory()));
}
BENCHMARK(BM_FirstOutputStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SecondOutputStart(benchmark::State& state) {
    EngineKeeper keeper;
    outputStart(keeper.factory());  // the session's first output
    for (auto _ : state) state.SetIterationTime(outputStart(keeper.factory()));
}
BENCHMARK(BM_SecondOutputStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OutputStartAfterWarmUp(benchmark::State& state) {
    for (auto _ : state) {
        EngineKeeper keeper;
        keeper.warmUp();
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the user looks at the report
        state.SetIterationTime(outputStart(keeper.factory()));
    }
}
BENCHMARK(BM_OutputStartAfterWarmUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morivane

BENCHMARK_MAIN();
