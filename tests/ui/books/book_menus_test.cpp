// The main window's menus and toolbar reach the book windows in their modes.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include "book_windows.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Triggers the main window's actions and looks at which book window comes up and in what mode.
// Windows are found by type among those shown, so the tests close one before they trigger the
// next, except where an open editor is part of the case.
class BookMenusTest : public MainWindowFixture {
protected:
    // Closes the visible top-level windows apart from the main one, so that a window from an
    // earlier step can't satisfy the next lookup.
    void closeOthers() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        settle();
    }
};

TEST_F(BookMenusTest, FileCommandsShowTheBookFileDialogInTheirModes) {
    openWindow(smallBook());
    // Member pointers let the table be written before a window is named. The two save actions lead
    // to the dialog because smallBook has no path to overwrite.
    const std::pair<QAction * MainWindow::*, BookFileDialogMode> cases[] = {
        {&MainWindow::openAction, BookFileDialogMode::Open},
        {&MainWindow::toolbarOpenAction, BookFileDialogMode::Open},
        {&MainWindow::saveAsAction, BookFileDialogMode::Save},
        {&MainWindow::saveAction, BookFileDialogMode::SaveFromOverwriteSave},
        {&MainWindow::toolbarSaveAction, BookFileDialogMode::SaveFromOverwriteSave},
    };
    for (auto [action, mode] : cases) {
        (window.get()->*action)->trigger();
        BookFileDialog* dialog = shownWindow<BookFileDialog>();
        ASSERT_NE(dialog, nullptr) << (window.get()->*action)->text().toStdString();
        EXPECT_EQ(dialog->mode(), mode) << (window.get()->*action)->text().toStdString();
        closeOthers();
    }
    EXPECT_TRUE(messages.take().empty());
}

TEST_F(BookMenusTest, SettingsAndNewBookShowTheirWindows) {
    openWindow(smallBook());
    window->basicInfoAction->trigger();
    BasicInfoDialog* info = shownWindow<BasicInfoDialog>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mode(), BasicInfoMode::Settings);
    EXPECT_TRUE(info->changeButton->isVisible());
    closeOthers();

    // The editor is left open on purpose, for the new book to close.
    window->accountsAction->trigger();
    AccountEditor* editor = shownWindow<AccountEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mode(), AccountEditorMode::Settings);
    EXPECT_EQ(editor->workingList().size(), 6u);

    // The new book drops the editor of the old one and starts the wizard.
    messages.answer(true);
    window->newAction->trigger();
    settle();
    EXPECT_EQ(shownWindow<AccountEditor>(), nullptr);
    NewBookWizard* first = shownWindow<NewBookWizard>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->blankBookOption->isChecked());
    // One question covers both the old book and its open editor.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("編集中のデータが破棄されますが新規作成しますか？")});
}

}  // namespace
}  // namespace morivane::test
