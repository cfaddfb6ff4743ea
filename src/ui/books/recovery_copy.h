// The recovery copy: while the book has unsaved changes, a complete book file
// of it and the path it belongs to are kept in the working folder, so a crash
// or a power cut loses at most the last second of work. The copy is taken on
// the user-interface thread (a copy of shared rows) and encoded and written on
// a thread of its own.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "model/book_file.h"

namespace morivane {

class BookSession;

inline constexpr const char* kRecoveryBookName = "fukugen.tmka";
inline constexpr const char* kRecoveryPathName = "fukugen.dat";

class RecoveryCopy : public QObject {
    Q_OBJECT
public:
    // Changes are kept from start() on; until then nothing in the folder is touched.
    RecoveryCopy(BookSession& session, QString folder, QObject* parent = nullptr);
    ~RecoveryCopy() override;

    // A copy an earlier run left in the folder.
    static bool existsIn(const QString& folder);
    // That copy, with the path it belongs to.
    static std::variant<Book, BookFileError> readFrom(const QString& folder);
    // Renames the copy aside with the time in its names; false when it stays.
    static bool setAsideIn(const QString& folder, const QDateTime& when);

    void start();
    // The copy now in the folder holds the book as it is (it was restored).
    void adopt();
    // Writes the book as it is now, if it has unsaved changes, and waits.
    void keepNow();
    // Removes the copy and keeps none until the program ends (unsaved changes
    // given up on purpose).
    void discard();
    // Waits until every write or removal asked for is done.
    void waitIdle();

    // Time from a change to the copy being taken.
    static constexpr int kDelayMs = 1000;

private:
    void bookChanged();
    void takeCopy();

    class Writer;
    BookSession& session_;
    QString folder_;
    QTimer timer_;
    std::unique_ptr<Writer> writer_;
    bool started_ = false;
    bool discarded_ = false;
    // Only a copy this run wrote or restored is removed by it.
    bool owned_ = false;
};

}  // namespace morivane
