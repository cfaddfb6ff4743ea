/*
 * Edits the company name, closing period, fiscal year and business-year dates of the session's
 * book, as a wizard step or alone. Typed texts stay in the fields until takeInfo has typedInfo
 * check them and stores the result in the session. The two dates follow the closing period and
 * fiscal year through proposeYear until yearTyped_ is set. On closing, closeEvent reads mode_ and
 * advancing_ to tell a step forward from leaving the wizard, so advancing_ must be set before
 * close is called.
 */
#include "ui/books/basic_info_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "model/date.h"
#include "model/year_proposal.h"
#include "reports/report_period.h"
#include "reports/year_rules.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/books/new_book_wizard.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

BasicInfoDialog::BasicInfoDialog(BookSession& session, WindowRegistry& windows, QWidget* parent)
    : QDialog(parent),
      companyNameLabel(new QLabel(QStringLiteral("会社名"), this)),
      companyNameEdit(new QLineEdit(this)),
      closingPeriodLabel(new QLabel(QStringLiteral("決算期"), this)),
      closingPeriodEdit(new QLineEdit(this)),
      closingPeriodHint(new QLabel(QStringLiteral("例：3月期末、2月20日"), this)),
      fiscalYearLabel(new QLabel(QStringLiteral("年度"), this)),
      fiscalYearEdit(new QLineEdit(this)),
      fiscalYearHint(new QLabel(QStringLiteral("例：平成16年度、2004年度"), this)),
      businessYearLabel(new QLabel(QStringLiteral("会計期間"), this)),
      yearStartEdit(new QLineEdit(this)),
      yearTilde(new QLabel(QStringLiteral("〜"), this)),
      yearEndEdit(new QLineEdit(this)),
      backButton(new QPushButton(QStringLiteral("戻る(&B)"), this)),
      nextButton(new QPushButton(QStringLiteral("次へ(&N)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      changeButton(new QPushButton(QStringLiteral("変更(&H)"), this)),
      session_(session),
      windows_(windows) {
    setWindowTitle(QStringLiteral("基礎情報入力"));
    setFixedDialogFrame(this, 4680, 2790);

    companyNameLabel->setGeometry(8, 11, 48, 18);
    companyNameEdit->setGeometry(58, 8, 246, 24);
    closingPeriodLabel->setGeometry(8, 41, 48, 18);
    closingPeriodEdit->setGeometry(58, 38, 92, 24);
    closingPeriodHint->setGeometry(156, 41, 150, 18);
    fiscalYearLabel->setGeometry(8, 71, 48, 18);
    fiscalYearEdit->setGeometry(58, 68, 92, 24);
    fiscalYearHint->setGeometry(156, 71, 150, 18);
    businessYearLabel->setGeometry(8, 101, 48, 18);
    yearStartEdit->setGeometry(58, 98, 92, 24);
    yearTilde->setGeometry(153, 101, 14, 18);
    yearEndEdit->setGeometry(168, 98, 92, 24);
    // The limits also apply to setText, so a longer stored text is shown cut to this length.
    companyNameEdit->setMaxLength(50);
    closingPeriodEdit->setMaxLength(15);
    fiscalYearEdit->setMaxLength(15);

    const BookInfo& info = session_.book().info;
    companyNameEdit->setText(q(info.companyName));
    closingPeriodEdit->setText(q(info.closingPeriod));
    fiscalYearEdit->setText(q(info.fiscalYear));
    // A book that keeps no year yet shows the one its texts propose, to confirm.
    if (const auto year = yearToConfirm(info)) {
        yearStartEdit->setText(q(year->start.slashed()));
        yearEndEdit->setText(q(year->end.slashed()));
    }
    // A stored year counts as typed, so editing the texts above does not overwrite it. A merely
    // proposed year leaves this false and keeps following them.
    yearTyped_ = info.year.has_value();
    for (QLineEdit* e : {closingPeriodEdit, fiscalYearEdit})
        connect(e, &QLineEdit::textEdited, this, &BasicInfoDialog::proposeYear);
    // textEdited fires for the user's typing but not for setText, so the dates filled in by
    // proposeYear do not count as typed.
    for (QLineEdit* e : {yearStartEdit, yearEndEdit})
        connect(e, &QLineEdit::textEdited, this, [this] { yearTyped_ = true; });

    connect(changeButton, &QPushButton::clicked, this, &BasicInfoDialog::takeInfo);
    connect(nextButton, &QPushButton::clicked, this, &BasicInfoDialog::forward);
    connect(backButton, &QPushButton::clicked, this, &BasicInfoDialog::back);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    setMode(BasicInfoMode::Wizard);
}

// Shows the buttons of the mode and lays them out again from the right edge, so it can be called
// repeatedly on the same window.
void BasicInfoDialog::setMode(BasicInfoMode mode) {
    mode_ = mode;
    const bool wizard = mode == BasicInfoMode::Wizard;
    backButton->setVisible(wizard);
    nextButton->setVisible(wizard);
    changeButton->setVisible(!wizard);
    nextButton->setDefault(wizard);
    changeButton->setDefault(!wizard);
    // Each visible button takes 82 pixels: 78 of its own and a gap of 4. For a width W in wizard
    // mode, cancelButton starts at W-86, nextButton at W-168 and backButton at W-250.
    int x = width() - 8;
    for (QPushButton* b : {cancelButton, changeButton, nextButton, backButton}) {
        // isHidden tells what setVisible asked for even while the dialog itself is not shown, as
        // in the constructor; isVisible would be false for every button there.
        if (b->isHidden()) continue;
        x -= 82;
        b->setGeometry(x + 4, 142, 78, 30);
    }
}

// Texts that propose no year empty both dates, so a proposal from earlier texts does not linger.
void BasicInfoDialog::proposeYear() {
    if (yearTyped_) return;
    const auto year = proposeBusinessYear(closingPeriodEdit->text().toStdString(), fiscalYearEdit->text().toStdString());
    yearStartEdit->setText(year ? q(year->start.slashed()) : QString());
    yearEndEdit->setText(year ? q(year->end.slashed()) : QString());
}

std::optional<BookInfo> BasicInfoDialog::typedInfo() {
    // Starts from the book's own information so that whatever has no field here is carried over
    // unchanged.
    BookInfo info = session_.book().info;
    info.companyName = companyNameEdit->text().toStdString();
    info.closingPeriod = closingPeriodEdit->text().toStdString();
    info.fiscalYear = fiscalYearEdit->text().toStdString();
    const QString start = yearStartEdit->text().trimmed(), end = yearEndEdit->text().trimmed();
    // Only two empty fields mean no year; if just one is empty, both still go through the date
    // check.
    if (start.isEmpty() && end.isEmpty()) {
        info.year.reset();  // no year: the book goes by its journal, as before
        return info;
    }
    const auto first = Date::parse(start.toStdString()), last = Date::parse(end.toStdString());
    // The start is checked first and the first bad date ends the check, so one message appears at
    // a time, with the focus on the field it concerns.
    for (const auto& [day, edit] : {std::pair{first, yearStartEdit}, std::pair{last, yearEndEdit}}) {
        if (day) continue;
        messenger().tell(this, QString::fromUtf8(kInvalidDateMessage.data(), kInvalidDateMessage.size()),
                         MessageIcon::None);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return std::nullopt;
    }
    // Equal dates pass, giving a business year of a single day.
    if (*last < *first) {
        messenger().tell(this, QString::fromUtf8(kReversedPeriodMessage.data(), kReversedPeriodMessage.size()),
                         MessageIcon::None);
        yearStartEdit->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    info.year = BusinessYear{*first, *last};
    return info;
}

// Stores the typed information and closes the window; on a bad year it returns false with the book
// unchanged and the window still open.
bool BasicInfoDialog::takeInfo() {
    auto info = typedInfo();
    if (!info) return false;
    session_.setInfo(std::move(*info));
    // close runs closeEvent before it returns, and without this flag that would cancel the wizard.
    advancing_ = true;
    close();
    return true;
}

void BasicInfoDialog::forward() {
    // Checked before the editor opens, because takeInfo repeats the check only afterwards and the
    // next step would already be on screen.
    if (!typedInfo()) return;
    // The editor gets this window's parent, not this window, so it does not belong to a step that
    // is about to close.
    showAccountEditor(windows_, session_, AccountEditorMode::Wizard, parentWidget());
    takeInfo();
}

void BasicInfoDialog::back() {
    showWizardFirstStep(windows_, session_, parentWidget());
    // Hiding sends no close event, so the wizard is not cancelled and the typed texts are still
    // here when the step is shown again.
    hide();
}

void BasicInfoDialog::closeEvent(QCloseEvent* event) {
    windows_.release(this);
    // Leaving the wizard here ends it: an editor hidden behind this step
    // would otherwise come back later with a copy of a chart now dropped.
    if (mode_ == BasicInfoMode::Wizard && !advancing_) {
        // Only a hidden editor is closed; one on screen is left to the user.
        if (AccountEditor* editor = windows_.find<AccountEditor>(); editor && editor->isHidden())
            windows_.close<AccountEditor>();
        // As cancelling the first step: the book before the wizard, not half of an earlier one.
        session_.cancelWizard();
    }
    event->accept();
}

// Esc arrives here, and QDialog's own reject would hide the window without a close event. Going
// through the button makes Esc run closeEvent too.
void BasicInfoDialog::reject() { cancelButton->click(); }

BasicInfoDialog* showBasicInfoDialog(WindowRegistry& windows, BookSession& session, BasicInfoMode mode,
                                     QWidget* parent) {
    // The constructor ends in wizard mode, so the second callback is what applies the requested
    // one.
    return windows.show<BasicInfoDialog>([&] { return new BasicInfoDialog(session, windows, parent); },
                                         [mode](BasicInfoDialog& dialog) { dialog.setMode(mode); });
}

}  // namespace morivane
