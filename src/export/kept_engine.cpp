/*
 * Runs one office engine from a worker thread and lends it to outputs. Callers set flags under the
 * mutex and signal the condition variable; run() reacts by starting an engine, or by ending one
 * that has sat idle past idleUntil_. Each output holds a Lease, made after acquire() succeeds,
 * whose destructor calls release() and so restarts the idle time. The keeper must outlive its
 * factories and leases, since they refer back to it without owning it.
 */
#include "export/kept_engine.h"

namespace morivane {

using Clock = std::chrono::steady_clock;

class EngineKeeper::Lease : public SpreadsheetEngine {
public:
    Lease(EngineKeeper& keeper, OfficeEngine& engine) : keeper_(keeper), engine_(engine) {}
    ~Lease() override { keeper_.release(); }
    std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& templatePath) override {
        return engine_.openTemplate(templatePath);
    }

private:
    EngineKeeper& keeper_;
    OfficeEngine& engine_;
};

EngineKeeper::EngineKeeper(std::chrono::milliseconds keepFor, OfficeEngineOptions options)
    : keepFor_(keepFor), options_(std::move(options)), worker_([this] { run(); }) {}

EngineKeeper::~EngineKeeper() {
    {
        // Set under the mutex so that the worker cannot miss it between testing the flag and
        // starting to wait.
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void EngineKeeper::warmUp() {
    std::lock_guard lock(mutex_);
    if (engine_ || starting_) {
        if (engine_ && !leased_) idleUntil_ = Clock::now() + keepFor_;
        return;
    }
    wanted_ = true;
    changed_.notify_all();
}

EngineFactory EngineKeeper::factory() {
    return [this]() -> std::unique_ptr<SpreadsheetEngine> { return std::make_unique<Lease>(*this, acquire()); };
}

pid_t EngineKeeper::processId() const {
    std::lock_guard lock(mutex_);
    return engine_ ? engine_->processId() : 0;
}

OfficeEngine& EngineKeeper::acquire() {
    std::unique_lock lock(mutex_);
    // One that died while it waited is not handed out: the output gets a
    // fresh one instead of failing.
    if (engine_ && !engine_->usable()) {
        auto dead = std::move(engine_);
        lock.unlock();
        dead.reset();
        lock.lock();
    }
    if (!engine_) {
        // A start under way is waited for; a warm-up that failed is tried again.
        if (!starting_) {
            wanted_ = true;
            changed_.notify_all();
        }
        // Both flags must be clear: wanted_ covers the time until the worker takes up the request,
        // starting_ the start itself.
        changed_.wait(lock, [this] { return !wanted_ && !starting_; });
        if (!engine_) throw SpreadsheetError(startError_);
    }
    leased_ = true;
    return *engine_;
}

void EngineKeeper::release() {
    // Declared outside the locked block so that a dead engine is destroyed only after the mutex is
    // free.
    std::unique_ptr<OfficeEngine> dead;
    {
        std::lock_guard lock(mutex_);
        leased_ = false;
        if (engine_ && !engine_->usable()) {
            dead = std::move(engine_);
        } else {
            idleUntil_ = Clock::now() + keepFor_;
        }
    }
    changed_.notify_all();
}

void EngineKeeper::run() {
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        if (wanted_ && !engine_) {
            starting_ = true;
            wanted_ = false;
            // The start runs without the lock, so processId() and warmUp() can answer meanwhile;
            // starting_ keeps them and acquire() from asking for a second engine.
            lock.unlock();
            std::unique_ptr<OfficeEngine> started;
            std::string error;
            try {
                started = std::make_unique<OfficeEngine>(options_);
            } catch (const SpreadsheetError& e) {
                error = e.what();
            }
            lock.lock();
            engine_ = std::move(started);
            startError_ = error;
            starting_ = false;
            idleUntil_ = Clock::now() + keepFor_;
            changed_.notify_all();
            continue;
        }
        wanted_ = false;
        // Only an idle engine has a deadline; a leased one is left alone however long its output
        // runs. With the default of three minutes, an engine released at minute 10 is due to end
        // at minute 13, unless a warm-up or another output comes first.
        if (engine_ && !leased_) {
            if (Clock::now() >= idleUntil_) {
                auto ending = std::move(engine_);
                lock.unlock();
                ending.reset();
                lock.lock();
                continue;
            }
            // Whatever ends the wait, the loop tests everything afresh, so a deadline moved in the
            // meantime is honoured.
            changed_.wait_until(lock, idleUntil_);
        } else {
            changed_.wait(lock);
        }
    }
    auto ending = std::move(engine_);
    lock.unlock();
    ending.reset();
}

}  // namespace morivane
