#include "ui/books/recovery_copy.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QPointer>

#include "ui/books/book_session.h"

namespace morivane {

// One thread that does the latest job asked for: writing a copy or removing
// it. The files are this run's, touched on this thread only.
class RecoveryCopy::Writer {
public:
    // `told` hears each job's outcome on the window's thread: a failure's
    // reason, or empty when the job was done.
    Writer(QString folder, QObject* context, std::function<void(const QString&)> told)
        : files_(folder.toStdString()), context_(context), told_(std::move(told)), thread_([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // nullopt removes the copy. A job not begun yet is replaced.
    void post(std::optional<Book> book) {
        {
            std::lock_guard lock(mutex_);
            // A copy replaced before it was written is let go on the writer's thread too.
            if (pending_) dropped_.push_back(std::move(*pending_));
            pending_ = Job{std::move(book)};
        }
        wake_.notify_one();
    }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
    }
    // Done between jobs, under the lock the thread does them under.
    bool adopt(const RecoveryCopyFiles& orphan) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
        return files_.adopt(orphan);
    }
    RecoveryCopyFiles files() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
        return files_.files();
    }

private:
    struct Job {
        std::optional<Book> book;
    };
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (!pending_) return;
            Job job = std::move(*pending_);
            pending_.reset();
            std::vector<Job> dropped = std::move(dropped_);
            dropped_.clear();
            busy_ = true;
            lock.unlock();
            dropped.clear();
            QString failure;
            if (job.book) {
                if (auto why = files_.write(*job.book)) failure = QString::fromStdString(*why);
            } else {
                files_.remove();
            }
            job.book.reset();  // the rows are let go here, not on the window's thread
            QMetaObject::invokeMethod(context_, [told = told_, failure] { told(failure); }, Qt::QueuedConnection);
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    RecoveryFiles files_;
    QObject* const context_;
    const std::function<void(const QString&)> told_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    std::vector<Job> dropped_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

RecoveryCopy::RecoveryCopy(BookSession& session, QString folder, QObject* parent)
    : QObject(parent),
      session_(session),
      folder_(std::move(folder)),
      writer_(std::make_unique<Writer>(folder_, this, [this](const QString& failure) { heard(failure); })) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryCopy::takeCopy);
    connect(&session_, &BookSession::changed, this, &RecoveryCopy::bookChanged);
    connect(&session_, &BookSession::unsavedChanged, this, &RecoveryCopy::bookChanged);
    // An end the main window did not see (the desktop session ending) keeps the work.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RecoveryCopy::keepNow);
}

RecoveryCopy::~RecoveryCopy() = default;

std::vector<RecoveryCopyFiles> RecoveryCopy::orphansIn(const QString& folder) {
    return orphanedRecoveryCopies(folder.toStdString());
}

std::variant<Book, BookFileError> RecoveryCopy::readFrom(const RecoveryCopyFiles& copy) {
    return readRecoveryCopy(copy);
}

bool RecoveryCopy::setAside(const RecoveryCopyFiles& copy, const QDateTime& when) {
    return setRecoveryCopyAside(copy, when.toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString());
}

void RecoveryCopy::start() {
    started_ = true;
    bookChanged();
}

bool RecoveryCopy::adopt(const RecoveryCopyFiles& orphan) {
    if (!writer_->adopt(orphan)) return false;
    owned_ = true;
    return true;
}

void RecoveryCopy::bookChanged() {
    if (!started_ || discarded_) return;
    if (session_.hasUnsavedChanges()) {
        // Not restarted by later changes: a steady stream of them is still
        // copied every second.
        if (!timer_.isActive()) timer_.start();
        return;
    }
    timer_.stop();
    if (owned_) writer_->post(std::nullopt);
    owned_ = false;
}

void RecoveryCopy::takeCopy() {
    if (!started_ || discarded_ || !session_.hasUnsavedChanges()) return;
    // Rows are shared, not copied: this is a copy of pointers.
    writer_->post(session_.book());
    owned_ = true;
}

void RecoveryCopy::keepNow() {
    if (started_ && !discarded_ && session_.hasUnsavedChanges()) {
        timer_.stop();
        writer_->post(session_.book());
        owned_ = true;
    }
    writer_->waitIdle();
}

void RecoveryCopy::discard() {
    timer_.stop();
    if (owned_) writer_->post(std::nullopt);
    owned_ = false;
    discarded_ = true;
    writer_->waitIdle();
}

void RecoveryCopy::waitIdle() {
    writer_->waitIdle();
    // What the jobs said reaches this thread's queue; heard before this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

RecoveryCopyFiles RecoveryCopy::files() const { return writer_->files(); }

void RecoveryCopy::heard(const QString& failure) {
    if (failure == failure_) return;
    failure_ = failure;
    if (failure.isEmpty()) emit recovered();
    else emit failed(failure);
}

}  // namespace morivane
