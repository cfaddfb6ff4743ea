#include "ui/books/recovery_copy.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "ui/books/auto_load.h"
#include "ui/books/book_session.h"

namespace morivane {

namespace {

QString inFolder(const QString& folder, const char* name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

// The path first: a copy found without its path file opens as a book never saved.
void writeCopy(const QString& folder, const Book& book) {
    QSaveFile pathFile(inFolder(folder, kRecoveryPathName));
    if (!pathFile.open(QIODevice::WriteOnly)) return;
    pathFile.write(quotedPathLine(book.path));
    if (!pathFile.commit()) return;
    writeBookFile(book, inFolder(folder, kRecoveryBookName).toStdString());
}

void removeCopy(const QString& folder) {
    QFile::remove(inFolder(folder, kRecoveryBookName));
    QFile::remove(inFolder(folder, kRecoveryPathName));
}

}  // namespace

// One thread that does the latest job asked for: writing a copy or removing it.
class RecoveryCopy::Writer {
public:
    explicit Writer(QString folder) : folder_(std::move(folder)), thread_([this] { run(); }) {}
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
            if (job.book)
                writeCopy(folder_, *job.book);
            else
                removeCopy(folder_);
            job.book.reset();  // the rows are let go here, not on the window's thread
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    const QString folder_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    std::vector<Job> dropped_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

RecoveryCopy::RecoveryCopy(BookSession& session, QString folder, QObject* parent)
    : QObject(parent), session_(session), folder_(std::move(folder)), writer_(std::make_unique<Writer>(folder_)) {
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

bool RecoveryCopy::existsIn(const QString& folder) { return QFile::exists(inFolder(folder, kRecoveryBookName)); }

std::variant<Book, BookFileError> RecoveryCopy::readFrom(const QString& folder) {
    auto read = readBookFile(inFolder(folder, kRecoveryBookName).toStdString());
    if (Book* book = std::get_if<Book>(&read)) book->path = readQuotedPathFile(inFolder(folder, kRecoveryPathName));
    return read;
}

bool RecoveryCopy::setAsideIn(const QString& folder, const QDateTime& when) {
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    bool moved = true;
    for (const char* name : {kRecoveryBookName, kRecoveryPathName}) {
        const QString from = inFolder(folder, name);
        if (!QFile::exists(from)) continue;
        const QFileInfo info(from);
        QString to = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('.') +
                                           info.suffix());
        // Two in the same second: the later gets a number, nothing is replaced.
        for (int n = 2; QFile::exists(to); ++n)
            to = QDir(folder).filePath(info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('-') +
                                       QString::number(n) + QLatin1Char('.') + info.suffix());
        moved = QFile::rename(from, to) && moved;
    }
    return moved;
}

void RecoveryCopy::start() {
    started_ = true;
    bookChanged();
}

void RecoveryCopy::adopt() { owned_ = true; }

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

void RecoveryCopy::waitIdle() { writer_->waitIdle(); }

}  // namespace morivane
