// The main window's menus, the quit with its auto-load file, the new-book
// command and the start-up.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QPushButton>
#include <QToolBar>

#include <map>

#include "book_windows.h"
#include "keyboard.h"
#include "model/book_file.h"
#include "model/date.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/auto_load.h"
#include "ui/journal/cached_text_delegate.h"
#include "ui_fixture.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/new_book_wizard.h"

namespace morivane::test {
namespace {

// Runs the main window's commands as a user would, by shortcut, menu action or button, and checks
// the questions asked, the book in the session, the window's texts and the auto-load file in the
// test's folder. A test queues its answer with messages.answer() before the action that asks, then
// looks at the question and empties the recorder. Commands that open further windows need settle()
// before their effect is checked. The last tests look at the journal list itself: room for the
// date, and where the text is drawn.
class MainWindowCommandsTest : public MainWindowFixture {
protected:
    // Returns the raw bytes, so the quotes and the line end are checked too. The text (missing)
    // tells a file never written from one that is empty.
    QByteArray autoLoadFile() const {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("jidouload.dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

// Each command's key reaches its command from the journal list; the menu
// items without a key are reached only through the menus.
TEST_F(MainWindowCommandsTest, EachShortcutRunsItsCommand) {
    openWindow(smallBook());
    struct Shortcut {
        Qt::Key key;
        QAction* MainWindow::*action;
        // True where the command asks a question first, so that an answer must be queued.
        bool asks;
    };
    const Shortcut shortcuts[] = {
        {Qt::Key_N, &MainWindow::newAction, true},          {Qt::Key_O, &MainWindow::openAction, false},
        {Qt::Key_S, &MainWindow::saveAction, false},        {Qt::Key_A, &MainWindow::saveAsAction, false},
        {Qt::Key_X, &MainWindow::quitAction, true},         {Qt::Key_F, &MainWindow::searchAction, false},
        {Qt::Key_P, &MainWindow::reportSettingsAction, false}, {Qt::Key_E, &MainWindow::ledgerWorkbookAction, false},
        {Qt::Key_B, &MainWindow::basicInfoAction, false},   {Qt::Key_K, &MainWindow::accountsAction, false},
        {Qt::Key_V, &MainWindow::aboutAction, false},
    };
    for (const Shortcut& s : shortcuts) {
        // The list takes the focus because a text field would use some of these keys for editing.
        window->journalView->setFocus(Qt::OtherFocusReason);
        QSignalSpy triggered(window.get()->*s.action, &QAction::triggered);
        // No keeps the book and the window, which the following shortcuts still need.
        if (s.asks) messages.answer(false);
        press(s.key, Qt::ControlModifier);
        EXPECT_EQ(triggered.size(), 1) << s.key;
        // The queued answer must be used up, which shows that the command really asked.
        EXPECT_FALSE(messages.answersLeft()) << s.key;
        messages.take();
        // A window opened by one command would otherwise be in the way of the next key; the main
        // window is then made active again.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        QApplication::setActiveWindow(window.get());
    }
    for (QAction* MainWindow::*none : {&MainWindow::importStatementAction, &MainWindow::carryForwardAction,
                                      &MainWindow::printAllLedgersAction})
        EXPECT_TRUE((window.get()->*none)->shortcut().isEmpty());
    // The [*] is Qt's placeholder for the mark of unsaved changes.
    EXPECT_EQ(window->windowTitle(), u8("無題[*] - Morivane"));
}

// In a text field Ctrl+A, Ctrl+X, Ctrl+C and Ctrl+V select, cut, copy and
// paste: a description copied from a bank's page is pasted, not the about box
// opened. The menus keep their keys elsewhere (EachShortcutRunsItsCommand).
TEST_F(MainWindowCommandsTest, TextFieldsKeepTheirEditingKeys) {
    openWindow(smallBook());
    QWidget* fields[] = {window->dateEdit,        window->debitAccountBox,   window->debitAmountEdit,
                         window->descriptionEdit, window->balanceAccountBox, window->balanceDateEdit};
    QSignalSpy saveAs(window->saveAsAction, &QAction::triggered);
    QSignalSpy quit(window->quitAction, &QAction::triggered);
    QSignalSpy about(window->aboutAction, &QAction::triggered);
    // Account fields are combo boxes and the others line edits, and their text is read in
    // different ways.
    const auto textOf = [](QWidget* field) {
        return qobject_cast<QComboBox*>(field) ? qobject_cast<QComboBox*>(field)->currentText()
                                               : qobject_cast<QLineEdit*>(field)->text();
    };
    for (QWidget* field : fields) {
        const char* kind = field->metaObject()->className();
        fill(field, QStringLiteral("abc"));
        press(Qt::Key_A, Qt::ControlModifier);  // selects all
        press(Qt::Key_X, Qt::ControlModifier);  // cuts it
        // Empty only if Ctrl+A selected the whole text and Ctrl+X then cut it.
        EXPECT_EQ(textOf(field), QString()) << kind;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc")) << kind;
        // A text other than the one cut, so that the paste cannot be mistaken for the old content.
        QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(field), QStringLiteral("PASTED")) << kind;
    }
    // The three keys did their editing, and none of them also ran its menu command.
    EXPECT_EQ(saveAs.size() + quit.size() + about.size(), 0);
    EXPECT_TRUE(messages.take().empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowCommandsTest, QuitAsksAndYesWritesTheAutoLoadFile) {
    Book book = smallBook();
    book.path = "/home/user/帳簿/2025.tmka";
    openWindow(std::move(book));

    messages.answer(false);
    // On No the window stays open and no auto-load file is written.
    window->quitAction->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("終了してよろしいでしょうか"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(messages.shown()[0].yesIsDefault);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(autoLoadFile(), "(missing)");
    messages.take();

    messages.answer(true);
    // Closing the window asks the same question as the menu's quit, so it needs an answer as well.
    window->close();  // the close box
    EXPECT_FALSE(window->isVisible());
    // The path is written in quotes and ends with CR LF.
    EXPECT_EQ(autoLoadFile(), QByteArray("\"/home/user/帳簿/2025.tmka\"\r\n"));
    EXPECT_EQ(session.book().path, "/home/user/帳簿/2025.tmka") << "quitting saves nothing";
}

TEST_F(MainWindowCommandsTest, QuittingANeverSavedBookWritesAnEmptyPath) {
    openWindow(smallBook());
    messages.answer(true);
    window->close();
    // The file is written here too, with nothing between the quotes.
    EXPECT_EQ(autoLoadFile(), QByteArray("\"\"\r\n"));
}

TEST_F(MainWindowCommandsTest, NewBookAsksThenEmptiesAllButTheQueryDate) {
    Book book = smallBook();
    book.path = "/tmp/old.tmka";
    book.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", book.accounts));
    openWindow(std::move(book));
    // These texts are put in by hand, to have something in the balance display for the new book to
    // clear.
    window->balanceAccountLabel->setText(u8("現金"));
    window->balanceDateLabel->setText(u8("2025/04/01"));
    window->balanceLabel->setText(u8("11,000"));
    window->debitAccountBox->setEditText(u8("現金"));

    messages.answer(false);
    // No leaves the book as it is, with its entry. No is also the default button here, unlike in
    // the question about quitting.
    window->newAction->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("編集中のデータが破棄されますが新規作成しますか？"));
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    EXPECT_EQ(session.book().journal.size(), 1u);
    messages.take();

    messages.answer(true);
    window->newAction->trigger();
    // Yes puts an empty book into the session at once, before the wizard has made anything.
    const Book& now = session.book();
    EXPECT_TRUE(now.journal.empty());
    EXPECT_TRUE(now.accounts.empty());
    EXPECT_FALSE(now.inUse());
    for (AccountSelector* c : {window->debitAccountBox, window->creditAccountBox, window->balanceAccountBox}) {
        EXPECT_EQ(c->count(), 0);
        EXPECT_EQ(c->currentText(), QString());
    }
    for (QLabel* l : {window->companyNameLabel, window->closingPeriodLabel, window->fiscalYearLabel,
                      window->balanceAccountLabel, window->balanceLabel, window->bookPathLabel})
        EXPECT_EQ(l->text(), QString());
    // The query date is the one text kept, while the account and the balance next to it are
    // emptied.
    EXPECT_EQ(window->balanceDateLabel->text(), u8("2025/04/01"));
    EXPECT_EQ(window->journalView->model()->rowCount(), 0);

    // Cancelled, the wizard gives the book back as it was, path and all.
    NewBookWizard* first = window->windows().find<NewBookWizard>();
    ASSERT_NE(first, nullptr);
    first->cancelButton->click();
    settle();
    EXPECT_EQ(session.book().journal.size(), 1u);
    EXPECT_EQ(session.book().path, "/tmp/old.tmka");
    EXPECT_EQ(window->companyNameLabel->text(), u8("テスト商事"));
    EXPECT_EQ(window->debitAccountBox->count(), 6);
}

// At every later step too; a finished wizard keeps the book it made.
TEST_F(MainWindowCommandsTest, TheWizardCancelledAtALaterStepGivesTheBookBack) {
    openWindow(smallBook());
    session.addEntry(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", session.book().accounts));
    ASSERT_TRUE(session.hasUnsavedChanges());
    // With unsaved changes the question is whether to save first, so No goes on to the wizard. In
    // the test before, where nothing was unsaved, No stopped the command.
    messages.answer(Answer::No);  // not saved first
    window->newAction->trigger();
    messages.take();
    window->windows().find<NewBookWizard>()->nextButton->click();
    settle();
    BasicInfoDialog* info = window->windows().find<BasicInfoDialog>();
    ASSERT_NE(info, nullptr);
    // Cancelled one step on, in the basic info window that followed the wizard's first page.
    info->cancelButton->click();
    settle();
    EXPECT_EQ(session.book().journal.size(), 1u);
    EXPECT_TRUE(session.hasUnsavedChanges()) << "still unsaved, as it was";

    // The second round goes through all steps, the wizard, the basic info and the accounts, and
    // finishes.
    messages.answer(Answer::No);
    window->newAction->trigger();
    messages.take();
    window->windows().find<NewBookWizard>()->nextButton->click();
    settle();
    window->windows().find<BasicInfoDialog>()->nextButton->click();
    settle();
    AccountEditor* editor = window->windows().find<AccountEditor>();
    ASSERT_NE(editor, nullptr);
    editor->finishButton->click();
    settle();
    // The old entry is gone for good: finishing keeps the new book and does not bring the old one
    // back.
    EXPECT_TRUE(session.book().journal.empty());
    EXPECT_FALSE(session.book().inUse());
}

TEST_F(MainWindowCommandsTest, StartUpPresetsTodayAndReopensTheAutoLoadBook) {
    Book saved = smallBook();
    saved.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", saved.accounts));
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("帳簿.tmka")).toStdString();
    // The two functions report in opposite ways: writeBookFile() returns something only on
    // failure, writeAutoLoadPath() returns true on success.
    ASSERT_FALSE(writeBookFile(saved, path));
    ASSERT_TRUE(writeAutoLoadPath(folder.path().toStdString(), path));

    // The window opens with an empty book, so all that is checked below was brought in by
    // startUp().
    openWindow(Book{});
    window->startUp();
    EXPECT_TRUE(messages.take().empty());
    // The entry date starts at the book's latest entry; the balance date at today.
    EXPECT_EQ(window->dateEdit->text(), u8("2025/04/01"));
    EXPECT_EQ(window->balanceDateEdit->text(), QString::fromStdString(todayText()));
    // The saved book had no path set; the session's path is the one it was opened from.
    EXPECT_EQ(session.book().path, path);
    EXPECT_EQ(window->bookPathLabel->text(), QString::fromStdString(path));
    EXPECT_EQ(window->companyNameLabel->text(), u8("テスト商事"));
    EXPECT_EQ(window->debitAccountBox->count(), 6);
    EXPECT_EQ(window->balanceAccountBox->itemText(5), u8("旅費交通費"));
    EXPECT_EQ(window->journalView->model()->rowCount(), 1);
}

// The entry date starts at the latest entry, or the year's first day in an
// empty book, never outside the year; a day outside it is added only on Yes.
TEST_F(MainWindowCommandsTest, TheEntryDateKeepsToTheBusinessYear) {
    const BusinessYear year{{2025, 4, 1}, {2026, 3, 31}};
    // With no entries the date is the year's first day. With entries it is the latest one,
    // 2025/06/30, but never later than the year's end: 2026/05/01 gives 2026/03/31.
    const struct {
        std::vector<const char*> dates;
        const char* start;
    } cases[] = {
        {{}, "2025/04/01"},
        {{"2025/04/10", "2025/06/30"}, "2025/06/30"},
        {{"2025/04/10", "2026/05/01"}, "2026/03/31"},
    };
    openWindow(smallBook());
    for (const auto& c : cases) {
        Book book = smallBook();
        book.info.year = year;
        for (const char* d : c.dates) book.journal.insert(journalEntry(d, "現金", "売上高", "1", "売上", book.accounts));
        session.replaceBook(std::move(book));  // as opening a book does
        EXPECT_EQ(window->dateEdit->text(), u8(c.start)) << c.start;
    }

    for (const bool yes : {false, true}) {
        // Counted anew in each round, because the book still holds the two entries of the last
        // case.
        const std::size_t before = session.book().journal.size();
        // The first day after the business year, so the end of the range is tested at its edge.
        typeEntry("2026/04/01", "現金", "500", "売上高", "500", "翌期の売上");
        messages.answer(yes);
        window->addButton->click();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u8("日付が会計期間（2025/04/01〜2026/03/31）の外です。このまま追加しますか？"));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
        EXPECT_FALSE(messages.shown()[0].yesIsDefault) << "いいえ is the default";
        messages.take();
        // No adds nothing, and Yes adds the entry although its date lies outside the year.
        EXPECT_EQ(session.book().journal.size(), before + (yes ? 1 : 0));
    }
    // Within the year nothing is asked.
    typeEntry("2025/12/01", "現金", "500", "売上高", "500", "売上");
    window->addButton->click();
    EXPECT_TRUE(messages.take().empty());
}

// Alt and a letter reach one control or menu of the main window: the
// balance query's 表示 does not open ヘルプ.
TEST_F(MainWindowCommandsTest, EveryMnemonicOfTheMainWindowIsItsOwn) {
    openWindow(smallBook());
    std::map<QChar, QString> keys;
    // Records the letter after the first & of a text. Texts with no &, with one at the very end,
    // or with &&, which shows a plain ampersand, have no mnemonic and are passed over.
    const auto take = [&](const QString& text) {
        const int at = text.indexOf(u'&');
        if (at < 0 || at + 1 >= text.size() || text.at(at + 1) == u'&') return;
        // Letters are compared in upper case, as Alt+h and Alt+H are the same key. emplace() keeps
        // the first owner, so a second one makes fresh false and the message can name both.
        const auto [it, fresh] = keys.emplace(text.at(at + 1).toUpper(), text);
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << it->second.toStdString();
    };
    for (const QAction* menu : window->menuBar()->actions()) take(menu->text());
    // Buttons of other windows are left out, and so are hidden ones, such as those of the closed
    // search bar.
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window.get() && b->isVisibleTo(window.get())) take(b->text());
    EXPECT_TRUE(keys.contains(u'H'));
    // H belongs to the help menu, so no button in the window may use it.
    EXPECT_EQ(keys.at(u'H'), u8("ヘルプ(&H)"));
}

TEST_F(MainWindowCommandsTest, StartUpWithAMissingBookSaysSoAndWithoutAFileSaysNothing) {
    openWindow(Book{});
    // No auto-load file exists yet, which is a normal start and gives no message.
    window->startUp();
    EXPECT_TRUE(messages.take().empty());

    // Now the file exists but names a book that does not, which is reported as an error and leaves
    // the session's book empty.
    ASSERT_TRUE(writeAutoLoadPath(folder.path().toStdString(), folder.filePath("gone.tmka").toStdString()));
    window->startUp();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("ファイルが存在しません。ファイル名を確認してください。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_FALSE(session.book().inUse());
}

TEST_F(MainWindowCommandsTest, JournalListShowsWholeDatesInItsColumnWidth) {
    Book book = smallBook();
    book.journal.insert(journalEntry("2025/12/28", "現金", "売上高", "1,000,000", "売上", book.accounts));
    openWindow(std::move(book));
    QTableView* list = window->journalView;
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(list->showGrid());
    // The date has the whole cell, less the grid line, and is not elided.
    auto* cells = qobject_cast<CachedTextDelegate*>(list->itemDelegate());
    ASSERT_TRUE(cells);
    const QRect cell = list->visualRect(list->model()->index(0, 0)).adjusted(0, 0, -1, -1);
    // The room is asked of the delegate that draws the cells, so its own margins are taken into
    // account.
    const int room = cells->textRoom(cell, 0).width();
    const QString date = list->model()->index(0, 0).data().toString();
    // elidedText() returns the text unchanged if it fits, so any difference means the date would
    // be cut.
    EXPECT_EQ(QFontMetrics(list->font()).elidedText(date, Qt::ElideRight, room), date) << room;
}

// Where a cell's text is drawn: the columns of ink darker than the background.
std::pair<int, int> inkSpan(const QImage& image, const QRect& cell) {
    int left = -1, right = -1;
    for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
        for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                // The columns are scanned from left to right: the first with a dark pixel sets
                // left, and each later one moves right along. One such pixel is enough, hence the
                // break.
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(MainWindowCommandsTest, CellsAreDrawnWithTheirColumnsAlignments) {
    Book book = smallBook();
    book.journal.insert(journalEntry("2025/12/28", "現金", "売上高", "1,000", "売上", book.accounts));
    openWindow(std::move(book));
    QTableView* list = window->journalView;
    // The viewport alone is grabbed, because visualRect() gives its positions relative to it.
    const QImage image = list->viewport()->grab().toImage();
    struct Case { int column; const char* where; };
    for (const Case& c : {Case{0, "left"}, Case{1, "centre"}, Case{2, "right"}, Case{5, "left"}}) {
        const QRect cell = list->visualRect(list->model()->index(0, c.column));
        const auto [left, right] = inkSpan(image, cell);
        ASSERT_GE(left, 0) << "no text drawn in column " << c.column;
        const std::string where = c.where;
        // The distance from where the text should be: from the left edge, from the right edge, or
        // between the middle of the ink and the middle of the cell.
        const int off = where == "left"    ? left - cell.left()
                        : where == "right" ? cell.right() - right
                                           : std::abs((left + right) / 2 - cell.center().x());
        // Five pixels leave room for the cell's margin and for the blank space around the
        // characters.
        EXPECT_LE(off, 5) << c.column << " " << where;
    }
    // The whole date is drawn: its ink reaches the cell's last digits.
    const QRect date = list->visualRect(list->model()->index(0, 0));
    // The width is that of the date without its last digit, so the ink must reach into the last
    // digit to pass.
    EXPECT_GE(inkSpan(image, date).second - date.left(),
              QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("2025/12/2")));
}

}  // namespace
}  // namespace morivane::test
