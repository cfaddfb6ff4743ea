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

// Opens the report settings dialog over a small book and moves the focus and clicks through it as
// a user would. The item list Combo4 is refilled when the focus leaves Option1 or Option2, not
// when they are clicked, so the tests move the focus explicitly. Command2 checks the item, then
// the dates the chosen period uses, and opens the window that the item's text selects. Taking the
// messages also empties them, which keeps one step's messages out of the next. A last suite opens
// the dialog from the main window.
TEST_F(ReportSettingsTest, StartsWithTheChartListedAndTodayInDisabledBoxes) {
    openDialog(smallBook());
    EXPECT_EQ(dialog->windowTitle(), u8("表示・印刷設定"));
    EXPECT_EQ(dialog->size(), QSize(414, 275));
    const std::vector<std::pair<QWidget*, const char*>> captions = {
        {dialog->Frame3, "表示・印刷対象"}, {dialog->Option1, "勘定科目(&K)"}, {dialog->Option2, "財務諸表(&Z)"},
        {dialog->Label9, "項目選択"}, {dialog->Frame1, "表示・印刷設定"}, {dialog->Option3, "表示(&H)"},
        {dialog->Option4, "印刷(&P)"}, {dialog->Option5, "保存(&S)"}, {dialog->Frame5, "期間設定"},
        {dialog->Option8, "すべて(&A)"}, {dialog->Option7, "任意の期間(&N)"},
        {dialog->Option9, "期首から任意の日まで(&T)"},
        {dialog->Label3, "注意：この財務諸表では経過勘定の計算は一切行いません！"},
        {dialog->Label4, "厳密に計算を行いたい場合は仕訳を起こしてください。"},
        {dialog->Command2, "表示・印刷・Eｘｃｅｌ保存(&E)"}, {dialog->Command1, "キャンセル(&C)"},
    };
    for (const auto& [w, text] : captions) {
        // Buttons, group boxes and labels keep their caption under different accessors. One of the
        // casts fits and the others leave `shown` alone; a widget of another type would leave it
        // empty and fail the comparison.
        QString shown;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
        if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
        EXPECT_EQ(shown, u8(text)) << w->objectName().toStdString();
    }
    EXPECT_TRUE(dialog->Option1->isChecked());
    EXPECT_TRUE(dialog->Option3->isChecked());
    EXPECT_TRUE(dialog->Option8->isChecked());
    EXPECT_TRUE(dialog->Command2->isDefault());
    EXPECT_EQ(items(dialog->Combo4),
              (std::vector<QString>{u8("現金"), u8("普通預金"), u8("買掛金"), u8("売上高"), u8("仕入高"),
                                    u8("旅費交通費")}));
    EXPECT_EQ(dialog->Combo4->currentText(), u8("現金"));
    EXPECT_TRUE(dialog->Combo4->isEditable());
    // Qt gives an editable combo box a completer by default. Without it the typed text stays as it
    // is, which matters because the run goes by that text.
    EXPECT_EQ(dialog->Combo4->completer(), nullptr);
    const QString today = QString::fromStdString(todayText());
    EXPECT_EQ(dialog->Text2->text(), today);
    EXPECT_EQ(dialog->Text1->text(), today);
    EXPECT_FALSE(dialog->Text2->isEnabled());
    EXPECT_FALSE(dialog->Text1->isEnabled());
}

TEST_F(ReportSettingsTest, EmptyChartLeavesTheListEmptyAndTheBoxesOpen) {
    Book book = smallBook();
    book.accounts.assign({});
    openDialog(std::move(book));
    EXPECT_EQ(dialog->Combo4->count(), 0);
    EXPECT_EQ(dialog->Combo4->currentText(), QString());
    // With no account to list, the boxes are neither filled with today's date nor greyed, although
    // Option8 is checked as usual.
    EXPECT_TRUE(dialog->Text2->isEnabled() && dialog->Text1->isEnabled());
    EXPECT_TRUE(dialog->Text2->text().isEmpty() && dialog->Text1->text().isEmpty());
    EXPECT_TRUE(dialog->Option8->isChecked());

    dialog->Command2->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message is the item text followed by a fixed ending; with no item just the ending is
    // left.
    EXPECT_EQ(messages.shown()[0].text, u8("はリストにありません。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(Form6::current(), nullptr);
}

TEST_F(ReportSettingsTest, PeriodOptionsEnableTheBoxesTheyUse) {
    openDialog(smallBook());
    struct Case { QRadioButton* option; bool from; bool to; };
    // Text2 is the start of the period and Text1 its end: Option7 uses both, Option9 the end
    // alone, Option8 neither. Option9 is reached from both sides, so boxes are seen being switched
    // on as well as off.
    const Case cases[] = {
        {dialog->Option7, true, true}, {dialog->Option9, false, true}, {dialog->Option8, false, false},
        {dialog->Option9, false, true}, {dialog->Option7, true, true},
    };
    for (const Case& c : cases) {
        c.option->click();
        EXPECT_EQ(dialog->Text2->isEnabled(), c.from) << c.option->objectName().toStdString();
        EXPECT_EQ(dialog->Text1->isEnabled(), c.to) << c.option->objectName().toStdString();
    }
}

TEST_F(ReportSettingsTest, LeavingATargetOptionRefillsTheListWhetherSelectedOrNot) {
    openDialog(smallBook());
    const std::vector<QString> statements = {u8("損益計算書"), u8("貸借対照表"), u8("仕訳帳"),
                                             u8("合計残高試算表"), u8("月次推移"), u8("帳簿の点検")};

    focusOn(dialog->Option2);
    dialog->Option2->click();
    EXPECT_EQ(dialog->Combo4->count(), 6) << "the click alone refills nothing";
    focusOn(dialog->Combo4);
    EXPECT_EQ(items(dialog->Combo4), statements);
    EXPECT_EQ(dialog->Combo4->currentText(), u8("損益計算書"));

    // Passing the focus through 勘定科目 while 財務諸表 stays selected.
    dialog->Combo4->setCurrentIndex(1);
    focusOn(dialog->Option1);
    focusOn(dialog->Command1);
    EXPECT_TRUE(dialog->Option2->isChecked());
    EXPECT_EQ(dialog->Combo4->count(), 6);
    // The chart and the statements both have six entries here, so it is the text that shows which
    // list is loaded.
    EXPECT_EQ(dialog->Combo4->currentText(), u8("現金"));

    // Back through 財務諸表: the earlier choice is dropped.
    dialog->Combo4->setCurrentIndex(1);
    focusOn(dialog->Option2);
    focusOn(dialog->Option1);
    EXPECT_EQ(items(dialog->Combo4), statements);
    EXPECT_EQ(dialog->Combo4->currentIndex(), 0);

    // Accounts added since the dialog opened appear with the next refill.
    Book book = smallBook();
    book.accounts.insert(account("0100", "小口現金", "資産"));
    session.setAccounts(book.accounts);
    // The focus has stayed on Option1 since the last step, so the list is not refilled until it
    // moves on.
    EXPECT_EQ(dialog->Combo4->count(), static_cast<int>(statements.size()));
    focusOn(dialog->Command1);
    // Account 0100 comes before the others in the chart, and the list follows that order.
    EXPECT_EQ(dialog->Combo4->itemText(0), u8("小口現金"));

    // The focus leaves 財務諸表 for another window and comes back straight to
    // the list: that too leaves the option.
    focusOn(dialog->Option2);
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &other);
    // While another window is active this merely notes where the dialog's focus will be. The list
    // therefore still has its 7 accounts, the six and 小口現金, until the dialog is active again.
    dialog->Combo4->setFocus(Qt::MouseFocusReason);  // the click that brings the dialog back
    EXPECT_EQ(dialog->Combo4->count(), 7);
    activateDialog();
    EXPECT_EQ(QApplication::focusWidget(), dialog->Combo4);
    // Coming back straight to the list must count as leaving Option2, or the accounts would still
    // be listed under 財務諸表.
    EXPECT_EQ(items(dialog->Combo4), statements);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportSettingsTest, BalanceSheetTakesNoFromDate) {
    openDialog(smallBook());
    dialog->Option7->click();
    focusOn(dialog->Combo4);
    dialog->Combo4->setEditText(u8("貸借対照表"));
    // The rule for the balance sheet is applied when the focus leaves the list, not while the text
    // changes. Option7 is switched off, the choice falls back to Option8, and that greys both
    // boxes.
    focusOn(dialog->Command1);
    EXPECT_FALSE(dialog->Option7->isEnabled());
    EXPECT_TRUE(dialog->Option8->isChecked());
    EXPECT_FALSE(dialog->Text2->isEnabled());
    EXPECT_FALSE(dialog->Text1->isEnabled());

    // Another text gives 任意の期間 back, but すべて stays chosen.
    focusOn(dialog->Combo4);
    dialog->Combo4->setEditText(u8("現金"));
    focusOn(dialog->Option9);
    EXPECT_TRUE(dialog->Option7->isEnabled());
    EXPECT_TRUE(dialog->Option8->isChecked());

    // With another period chosen the rule only greys the option out.
    dialog->Option9->click();
    focusOn(dialog->Combo4);
    dialog->Combo4->setEditText(u8("貸借対照表"));
    focusOn(dialog->Text1);
    EXPECT_FALSE(dialog->Option7->isEnabled());
    EXPECT_TRUE(dialog->Option9->isChecked());
    // Option9 uses the end date alone, which a balance sheet can take, so its box stays open.
    EXPECT_TRUE(dialog->Text1->isEnabled());
}

TEST_F(ReportSettingsTest, DateBoxKeepsTheFocusUntilItHoldsADate) {
    openDialog(smallBook());
    dialog->Option7->click();
    struct Case { const char* text; bool refused; };
    // Dates may lack leading zeros, use era years or be written in full-width digits. 平成16年 is
    // 2004. H31/5/1 is refused because that era ended on 30 April 2019, one day earlier;
    // 2004/04/31 is refused because April has 30 days.
    const Case cases[] = {{"2004/4/1", false}, {"2004/04/31", true}, {"", true}, {"2004/13/01", true},
                          {"2005/02/28", false}, {"R7.5.20", false}, {"平成16年4月1日", false}, {"２００４０４０１", false},
                          {"H31/5/1", true}};
    for (const Case& c : cases) {
        focusOn(dialog->Text2);
        dialog->Text2->setText(u8(c.text));
        focusOn(dialog->Option3);
        if (c.refused) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.text;
            EXPECT_EQ(messages.shown()[0].text, u8("正しい日付を入力してください。"));
            EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
            EXPECT_EQ(QApplication::focusWidget(), dialog->Text2) << c.text;
            EXPECT_EQ(dialog->Text2->text(), u8(c.text)) << "the wrong text stays";
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.text;
            EXPECT_EQ(QApplication::focusWidget(), dialog->Option3);
        }
        messages.take();
    }

    // Two wrong boxes: one message, not an endless exchange between them.
    dialog->Text1->setText(u8("x"));
    dialog->Text2->setText(u8("y"));
    focusOn(dialog->Text2);
    // Leaving Text2 is refused and pulls the focus back out of Text1. That return must not set off
    // the check of Text1 as well, or the two boxes would go on sending the focus to each other.
    focusOn(dialog->Text1);
    EXPECT_EQ(messages.take().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Text2);

    // すべて greys the box out under the focus: the focus moves on, silently.
    dialog->Option8->click();
    // Text2 still holds the refused y, so the check must not speak when the focus is taken from a
    // box that is being switched off.
    EXPECT_TRUE(messages.take().empty());
    EXPECT_NE(QApplication::focusWidget(), dialog->Text2);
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
    // The item comes first: in the first case both dates are wrong too, but the message is about
    // the item. Names must match exactly, so a trailing space, small letters or full-width letters
    // are refused. Dates outside the period's use are ignored: with Option9 the start may be "not
    // a date", with Option8 both may be x.
    const Case cases[] = {
        {dialog->Option7, "現金 ", "x", "x", "現金 はリストにありません。", nullptr},
        {dialog->Option8, "abc商事", "", "", "abc商事はリストにありません。", nullptr},
        {dialog->Option8, "ＡＢＣ商事", "", "", "ＡＢＣ商事はリストにありません。", nullptr},
        {dialog->Option7, "現金", "2004/02/30", "2004/05/31", "正しい日付を入力してください。", dialog->Text2},
        {dialog->Option7, "現金", "2004/04/01", "5月", "正しい日付を入力してください。", dialog->Text1},
        {dialog->Option9, "現金", "", "2004/4/31", "正しい日付を入力してください。", dialog->Text1},
        {dialog->Option9, "現金", "not a date", "2004/4/30", nullptr, nullptr},
        {dialog->Option8, "ABC商事", "x", "x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A ledger window left from an earlier case would be mistaken for this one's result.
        delete Form6::current();
        activateDialog();
        c.period->click();
        dialog->Text2->setText(u8(c.from));
        dialog->Text1->setText(u8(c.to));
        focusOn(dialog->Command2);
        messages.take();  // the boxes' own checks as the focus leaves them
        runWith(c.item);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), 1u) << c.item << c.to;
            EXPECT_EQ(messages.shown()[0].text, u8(c.message));
            EXPECT_EQ(Form6::current(), nullptr) << "no report runs";
            // A wrong date sends the focus to its box for correction; a wrong item is cleared from
            // the list instead.
            if (c.focus) {
                EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message;
            } else {
                EXPECT_EQ(dialog->Combo4->currentText(), QString()) << "a refused item is cleared";
            }
        } else {
            EXPECT_TRUE(messages.shown().empty()) << c.item;
            ASSERT_NE(Form6::current(), nullptr) << c.item;
            EXPECT_EQ(Form6::current()->Frame1->title(), u8(c.item));
        }
        messages.take();
    }
}

TEST_F(ReportSettingsTest, EnterInADateBoxRunsTheCheckWithoutLeavingIt) {
    openDialog(bookWithEntries());
    dialog->Option9->click();
    focusOn(dialog->Text1);
    dialog->Text1->setText(u8("2004/04/00"));
    press(Qt::Key_Return);
    // Return presses the default button while the focus stays in the box. The one message comes
    // from the run's check, as the box's own check waits for the focus to leave.
    EXPECT_EQ(messages.take(), std::vector<QString>{u8("正しい日付を入力してください。")});
    EXPECT_EQ(Form6::current(), nullptr);

    dialog->Text1->setText(u8("2004/04/30"));
    press(Qt::Key_Return);
    EXPECT_TRUE(messages.take().empty());
    ASSERT_NE(Form6::current(), nullptr);
    EXPECT_TRUE(Form6::current()->isVisible());
}

TEST_F(ReportSettingsTest, TheTextAloneChoosesTheReport) {
    Book book = bookWithEntries();
    // Accounts that bear a statement's name produce that statement.
    book.accounts.insert(account("9001", "損益計算書", "資産"));
    book.accounts.insert(account("9002", "貸借対照表", "資産"));
    book.accounts.insert(account("9003", "仕訳帳", "資産"));
    openDialog(std::move(book));
    struct Case { QRadioButton* target; const char* item; const char* window; };
    const Case cases[] = {
        {dialog->Option1, "買掛金", "Form6"},
        {dialog->Option1, "損益計算書", "Form9"},
        {dialog->Option1, "貸借対照表", "Form10"},
        {dialog->Option2, "損益計算書", "Form9"},
        {dialog->Option2, "貸借対照表", "Form10"},
        {dialog->Option1, "仕訳帳", "JournalReportWindow"},
        {dialog->Option2, "仕訳帳", "JournalReportWindow"},
    };
    for (const Case& c : cases) {
        // The four windows are removed so that what is visible afterwards was opened by this case.
        delete Form6::current();
        delete Form9::current();
        delete Form10::current();
        delete JournalReportWindow::current();
        activateDialog();
        // The focus goes to the option before the click, because it is leaving the option that
        // loads the matching list.
        focusOn(c.target);
        c.target->click();
        focusOn(dialog->Command2);  // refills the list for the target
        runWith(c.item);
        EXPECT_TRUE(messages.take().empty()) << c.item;
        const std::vector<std::pair<const char*, QWidget*>> windows = {
            {"Form6", Form6::current()}, {"Form9", Form9::current()}, {"Form10", Form10::current()},
            {"JournalReportWindow", JournalReportWindow::current()}};
        // One comparison covers both sides: the expected window must be visible, and the other
        // three must be absent or hidden.
        for (const auto& [name, w] : windows)
            EXPECT_EQ(w != nullptr && w->isVisible(), std::string(name) == c.window) << c.item << " " << name;
        EXPECT_EQ(dialog->Combo4->currentText(), u8(c.item));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    }
}

TEST_F(ReportSettingsTest, OpeningAgainBringsTheSameDialogCancelUnloadsIt) {
    openDialog(smallBook());
    // Three choices that differ from the start state, so a dialog made anew could not pass for the
    // old one.
    dialog->Option5->click();
    dialog->Option9->click();
    dialog->Combo4->setCurrentIndex(2);
    EXPECT_EQ(Form12::openOrRaise(session, nullptr), dialog);
    EXPECT_TRUE(dialog->Option5->isChecked());
    EXPECT_TRUE(dialog->Option9->isChecked());
    EXPECT_EQ(dialog->Combo4->currentText(), u8("買掛金"));

    dialog->Command1->click();
    unloadClosedWindows();
    EXPECT_EQ(Form12::current(), nullptr);

    // After a cancel the dialog is built again and none of the earlier choices survive.
    openDialog(smallBook());
    EXPECT_TRUE(dialog->Option3->isChecked());
    EXPECT_TRUE(dialog->Option8->isChecked());
    EXPECT_EQ(dialog->Combo4->currentText(), u8("現金"));

    // Esc cancels as well.
    focusOn(dialog->Option8);
    press(Qt::Key_Escape);
    unloadClosedWindows();
    EXPECT_EQ(Form12::current(), nullptr);
}

class ReportMenuTest : public MainWindowFixture {
protected:
    void TearDown() override {
        // The dialog can still be open when a test ends, so it goes before the base class takes
        // down the main window; deleting null does nothing.
        delete Form12::current();
        MainWindowFixture::TearDown();
    }
};

TEST_F(ReportMenuTest, CtrlPOpensTheDialogOnceAndBringsItBack) {
    openWindow(smallBook());
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    Form12* first = Form12::current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(messages.take().empty()) << "no placeholder message";

    // The dialog has taken the front, so the main window is activated before the command is given
    // a second time, now through the menu action.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->hyoujiAction->trigger();
    EXPECT_EQ(Form12::current(), first);
}

}  // namespace
}  // namespace morivane::test
