// A main window over a small book, shown and active, in a folder of its own
// (the auto-load file lives in the current folder), with scripted messages.
#pragma once

#include <memory>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "scripted_messenger.h"
#include "ui/books/book_session.h"
#include "ui/journal/main_window.h"

namespace morivane::test {

Account account(const char* code, const char* name, const char* category, const char* opening = "0");
JournalEntry journalEntry(const char* date, const char* debit, const char* credit, const char* amount,
                          const char* description, const AccountList& accounts);
// 現金 1010 (資産, 10,000), 普通預金 1020, 買掛金 2010 (負債, 5,000), 売上高 4010,
// 仕入高 5010, 旅費交通費 6040; no entries.
Book smallBook();

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the book and shows the window.
    void openWindow(Book book);
    QString u8(const char* text) const { return QString::fromUtf8(text); }
    std::vector<std::string> journalDescriptions() const;
    // The window of that kind the main window keeps, if any.
    template <class W>
    W* kept() const {
        return window->windows().find<W>();
    }
    // Types the six entry fields of the main window, each after a click into it.
    void typeEntry(const char* date, const char* debit, const char* debitAmount, const char* credit,
                   const char* creditAmount, const char* description);

    // The working folder; the process stands in another one, so that nothing
    // relies on where it stands.
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QString previousFolder;
    ScriptedMessenger messages;
    BookSession session;
    std::unique_ptr<MainWindow> window;
};

}  // namespace morivane::test
