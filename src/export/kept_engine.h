// The windows' engine: started ahead in the background (when a report's
// settings or its window open) and kept a short while after an output, so
// that the next output in the session need not wait for a start. One output
// at a time uses it. It is stopped when the keeper goes (at quit); the engine
// dies with the program as every engine does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "export/office_engine.h"
#include "export/report_export.h"

namespace morivane {

class EngineKeeper {
public:
    explicit EngineKeeper(std::chrono::milliseconds keepFor = std::chrono::minutes(3),
                          OfficeEngineOptions options = {});
    ~EngineKeeper();
    EngineKeeper(const EngineKeeper&) = delete;
    EngineKeeper& operator=(const EngineKeeper&) = delete;

    // Starts an engine in the background unless one runs or is starting; an
    // idle one is kept from now on. A failed start is tried again by the output.
    void warmUp();
    // Outputs through the kept engine: each waits for the start under way (or
    // starts one) and hands the engine back when it is released; an engine
    // that died or hung is not kept, and one found dead is replaced first.
    EngineFactory factory();

    // The running engine's process, 0 when none.
    pid_t processId() const;

private:
    class Lease;
    OfficeEngine& acquire();
    void release();
    void run();

    const std::chrono::milliseconds keepFor_;
    const OfficeEngineOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<OfficeEngine> engine_;
    bool wanted_ = false;    // a start asked for
    bool starting_ = false;
    bool leased_ = false;
    bool quitting_ = false;
    std::string startError_;
    std::chrono::steady_clock::time_point idleUntil_{};
    // Starts and stops happen on this thread, which lives as long as the
    // keeper: an engine ends with the thread that started it.
    std::thread worker_;
};

}  // namespace morivane
