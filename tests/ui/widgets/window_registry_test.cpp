// The registry of the windows kept one at a time: one of a kind, forgotten
// once closed, and each main window with windows of its own.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/accounts/account_editor.h"
#include "ui/books/book_session.h"
#include "ui/journal/main_window.h"
#include "ui/widgets/window_registry.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// A window that leaves the registry when closed, as the kept windows do.
class KeptDialog : public QDialog {
public:
    explicit KeptDialog(WindowRegistry& windows) : windows_(windows) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        windows_.release(this);
        event->accept();
    }

private:
    WindowRegistry& windows_;
};
class OtherDialog : public QDialog {};

TEST(WindowRegistry, OneWindowOfAKindUntilItIsClosed) {
    WindowRegistry windows{QString()};
    int made = 0;
    const auto make = [&] {
        ++made;
        return new KeptDialog(windows);
    };
    QPointer<KeptDialog> first = windows.show<KeptDialog>(make);
    EXPECT_EQ(windows.show<KeptDialog>(make), first.data());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(windows.find<OtherDialog>(), nullptr) << "each kind has its own place";

    // Closed, it is gone from the registry before Qt deletes it.
    first->close();
    EXPECT_TRUE(first) << "not deleted yet";
    EXPECT_EQ(windows.find<KeptDialog>(), nullptr);
    KeptDialog* second = windows.show<KeptDialog>(make);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(made, 2);

    windows.close<KeptDialog>();
    EXPECT_EQ(windows.find<KeptDialog>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST(WindowRegistry, AHiddenWindowIsKeptAndADeletedOneForgotten) {
    WindowRegistry windows{QString()};
    auto* dialog = windows.show<OtherDialog>([] { return new OtherDialog; });
    dialog->hide();
    EXPECT_EQ(windows.find<OtherDialog>(), dialog);
    EXPECT_EQ(windows.lastPlaced(), nullptr);
    windows.setLastPlaced(dialog);
    EXPECT_EQ(windows.lastPlaced(), nullptr) << "a hidden window is no place to cascade from";
    dialog->show();
    EXPECT_EQ(windows.lastPlaced(), dialog);
    delete dialog;
    EXPECT_EQ(windows.find<OtherDialog>(), nullptr);
    EXPECT_EQ(windows.lastPlaced(), nullptr);
}

class TwoMainWindows : public MainWindowFixture {};

// Each main window keeps its own windows: an editor opened for one book
// leaves the other book's editor and its working copy alone.
TEST_F(TwoMainWindows, EachKeepsItsOwnAccountEditor) {
    openWindow(smallBook());
    QTemporaryDir otherFolder;
    BookSession otherSession;
    otherSession.replaceBook(smallBook());
    MainWindow other(otherSession, otherFolder.path());
    other.show();

    window->accountsAction->trigger();
    AccountEditor* mine = kept<AccountEditor>();
    ASSERT_NE(mine, nullptr);
    other.accountsAction->trigger();
    AccountEditor* theirs = other.windows().find<AccountEditor>();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(kept<AccountEditor>(), mine);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(&theirs->session(), &otherSession);
    theirs->cancelButton->click();
    mine->cancelButton->click();
}

}  // namespace
}  // namespace morivane::test
