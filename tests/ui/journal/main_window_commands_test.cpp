// The main window's menus, the quit with its auto-load file, the new-book
// command and the start-up.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>

#include "keyboard.h"
#include "model/book_file.h"
#include "model/date.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/auto_load.h"
#include "ui/journal/cached_text_delegate.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

class MainWindowCommandsTest : public MainWindowFixture {
protected:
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
        window->journalView->setFocus(Qt::OtherFocusReason);
        QSignalSpy triggered(window.get()->*s.action, &QAction::triggered);
        if (s.asks) messages.answer(false);
        press(s.key, Qt::ControlModifier);
        EXPECT_EQ(triggered.size(), 1) << s.key;
        EXPECT_FALSE(messages.answersLeft()) << s.key;
        messages.take();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        QApplication::setActiveWindow(window.get());
    }
    for (QAction* MainWindow::*none : {&MainWindow::importStatementAction, &MainWindow::carryForwardAction,
                                      &MainWindow::printAllLedgersAction})
        EXPECT_TRUE((window.get()->*none)->shortcut().isEmpty());
    EXPECT_EQ(window->windowTitle(), u8("無題[*] - Morivane"));
}

// A text field would cut, select or paste; the menu's command runs instead.
TEST_F(MainWindowCommandsTest, MenuShortcutsWinOverTextFields) {
    openWindow(smallBook());
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
    struct Shortcut {
        Qt::Key key;
        QAction* MainWindow::*action;
        bool asks;
    };
    const Shortcut shortcuts[] = {{Qt::Key_X, &MainWindow::quitAction, true},
                                  {Qt::Key_A, &MainWindow::saveAsAction, false},
                                  {Qt::Key_V, &MainWindow::aboutAction, false}};
    QWidget* fields[] = {window->dateEdit,        window->debitAccountBox,   window->debitAmountEdit,
                         window->descriptionEdit, window->balanceAccountBox, window->balanceDateEdit};
    for (const Shortcut& s : shortcuts) {
        for (QWidget* field : fields) {
            fill(field, QStringLiteral("abc"));
            if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
            QSignalSpy triggered(window.get()->*s.action, &QAction::triggered);
            if (s.asks) messages.answer(false);
            press(s.key, Qt::ControlModifier);
            EXPECT_EQ(triggered.size(), 1) << field->metaObject()->className() << " " << s.key;
            const QString text = qobject_cast<QComboBox*>(field) ? qobject_cast<QComboBox*>(field)->currentText()
                                                                 : qobject_cast<QLineEdit*>(field)->text();
            EXPECT_EQ(text, QStringLiteral("abc")) << field->metaObject()->className() << " " << s.key;
            EXPECT_FALSE(messages.answersLeft());
            messages.take();
            // The window the command opened goes, and the main window is used again.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window.get() && w->isVisible()) w->close();
            QApplication::setActiveWindow(window.get());
        }
    }
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowCommandsTest, QuitAsksAndYesWritesTheAutoLoadFile) {
    Book book = smallBook();
    book.path = "/home/user/帳簿/2025.tmka";
    openWindow(std::move(book));

    messages.answer(false);
    window->quitAction->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("終了してよろしいでしょうか"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(messages.shown()[0].yesIsDefault);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(autoLoadFile(), "(missing)");
    messages.take();

    messages.answer(true);
    window->close();  // the close box
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(autoLoadFile(), QByteArray("\"/home/user/帳簿/2025.tmka\"\r\n"));
    EXPECT_EQ(session.book().path, "/home/user/帳簿/2025.tmka") << "quitting saves nothing";
}

TEST_F(MainWindowCommandsTest, QuittingANeverSavedBookWritesAnEmptyPath) {
    openWindow(smallBook());
    messages.answer(true);
    window->close();
    EXPECT_EQ(autoLoadFile(), QByteArray("\"\"\r\n"));
}

TEST_F(MainWindowCommandsTest, NewBookAsksThenEmptiesAllButTheQueryDate) {
    Book book = smallBook();
    book.path = "/tmp/old.tmka";
    book.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", book.accounts));
    openWindow(std::move(book));
    window->balanceAccountLabel->setText(u8("現金"));
    window->balanceDateLabel->setText(u8("2025/04/01"));
    window->balanceLabel->setText(u8("11,000"));
    window->debitAccountBox->setEditText(u8("現金"));

    messages.answer(false);
    window->newAction->trigger();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, u8("編集中のデータが破棄されますが新規作成しますか？"));
    EXPECT_FALSE(messages.shown()[0].yesIsDefault);
    EXPECT_EQ(session.book().journal.size(), 1u);
    messages.take();

    messages.answer(true);
    window->newAction->trigger();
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
    EXPECT_EQ(window->balanceDateLabel->text(), u8("2025/04/01"));
    EXPECT_EQ(window->journalView->model()->rowCount(), 0);
}

TEST_F(MainWindowCommandsTest, StartUpPresetsTodayAndReopensTheAutoLoadBook) {
    Book saved = smallBook();
    saved.journal.insert(journalEntry("2025/04/01", "現金", "売上高", "1,000", "売上", saved.accounts));
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("帳簿.tmka")).toStdString();
    ASSERT_FALSE(writeBookFile(saved, path));
    ASSERT_TRUE(writeAutoLoadPath(folder.path().toStdString(), path));

    openWindow(Book{});
    window->startUp();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(window->dateEdit->text(), QString::fromStdString(todayText()));
    EXPECT_EQ(window->balanceDateEdit->text(), QString::fromStdString(todayText()));
    EXPECT_EQ(session.book().path, path);
    EXPECT_EQ(window->bookPathLabel->text(), QString::fromStdString(path));
    EXPECT_EQ(window->companyNameLabel->text(), u8("テスト商事"));
    EXPECT_EQ(window->debitAccountBox->count(), 6);
    EXPECT_EQ(window->balanceAccountBox->itemText(5), u8("旅費交通費"));
    EXPECT_EQ(window->journalView->model()->rowCount(), 1);
}

TEST_F(MainWindowCommandsTest, StartUpWithAMissingBookSaysSoAndWithoutAFileSaysNothing) {
    openWindow(Book{});
    window->startUp();
    EXPECT_TRUE(messages.take().empty());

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
    const int room = cells->textRoom(cell, 0).width();
    const QString date = list->model()->index(0, 0).data().toString();
    EXPECT_EQ(QFontMetrics(list->font()).elidedText(date, Qt::ElideRight, room), date) << room;
}

// Where a cell's text is drawn: the columns of ink darker than the background.
std::pair<int, int> inkSpan(const QImage& image, const QRect& cell) {
    int left = -1, right = -1;
    for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
        for (int y = cell.top() + 1; y < cell.bottom() - 1; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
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
    const QImage image = list->viewport()->grab().toImage();
    struct Case { int column; const char* where; };
    for (const Case& c : {Case{0, "left"}, Case{1, "centre"}, Case{2, "right"}, Case{5, "left"}}) {
        const QRect cell = list->visualRect(list->model()->index(0, c.column));
        const auto [left, right] = inkSpan(image, cell);
        ASSERT_GE(left, 0) << "no text drawn in column " << c.column;
        const std::string where = c.where;
        const int off = where == "left"    ? left - cell.left()
                        : where == "right" ? cell.right() - right
                                           : std::abs((left + right) / 2 - cell.center().x());
        EXPECT_LE(off, 5) << c.column << " " << where;
    }
    // The whole date is drawn: its ink reaches the cell's last digits.
    const QRect date = list->visualRect(list->model()->index(0, 0));
    EXPECT_GE(inkSpan(image, date).second - date.left(),
              QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("2025/12/2")));
}

}  // namespace
}  // namespace morivane::test
