// The report settings dialog: its start state, the refills and enabling as
// the focus moves, the checks of the run button and its dispatch by text.
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "keyboard.h"
#include "model/date.h"
#include "report_dialog_fixture.h"

namespace morivane::test {
namespace {

using ReportSettingsTest = ReportDialogFixture;

TEST_F(ReportSettingsTest, StartsWithTheChartListedAndTodayInDisabledBoxes) {
    openDialog(smallBook());
    EXPECT_TRUE(dialog->accountOption->isChecked());
    EXPECT_TRUE(dialog->showOption->isChecked());
    EXPECT_TRUE(dialog->allOption->isChecked());
    EXPECT_TRUE(dialog->runButton->isDefault());
    EXPECT_EQ(items(dialog->itemBox), (std::vector<QString>{u8("現金"), u8("普通預金"), u8("買掛金"), u8("売上高"),
                                                            u8("仕入高"), u8("旅費交通費")}));
    EXPECT_EQ(dialog->itemBox->currentText(), u8("現金"));
    EXPECT_TRUE(dialog->itemBox->isEditable());
    // Qt gives an editable combo box a completer that ignores case and fills in the text while
    // typing. With it, a typed "abc商事" could turn into "ABC商事" and hide the exact comparison made
    // when the report is run.
    EXPECT_EQ(dialog->itemBox->completer(), nullptr);
    const QString today = QString::fromStdString(todayText());
    EXPECT_EQ(dialog->fromDateEdit->text(), today);
    EXPECT_EQ(dialog->toDateEdit->text(), today);
    // すべて is the period at the start and uses neither date, so the boxes are filled but greyed
    // out.
    EXPECT_FALSE(dialog->fromDateEdit->isEnabled());
    EXPECT_FALSE(dialog->toDateEdit->isEnabled());
}

TEST_F(ReportSettingsTest, EmptyChartLeavesTheListEmptyAndTheBoxesOpen) {
    Book book = smallBook();
    book.accounts.assign({});
    openDialog(std::move(book));
    EXPECT_EQ(dialog->itemBox->count(), 0);
    EXPECT_EQ(dialog->itemBox->currentText(), QString());
    // Without accounts the boxes stay enabled and empty even though すべて is checked, unlike the
    // start with a filled chart.
    EXPECT_TRUE(dialog->fromDateEdit->isEnabled() && dialog->toDateEdit->isEnabled());
    EXPECT_TRUE(dialog->fromDateEdit->text().isEmpty() && dialog->toDateEdit->text().isEmpty());
    EXPECT_TRUE(dialog->allOption->isChecked());

    dialog->runButton->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message is the item's text followed by this ending. With nothing in the list the text is
    // empty, so the ending stands alone.
    EXPECT_EQ(messages.shown()[0].text, u8("はリストにありません。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(kept<LedgerWindow>(), nullptr);
}

TEST_F(ReportSettingsTest, PeriodOptionsEnableTheBoxesTheyUse) {
    openDialog(smallBook());
    struct Case { QRadioButton* option; bool from; bool to; };
    // The order goes down from two open boxes to none and back up, so the boxes are seen both
    // being closed and being opened again.
    const Case cases[] = {
        {dialog->anyPeriodOption, true, true}, {dialog->fromStartOption, false, true},
        {dialog->allOption, false, false},     {dialog->fromStartOption, false, true},
        {dialog->anyPeriodOption, true, true},
    };
    for (const Case& c : cases) {
        // For the periods a click is enough. The target options differ: their list is refilled
        // when the focus leaves them.
        c.option->click();
        EXPECT_EQ(dialog->fromDateEdit->isEnabled(), c.from) << c.option->objectName().toStdString();
        EXPECT_EQ(dialog->toDateEdit->isEnabled(), c.to) << c.option->objectName().toStdString();
    }
}

TEST_F(ReportSettingsTest, LeavingATargetOptionRefillsTheListWhetherSelectedOrNot) {
    openDialog(smallBook());
    const std::vector<QString> statements = {u8("損益計算書"), u8("貸借対照表"), u8("仕訳帳"),
                                             u8("合計残高試算表"), u8("月次推移"), u8("帳簿の点検")};

    // The focus is put on the option first, because it is the later move away from it that refills
    // the list.
    focusOn(dialog->statementOption);
    dialog->statementOption->click();
    EXPECT_EQ(dialog->itemBox->count(), 6) << "the click alone refills nothing";
    focusOn(dialog->itemBox);
    EXPECT_EQ(items(dialog->itemBox), statements);
    EXPECT_EQ(dialog->itemBox->currentText(), u8("損益計算書"));

    // Passing the focus through 勘定科目 while 財務諸表 stays selected.
    dialog->itemBox->setCurrentIndex(1);
    focusOn(dialog->accountOption);
    focusOn(dialog->cancelButton);
    EXPECT_TRUE(dialog->statementOption->isChecked());
    EXPECT_EQ(dialog->itemBox->count(), 6);
    EXPECT_EQ(dialog->itemBox->currentText(), u8("現金"));

    // Back through 財務諸表: the earlier choice is dropped.
    dialog->itemBox->setCurrentIndex(1);
    // What counts is the option the focus leaves, not the one that is checked or the one it
    // enters: leaving 財務諸表 lists the statements although the focus lands on 勘定科目.
    focusOn(dialog->statementOption);
    focusOn(dialog->accountOption);
    EXPECT_EQ(items(dialog->itemBox), statements);
    EXPECT_EQ(dialog->itemBox->currentIndex(), 0);

    // Accounts added since the dialog opened appear with the next refill.
    Book book = smallBook();
    // The code 0100 sorts before the others, so the new account is expected at the top. It also
    // makes seven accounts against six statements, which lets the counts below tell the two lists
    // apart.
    book.accounts.insert(account("0100", "小口現金", "資産"));
    session.setAccounts(book.accounts);
    EXPECT_EQ(dialog->itemBox->count(), static_cast<int>(statements.size()));
    focusOn(dialog->cancelButton);
    EXPECT_EQ(dialog->itemBox->itemText(0), u8("小口現金"));

    // The focus leaves 財務諸表 for another window and comes back straight to
    // the list: that too leaves the option.
    focusOn(dialog->statementOption);
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &other);
    // In a window that is not active this only notes which widget gets the focus later. The list
    // therefore still holds the seven accounts until activateDialog() delivers the focus and the
    // refill happens.
    dialog->itemBox->setFocus(Qt::MouseFocusReason);  // the click that brings the dialog back
    EXPECT_EQ(dialog->itemBox->count(), 7);
    activateDialog();
    EXPECT_EQ(QApplication::focusWidget(), dialog->itemBox);
    EXPECT_EQ(items(dialog->itemBox), statements);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportSettingsTest, BalanceSheetTakesNoFromDate) {
    Book book = smallBook();
    book.accounts.insert(account("9002", "貸借対照表", "資産"));
    openDialog(std::move(book));
    dialog->anyPeriodOption->click();
    // Over the accounts the name is an account's, whose ledger takes a period.
    focusOn(dialog->itemBox);
    // The same text is tried over both lists, since the rule depends on the kind of the item and
    // not on its name. It is applied when the focus leaves the list, hence the moves around each
    // edit.
    dialog->itemBox->setEditText(u8("貸借対照表"));
    focusOn(dialog->cancelButton);
    EXPECT_TRUE(dialog->anyPeriodOption->isEnabled());
    EXPECT_TRUE(dialog->anyPeriodOption->isChecked());

    listStatements();
    focusOn(dialog->itemBox);
    dialog->itemBox->setEditText(u8("貸借対照表"));
    focusOn(dialog->cancelButton);
    EXPECT_FALSE(dialog->anyPeriodOption->isEnabled());
    // 任意の期間 was chosen and is no longer allowed, so the choice falls to すべて, which in turn closes
    // both date boxes.
    EXPECT_TRUE(dialog->allOption->isChecked());
    EXPECT_FALSE(dialog->fromDateEdit->isEnabled());
    EXPECT_FALSE(dialog->toDateEdit->isEnabled());

    // Another text gives 任意の期間 back, but すべて stays chosen.
    focusOn(dialog->itemBox);
    dialog->itemBox->setEditText(u8("現金"));
    focusOn(dialog->fromStartOption);
    EXPECT_TRUE(dialog->anyPeriodOption->isEnabled());
    EXPECT_TRUE(dialog->allOption->isChecked());

    // With another period chosen the rule only greys the option out.
    dialog->fromStartOption->click();
    focusOn(dialog->itemBox);
    dialog->itemBox->setEditText(u8("貸借対照表"));
    focusOn(dialog->toDateEdit);
    EXPECT_FALSE(dialog->anyPeriodOption->isEnabled());
    EXPECT_TRUE(dialog->fromStartOption->isChecked());
    EXPECT_TRUE(dialog->toDateEdit->isEnabled());
}

TEST_F(ReportSettingsTest, DateBoxKeepsTheFocusUntilItHoldsADate) {
    openDialog(smallBook());
    dialog->anyPeriodOption->click();
    struct Case { const char* text; bool refused; };
    // Refused are days and months that do not exist and the empty text. Accepted are single
    // digits, era years and full-width digits without separators. H31/5/1 is refused because the
    // Heisei era ended with April of its year 31; that day belongs to Reiwa.
    const Case cases[] = {{"2004/4/1", false}, {"2004/04/31", true}, {"", true}, {"2004/13/01", true},
                          {"2005/02/28", false}, {"R7.5.20", false}, {"平成16年4月1日", false}, {"２００４０４０１", false},
                          {"H31/5/1", true}};
    for (const Case& c : cases) {
        focusOn(dialog->fromDateEdit);
        dialog->fromDateEdit->setText(u8(c.text));
        // Moving to another widget triggers the check. A refused text pulls the focus back, an
        // accepted one lets it stay on the new widget.
        focusOn(dialog->showOption);
        if (c.refused) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.text;
            EXPECT_EQ(messages.shown()[0].text, u8("正しい日付を入力してください。"));
            EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
            EXPECT_EQ(QApplication::focusWidget(), dialog->fromDateEdit) << c.text;
            EXPECT_EQ(dialog->fromDateEdit->text(), u8(c.text)) << "the wrong text stays";
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.text;
            EXPECT_EQ(QApplication::focusWidget(), dialog->showOption);
        }
        messages.take();
    }

    // Two wrong boxes: one message, not an endless exchange between them.
    dialog->toDateEdit->setText(u8("x"));
    dialog->fromDateEdit->setText(u8("y"));
    // Leaving the first box brings its message and takes the focus back from the second. The
    // second box then loses the focus with a wrong text as well, but must stay silent, or the two
    // would go on forever.
    focusOn(dialog->fromDateEdit);
    focusOn(dialog->toDateEdit);
    EXPECT_EQ(messages.take().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), dialog->fromDateEdit);

    // すべて greys the box out under the focus: the focus moves on, silently.
    dialog->allOption->click();
    EXPECT_TRUE(messages.take().empty());
    EXPECT_NE(QApplication::focusWidget(), dialog->fromDateEdit);
}

TEST_F(ReportSettingsTest, RunChecksTheItemThenTheDatesThePeriodUses) {
    Book book = bookWithEntries();
    book.accounts.insert(account("7010", "ABC商事", "負債"));
    openDialog(std::move(book));
    struct Case {
        QRadioButton* period;
        const char* item;
        const char* from;
        const char* to;
        const char* message;  // nullptr: the ledger is shown
        QLineEdit* focus;     // where the focus goes after the message
    };
    // The first case has a wrong item and two wrong dates, and the item is the one reported. The
    // names must match exactly: a trailing space, lower case and full-width letters are refused.
    // The last two cases show that a date the period does not use may hold anything.
    const Case cases[] = {
        {dialog->anyPeriodOption, "現金 ", "x", "x", "現金 はリストにありません。", nullptr},
        {dialog->allOption, "abc商事", "", "", "abc商事はリストにありません。", nullptr},
        {dialog->allOption, "ＡＢＣ商事", "", "", "ＡＢＣ商事はリストにありません。", nullptr},
        {dialog->anyPeriodOption, "現金", "2004/02/30", "2004/05/31", "正しい日付を入力してください。",
         dialog->fromDateEdit},
        {dialog->anyPeriodOption, "現金", "2004/04/01", "5月", "正しい日付を入力してください。", dialog->toDateEdit},
        {dialog->fromStartOption, "現金", "", "2004/4/31", "正しい日付を入力してください。", dialog->toDateEdit},
        {dialog->fromStartOption, "現金", "not a date", "2004/4/30", nullptr, nullptr},
        {dialog->allOption, "ABC商事", "x", "x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A window left from the case before would make the null checks below fail and hide
        // whether this case ran a report.
        delete kept<LedgerWindow>();
        activateDialog();
        c.period->click();
        dialog->fromDateEdit->setText(u8(c.from));
        dialog->toDateEdit->setText(u8(c.to));
        focusOn(dialog->runButton);
        messages.take();  // the boxes' own checks as the focus leaves them
        runWith(c.item);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.item << c.to;
            EXPECT_EQ(messages.shown()[0].text, u8(c.message));
            EXPECT_EQ(kept<LedgerWindow>(), nullptr) << "no report runs";
            // A null focus in the table marks a refused item. For a wrong date the focus goes to
            // the box at fault, so that it can be corrected at once.
            if (c.focus) {
                EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message;
            } else {
                EXPECT_EQ(dialog->itemBox->currentText(), QString()) << "a refused item is cleared";
            }
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.item;
            ASSERT_NE(kept<LedgerWindow>(), nullptr) << c.item;
            EXPECT_EQ(kept<LedgerWindow>()->tableGroup->title(), u8(c.item));
        }
        messages.take();
    }
}

TEST_F(ReportSettingsTest, EnterInADateBoxRunsTheCheckWithoutLeavingIt) {
    openDialog(bookWithEntries());
    dialog->fromStartOption->click();
    focusOn(dialog->toDateEdit);
    dialog->toDateEdit->setText(u8("2004/04/00"));
    // Return reaches the default button while the focus stays in the box. The box's own check on
    // leaving does not run, so the single message comes from the run itself.
    press(Qt::Key_Return);
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("正しい日付を入力してください。")});
    EXPECT_EQ(kept<LedgerWindow>(), nullptr);

    // The focus is not set again: after the refusal it is still in this box, and the next Return
    // depends on that.
    dialog->toDateEdit->setText(u8("2004/04/30"));
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(kept<LedgerWindow>(), nullptr);
    EXPECT_TRUE(kept<LedgerWindow>()->isVisible());
}

// The list's item decides what runs: an account named like a statement
// still gets its ledger, and the statement stays the statement.
TEST_F(ReportSettingsTest, TheItemsKindChoosesTheReport) {
    // These accounts carry the names of statements, so the name alone cannot decide which report
    // is meant.
    Book book = bookWithEntries();
    book.accounts.insert(account("9001", "損益計算書", "資産"));
    book.accounts.insert(account("9002", "貸借対照表", "資産"));
    book.accounts.insert(account("9003", "仕訳帳", "資産"));
    openDialog(std::move(book));
    struct Case { QRadioButton* target; const char* item; const char* window; };
    const Case cases[] = {
        {dialog->accountOption, "買掛金", "LedgerWindow"},
        {dialog->accountOption, "損益計算書", "LedgerWindow"},
        {dialog->accountOption, "貸借対照表", "LedgerWindow"},
        {dialog->statementOption, "損益計算書", "IncomeStatementWindow"},
        {dialog->statementOption, "貸借対照表", "BalanceSheetWindow"},
        {dialog->accountOption, "仕訳帳", "LedgerWindow"},
        {dialog->statementOption, "仕訳帳", "JournalReportWindow"},
    };
    for (const Case& c : cases) {
        // Windows stay open after a run, so the ones from the case before are deleted. Otherwise
        // they would count as visible in the comparison below.
        delete kept<LedgerWindow>();
        delete kept<IncomeStatementWindow>();
        delete kept<BalanceSheetWindow>();
        delete kept<JournalReportWindow>();
        activateDialog();
        // Both steps are needed: the click selects the target, and the focus has to be on the
        // option so that leaving it refills the list.
        focusOn(c.target);
        c.target->click();
        focusOn(dialog->runButton);  // refills the list for the target
        runWith(c.item);
        EXPECT_TRUE(messages.take().empty()) << c.item;
        const std::vector<std::pair<const char*, QWidget*>> windows = {
            {"LedgerWindow", kept<LedgerWindow>()},
            {"IncomeStatementWindow", kept<IncomeStatementWindow>()},
            {"BalanceSheetWindow", kept<BalanceSheetWindow>()},
            {"JournalReportWindow", kept<JournalReportWindow>()}};
        // Checks each window against the expected name, so the right report must be visible and
        // the other three must not.
        for (const auto& [name, w] : windows)
            EXPECT_EQ(w != nullptr && w->isVisible(), std::string(name) == c.window) << c.item << " " << name;
        if (std::string(c.window) == "LedgerWindow") {
            ASSERT_NE(kept<LedgerWindow>(), nullptr);
            EXPECT_EQ(kept<LedgerWindow>()->tableGroup->title(), u8(c.item)) << "the account's own ledger";
        }
        // An item that was run stays in the box, whereas a refused one is cleared.
        EXPECT_EQ(dialog->itemBox->currentText(), u8(c.item));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    }
}

TEST_F(ReportSettingsTest, OpeningAgainBringsTheSameDialogCancelUnloadsIt) {
    openDialog(smallBook());
    // All three settings are moved away from their start values, so a dialog that was built anew
    // or reset would show.
    dialog->saveOption->click();
    dialog->fromStartOption->click();
    dialog->itemBox->setCurrentIndex(2);
    EXPECT_EQ(showDialog(), dialog);
    EXPECT_TRUE(dialog->saveOption->isChecked());
    EXPECT_TRUE(dialog->fromStartOption->isChecked());
    EXPECT_EQ(dialog->itemBox->currentText(), u8("買掛金"));

    dialog->cancelButton->click();
    // Cancel closes the dialog, and its object is expected to be gone after closed windows have
    // been unloaded. The next opening then starts from the defaults instead of the settings made
    // above.
    unloadClosedWindows();
    EXPECT_EQ(kept<ReportSettingsDialog>(), nullptr);

    openDialog(smallBook());
    EXPECT_TRUE(dialog->showOption->isChecked());
    EXPECT_TRUE(dialog->allOption->isChecked());
    EXPECT_EQ(dialog->itemBox->currentText(), u8("現金"));

    // Esc cancels as well.
    focusOn(dialog->allOption);
    press(Qt::Key_Escape);
    unloadClosedWindows();
    EXPECT_EQ(kept<ReportSettingsDialog>(), nullptr);
}

class ReportMenuTest : public MainWindowFixture {
protected:
    void TearDown() override {
        // The dialog was opened from the main window, so it is deleted before the base class takes
        // that window down.
        delete kept<ReportSettingsDialog>();
        MainWindowFixture::TearDown();
    }
};

TEST_F(ReportMenuTest, CtrlPOpensTheDialogOnceAndBringsItBack) {
    openWindow(smallBook());
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    ReportSettingsDialog* first = kept<ReportSettingsDialog>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(messages.take().empty()) << "no placeholder message";

    // Brings the main window to the front, as when the user returns to it with the dialog still
    // open. The second opening uses the menu action instead of the shortcut, and both must lead to
    // the same dialog.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->reportSettingsAction->trigger();
    EXPECT_EQ(kept<ReportSettingsDialog>(), first);
}

}  // namespace
}  // namespace morivane::test
