/*
 * Builds accounts, entries and a small book for tests, and runs a MainWindow on a book. SetUp
 * makes elsewhere the current directory while openWindow gives the window the path of folder, so
 * relative paths do not resolve into the window's own folder. openWindow must come before
 * typeEntry, which writes straight into the window's fields.
 */
#include "ui_fixture.h"

#include "keyboard.h"
#include "model/date.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"

namespace morivane::test {

Account account(const char* code, const char* name, const char* category, const char* opening) {
    Account a;
    a.code = code;
    a.name = name;
    a.category = category;
    a.openingBalance = opening;
    return a;
}

JournalEntry journalEntry(const char* date, const char* debit, const char* credit, const char* amount,
                          const char* description, const AccountList& accounts) {
    JournalEntry e;
    e.date = date;
    e.debitAccount = debit;
    e.creditAccount = credit;
    e.debitAmount = e.creditAmount = amount;
    e.description = description;
    // The entry keeps its date as given; only the sort key uses the parsed form, and a date that
    // does not parse passes an empty string to buildSortKey.
    const auto day = Date::parse(date);
    e.sortKey = buildSortKey(day ? day->compact() : "", debit, accounts);
    return e;
}

Book smallBook() {
    Book book;
    book.info = {"テスト商事", "3月期末", "2025年度"};
    // Report tests rely on 現金 opening at 10,000 and on the journal staying empty.
    book.accounts.assign({account("1010", "現金", "資産", "10,000"), account("1020", "普通預金", "資産"),
                          account("2010", "買掛金", "負債", "5,000"), account("4010", "売上高", "収益"),
                          account("5010", "仕入高", "費用"), account("6040", "旅費交通費", "費用")});
    return book;
}

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    previousFolder = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
}

void MainWindowFixture::TearDown() {
    // The window is destroyed before the directory changes back, so its teardown still runs in
    // elsewhere.
    window.reset();
    QDir::setCurrent(previousFolder);
}

void MainWindowFixture::openWindow(Book book) {
    // The book is in the session before the window is built on it.
    session.replaceBook(std::move(book));
    window = std::make_unique<MainWindow>(session, folder.path());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

std::vector<std::string> MainWindowFixture::journalDescriptions() const {
    std::vector<std::string> out;
    for (const JournalEntry& e : session.book().journal) out.push_back(e.description);
    return out;
}

void MainWindowFixture::typeEntry(const char* date, const char* debit, const char* debitAmount,
                                  const char* credit, const char* creditAmount, const char* description) {
    // The arrays pair up by index: texts[2], the debit amount, goes into fields[2]. A new field
    // needs the same position in both and a higher loop bound.
    QWidget* const fields[] = {window->dateEdit,         window->debitAccountBox,  window->debitAmountEdit,
                               window->creditAccountBox, window->creditAmountEdit, window->descriptionEdit};
    const char* const texts[] = {date, debit, debitAmount, credit, creditAmount, description};
    for (int f = 0; f < 6; ++f) fill(fields[f], QString::fromUtf8(texts[f]));
}

}  // namespace morivane::test
