// The main window's menus and toolbar reach the book windows in their modes.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include "book_windows.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_window.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Triggers the main window's actions and checks which window appears, in which mode and with what
// content. Windows are found by class among the visible top-level ones, so closeOthers clears the
// screen between commands. The settings test ends with the new-book command, which asks first and
// then swaps the open account editor for the wizard.
class BookMenusTest : public MainWindowFixture {
protected:
    // topLevelWidgets returns a list of its own, so closing windows does not disturb the loop.
    // Windows deleted on closing go at settle, after the loop has finished with their pointers.
    void closeOthers() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        settle();
    }
};

TEST_F(BookMenusTest, FileCommandsShowTheBookFileDialogInTheirModes) {
    openWindow(smallBook());
    const std::pair<QAction* Form1::*, BookFileDialogMode> cases[] = {
        {&Form1::openAction, BookFileDialogMode::Open},
        {&Form1::toolbarOpenAction, BookFileDialogMode::Open},
        {&Form1::namehozonAction, BookFileDialogMode::Save},
        {&Form1::uwagakiAction, BookFileDialogMode::SaveFromOverwriteSave},
        {&Form1::toolbarSaveAction, BookFileDialogMode::SaveFromOverwriteSave},
    };
    for (auto [action, mode] : cases) {
        (window.get()->*action)->trigger();
        Form14* dialog = shownWindow<Form14>();
        ASSERT_NE(dialog, nullptr) << (window.get()->*action)->text().toStdString();
        EXPECT_EQ(dialog->mode(), mode) << (window.get()->*action)->text().toStdString();
        // Without this, shownWindow could find the dialog of the previous case and check the wrong
        // mode.
        closeOthers();
    }
    EXPECT_TRUE(messages.take().empty());
}

TEST_F(BookMenusTest, SettingsAndNewBookShowTheirWindows) {
    openWindow(smallBook());
    window->kisoAction->trigger();
    Form3* info = shownWindow<Form3>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mode(), BasicInfoMode::Settings);
    EXPECT_TRUE(info->Command1->isVisible());
    closeOthers();

    window->kamokuAction->trigger();
    Form2* editor = shownWindow<Form2>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mode(), AccountEditorMode::Settings);
    EXPECT_EQ(editor->workingList().size(), 6u);

    // The new book drops the editor of the old one and starts the wizard.
    messages.answer(true);
    // The editor is left open on purpose up to here, and the yes queued above answers the question
    // this command asks.
    window->newAction->trigger();
    settle();
    EXPECT_EQ(shownWindow<Form2>(), nullptr);
    Form4* first = shownWindow<Form4>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Option2->isChecked());
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("編集中のデータが破棄されますが新規作成しますか？")});
}

}  // namespace
}  // namespace morivane::test
