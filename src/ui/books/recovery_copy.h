// The recovery copy: while the book has unsaved changes, a complete book file
// of it and the path it belongs to are kept in the working folder, so a crash
// or a power cut loses at most the last second of work. The copy is taken on
// the user-interface thread (a copy of shared rows) and encoded and written on
// a thread of its own, as this run's own files (model/recovery_files.h).
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "model/book_file.h"
#include "model/recovery_files.h"

namespace morivane {

class BookSession;

class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    // Changes are kept from start() on; until then nothing in the folder is touched.
    RecoveryCopy(BookSession& session, QString folder, QObject* parent = nullptr);
    ~RecoveryCopy() override;

    // The copies earlier runs left in the folder whose owners no longer run.
    static std::vector<RecoveryCopyFiles> orphansIn(const QString& folder);
    // That copy, with the path it belongs to.
    static std::variant<Book, BookFileError> readFrom(const RecoveryCopyFiles& copy);
    // Renames the copy aside with the time in its names; false when it stays.
    static bool setAside(const RecoveryCopyFiles& copy, const QDateTime& when);

    void start();
    // The orphan was restored into this window: from now on it is this run's
    // copy. False when another run took it first.
    bool adopt(const RecoveryCopyFiles& orphan);
    // Writes the book as it is now, if it has unsaved changes, and waits.
    void keepNow();
    // Removes the copy and keeps none until the program ends (unsaved changes
    // given up on purpose).
    void discard();
    // Waits until every write or removal asked for is done.
    void waitIdle();
    // This run's files (names empty until the first copy).
    RecoveryCopyFiles files() const;

    // Time from a change to the copy being taken.
    static constexpr int kDelayMs = 1000;

signals:
    // The copy could not be written, and why; told again only when the reason changes.
    void failed(const QString& reason);
    // A copy was written (or no longer needed) after a failure.
    void recovered();

private:
    void bookChanged();
    void takeCopy();
    void heard(const QString& failure);

    class Writer;
    BookSession& session_;
    QString folder_;
    QTimer timer_;
    std::unique_ptr<Writer> writer_;
    bool started_ = false;
    bool discarded_ = false;
    // Only a copy this run wrote or restored is removed by it.
    bool owned_ = false;
    QString failure_;  // empty while copies are written
};

}  // namespace morivane
