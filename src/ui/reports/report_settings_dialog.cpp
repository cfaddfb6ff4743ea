#include "ui/reports/report_settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "model/date.h"
#include "reports/balance_sheet.h"
#include "reports/book_check.h"
#include "reports/income_statement.h"
#include "reports/journal_report.h"
#include "reports/ledger.h"
#include "reports/monthly_trend.h"
#include "reports/trial_balance.h"
#include "ui/reports/balance_sheet_window.h"
#include "ui/reports/book_check_window.h"
#include "ui/reports/monthly_trend_window.h"
#include "ui/reports/trial_balance_window.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/reports/income_statement_window.h"
#include "ui/reports/journal_report_window.h"
#include "ui/reports/ledger_window.h"
#include "ui/widgets/messenger.h"
#include "ui/output/report_export_hook.h"
#include "ui/widgets/twips.h"

namespace morivane {

namespace {

QPointer<Form12> openDialog;

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromStdString(text); }

const char* const kIncomeStatement = "損益計算書";
const char* const kBalanceSheet = "貸借対照表";
QString journalReportName() { return qs(std::string(kJournalReportName)); }
const char* const kTrialBalance = "合計残高試算表";
const char* const kMonthlyTrend = "月次推移";
const char* const kBookCheck = "帳簿の点検";

}  // namespace

Form12::Form12(BookSession& session, QWidget* owner)
    : QDialog(owner), session_(session) {
    setObjectName(QStringLiteral("Form12"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u8("表示・印刷設定"));
    setFixedDialogFrame(this, 6210, 4125);
    buildControls();
    load();
    reportExporter().prepare();

    // The options' validation and the boxes' lost-focus checks run when the
    // focus moves from one control of the dialog to another. A trip to
    // another window in between does not count: the control in use stays
    // the dialog's current one until the focus comes back.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* to = controlOf(now);
        if (!to) return;
        QWidget* from = currentControl_;
        currentControl_ = to;
        if (!refocusing_ && from && from != to) focusMoved(from, to);
    });
}

// The controls lose the focus while they are destroyed, after this part of
// the dialog is gone.
Form12::~Form12() { disconnect(focusWatch_); }

Form12* Form12::openOrRaise(BookSession& session, QWidget* owner) {
    if (openDialog) {
        openDialog->bringToFront();
        return openDialog;
    }
    openDialog = new Form12(session, owner);
    openDialog->show();
    return openDialog;
}

Form12* Form12::current() { return openDialog; }

void Form12::buildControls() {
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    };
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    Frame3 = named(new QGroupBox(u8("表示・印刷対象"), this), "Frame3");
    place(Frame3, 120, 120, 3255, 1695);
    Option1 = named(new QRadioButton(u8("勘定科目(&K)"), Frame3), "Option1");
    place(Option1, 240, 330, 1440, 300);
    Option2 = named(new QRadioButton(u8("財務諸表(&Z)"), Frame3), "Option2");
    place(Option2, 1740, 330, 1440, 300);
    Option1->setChecked(true);
    Label9 = named(new QLabel(u8("項目選択"), Frame3), "Label9");
    place(Label9, 240, 780, 1200, 240);
    Combo4 = named(new QComboBox(Frame3), "Combo4");
    Combo4->setEditable(true);
    Combo4->setCompleter(nullptr);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    Combo4->setMaxVisibleItems(20);
    place(Combo4, 480, 1080, 2295, 360);

    Frame1 = named(new QGroupBox(u8("表示・印刷設定"), this), "Frame1");
    place(Frame1, 120, 1920, 3255, 855);
    Option3 = named(new QRadioButton(u8("表示(&H)"), Frame1), "Option3");
    place(Option3, 240, 390, 960, 300);
    Option4 = named(new QRadioButton(u8("印刷(&P)"), Frame1), "Option4");
    place(Option4, 1230, 390, 960, 300);
    Option5 = named(new QRadioButton(u8("保存(&S)"), Frame1), "Option5");
    place(Option5, 2220, 390, 960, 300);
    Option3->setChecked(true);

    periodFrame_ = PeriodFrame::build(this, 3480, 120);
    Frame5 = periodFrame_.Frame5;
    Option8 = periodFrame_.Option8;
    Option7 = periodFrame_.Option7;
    Option9 = periodFrame_.Option9;
    Text2 = periodFrame_.Text2;
    Text1 = periodFrame_.Text1;

    Label3 = named(new QLabel(u8("注意：この財務諸表では経過勘定の計算は一切行いません！"), this), "Label3");
    place(Label3, 120, 2880, 6000, 240);
    Label4 = named(new QLabel(u8("厳密に計算を行いたい場合は仕訳を起こしてください。"), this), "Label4");
    place(Label4, 120, 3150, 6000, 240);

    Command2 = named(new QPushButton(u8("表示・印刷・Eｘｃｅｌ保存(&E)"), this), "Command2");
    place(Command2, 120, 3510, 3255, 450);
    Command2->setDefault(true);
    Command1 = named(new QPushButton(u8("キャンセル(&C)"), this), "Command1");
    place(Command1, 3480, 3510, 2655, 450);

    connect(Command2, &QPushButton::clicked, this, &Form12::run);
    // Esc rejects the dialog, which closes and unloads it like the button.
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

void Form12::load() {
    fillAccounts();
    if (Combo4->count() == 0) return;
    const QString today = qs(todayText());
    Text1->setText(today);
    Text2->setText(today);
    Text1->setEnabled(false);
    Text2->setEnabled(false);
}

void Form12::fillAccounts() {
    QStringList names;
    const AccountList& accounts = session_.book().accounts;
    names.reserve(static_cast<qsizetype>(accounts.size()));
    for (const Account& a : accounts) names.push_back(qs(a.name));
    Combo4->clear();
    Combo4->addItems(names);
    Combo4->setCurrentIndex(names.isEmpty() ? -1 : 0);
    if (names.isEmpty()) Combo4->setEditText(QString());
}

void Form12::fillStatements() {
    Combo4->clear();
    Combo4->addItems({u8(kIncomeStatement), u8(kBalanceSheet), journalReportName(), u8(kTrialBalance),
                      u8(kMonthlyTrend), u8(kBookCheck)});
    Combo4->setCurrentIndex(0);
}

void Form12::applyPeriodOption() { periodFrame_.applyOption(); }

void Form12::applyItemRule() {
    // The balance sheet has an as-at date only; it takes no from-date.
    if (Combo4->currentText() == u8(kBalanceSheet) || Combo4->currentText() == u8(kTrialBalance)) {
        Option7->setEnabled(false);
        if (Option7->isChecked()) Option8->setChecked(true);
    } else {
        Option7->setEnabled(true);
    }
}

bool Form12::checkDateBox(QLineEdit* box) {
    if (Date::parse(box->text().toStdString())) return true;
    messenger().tell(this, qs(std::string(kInvalidDateMessage)), MessageIcon::None);
    // The box is the current control again, also while the dialog waits to
    // be active after the message.
    currentControl_ = box;
    refocusing_ = true;
    box->setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    return false;
}

QWidget* Form12::controlOf(QWidget* widget) const {
    const std::initializer_list<QWidget*> controls = {Option1, Option2, Combo4, Option3, Option4, Option5,
                                                      Option8, Option7, Option9, Text2, Text1,
                                                      Command2, Command1};
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        for (QWidget* c : controls)
            if (w == c) return c;
        // A message box or another window is not a control; the list's popup
        // belongs to the list.
        if (w->isWindow() && w->windowType() != Qt::Popup) return nullptr;
    }
    return nullptr;
}

void Form12::focusMoved(QWidget* from, QWidget* /*to*/) {
    // Neither target option looks at whether it is selected: passing the
    // focus through one refills the list.
    if (from == Option1) {
        fillAccounts();
    } else if (from == Option2) {
        fillStatements();
    } else if (from == Combo4) {
        applyItemRule();
    } else if (from == Text2 || from == Text1) {
        // A box greyed out by a period option that does not use it loses the
        // focus without a word.
        auto* box = static_cast<QLineEdit*>(from);
        if (box->isEnabled()) checkDateBox(box);
    }
}

void Form12::run() {
    const QString item = Combo4->currentText();
    int found = -1;
    for (int i = 0; i < Combo4->count() && found < 0; ++i)
        if (Combo4->itemText(i) == item) found = i;
    if (found < 0) {
        Combo4->setEditText(QString());
        messenger().tell(this, item + u8("はリストにありません。"), MessageIcon::Error);
        return;
    }
    Combo4->setCurrentIndex(found);
    Combo4->setEditText(item);

    // A report never runs with a period date that is not a date.
    if (Option7->isChecked() && (!checkDateBox(Text2) || !checkDateBox(Text1))) return;
    if (Option9->isChecked() && !checkDateBox(Text1)) return;

    // The text alone decides; the target options play no part.
    if (item == u8(kIncomeStatement))
        PL(item);
    else if (item == u8(kBalanceSheet))
        BS(item);
    else if (item == journalReportName())
        shiwakechou(item);
    else if (item == u8(kTrialBalance))
        trialBalanceReport();
    else if (item == u8(kMonthlyTrend))
        monthlyTrendReport();
    else if (item == u8(kBookCheck))
        bookCheckReport();
    else
        soukanjou(item);
}

ReportPeriod Form12::period() const { return periodFrame_.period(); }

ReportOutput Form12::output() const {
    if (Option4->isChecked()) return ReportOutput::Print;
    if (Option5->isChecked()) return ReportOutput::Save;
    return ReportOutput::Show;
}

void Form12::bringToFront() {
    show();
    raise();
    activateWindow();
}

QWidget* Form12::resultOwner() const { return parentWidget(); }

void Form12::soukanjou(const QString& accountName) {
    const std::string name = accountName.toStdString();
    const Book& book = session_.book();
    QString shownPeriod;  // empty while nothing is listed
    produce(period(),
            {[&] {
                 Form6* window = Form6::reuse(resultOwner());
                 window->showPeriod(shownPeriod);
                 return static_cast<ReportWindow*>(window);
             },
             Form6::current(),
             [&](const PeriodRange& range) {
                 shownPeriod = Form6::periodText(range);
                 return ledger(book, name, range);
             },
             accountName});
}

void Form12::PL(const QString& /*item*/) {
    const Book& book = session_.book();
    produce(period(), {[this] { return static_cast<ReportWindow*>(Form9::reuse(resultOwner())); },
                       Form9::current(),
                       [&](const PeriodRange& range) { return incomeStatement(book, range); }, std::nullopt});
}

void Form12::BS(const QString& /*item*/) {
    // The balance sheet has an as-at date only: should 任意の期間 still be
    // selected (the list's text typed and run without leaving it), the sheet
    // stands at the to-date and the from-date plays no part.
    ReportPeriod asAt = period();
    if (asAt.kind == ReportPeriod::Kind::AnyPeriod) asAt.kind = ReportPeriod::Kind::FromStart;
    const Book& book = session_.book();
    produce(asAt, {[this] { return static_cast<ReportWindow*>(Form10::reuse(resultOwner())); },
                   Form10::current(),
                   [&](const PeriodRange& range) { return balanceSheet(book, range); }, std::nullopt});
}

void Form12::shiwakechou(const QString& /*item*/) {
    const Book& book = session_.book();
    produce(period(), {[this] { return static_cast<ReportWindow*>(JournalReportWindow::reuse(resultOwner())); },
                       JournalReportWindow::current(),
                       [&](const PeriodRange& range) { return journalReport(book, range); }, std::nullopt});
}

void Form12::trialBalanceReport() {
    // As at a date, as the balance sheet: 任意の期間 stands at its to-date.
    ReportPeriod asAt = period();
    if (asAt.kind == ReportPeriod::Kind::AnyPeriod) asAt.kind = ReportPeriod::Kind::FromStart;
    const Book& book = session_.book();
    produce(asAt, {[this] { return static_cast<ReportWindow*>(TrialBalanceWindow::reuse(resultOwner())); },
                   TrialBalanceWindow::current(),
                   [&](const PeriodRange& range) { return trialBalance(book, range); }, std::nullopt});
}

void Form12::monthlyTrendReport() {
    // Every month of the journal, whatever the period options say.
    const Book& book = session_.book();
    produce(ReportPeriod{}, {[this] { return static_cast<ReportWindow*>(MonthlyTrendWindow::reuse(resultOwner())); },
                             MonthlyTrendWindow::current(),
                             [&](const PeriodRange&) -> ReportResult<ReportTable> {
                                 auto trend = monthlyTrend(book);
                                 if (auto* e = std::get_if<ReportError>(&trend)) return *e;
                                 return std::move(std::get<MonthlyTrend>(trend).table);
                             },
                             std::nullopt});
}

void Form12::bookCheckReport() {
    // A book without entries is checked too: no period is looked at.
    const auto findings = checkBook(session_.book(), CheckOrder::Listed);
    ReportTable table = checkTable(findings);
    table.frameCaption = findings.empty() ? std::string(kNoProblemsMessage)
                                          : "問題が " + std::to_string(findings.size()) + " 件見つかりました。";
    ReportWindow* window = BookCheckWindow::reuse(resultOwner());
    window->showTable(std::move(table));
    switch (output()) {
    case ReportOutput::Show: break;
    case ReportOutput::Print: reportExporter().print(window->kind(), window->table(), window); break;
    case ReportOutput::Save: reportExporter().chooseFile(window->kind(), window->table(), window); break;
    }
}

void Form12::produce(const ReportPeriod& chosen, const ReportRun& run) {
    Messenger& m = messenger();
    const PeriodResult resolved = resolvePeriod(session_.book().journal, chosen);
    if (const auto* failure = std::get_if<PeriodFailure>(&resolved)) {
        const QString text = qs(failure->message);
        switch (failure->kind) {
        case PeriodFailure::Kind::InvalidFromDate:
        case PeriodFailure::Kind::InvalidToDate:
            m.tell(this, text, MessageIcon::None);
            (failure->kind == PeriodFailure::Kind::InvalidFromDate ? Text2 : Text1)
                ->setFocus(Qt::OtherFocusReason);
            return;
        case PeriodFailure::Kind::NoJournal:
            m.tell(this, text, MessageIcon::Error);
            return;
        case PeriodFailure::Kind::NothingToReport:
            if (run.openWindow) run.openWindow->hide();
            m.tell(this, text, MessageIcon::None);
            bringToFront();
            return;
        case PeriodFailure::Kind::FromAfterTo:
        case PeriodFailure::Kind::BadEntry:
            break;
        }
        // The window was opened before the period was looked at: it stays, empty.
        ReportWindow* window = run.reuseWindow();
        if (run.emptyCaption) window->setFrameCaption(*run.emptyCaption);
        window->showEmpty();
        window->placeBeside(this);
        if (failure->kind == PeriodFailure::Kind::FromAfterTo) {
            m.tell(window, text, MessageIcon::None);
            bringToFront();
            Text2->setFocus(Qt::OtherFocusReason);
        } else {
            m.tell(window, text, MessageIcon::Error);
        }
        return;
    }

    ReportResult<ReportTable> result = run.compute(std::get<PeriodRange>(resolved));
    ReportWindow* window = run.reuseWindow();
    if (auto* error = std::get_if<ReportError>(&result)) {
        // A book made elsewhere may hold texts no figure can come from: no
        // partial rows.
        if (run.emptyCaption) window->setFrameCaption(*run.emptyCaption);
        window->showEmpty();
        window->placeBeside(this);
        m.tell(window, qs(error->message), MessageIcon::Error);
        return;
    }
    window->showTable(std::move(std::get<ReportTable>(result)));
    window->placeBeside(this);
    switch (output()) {
    case ReportOutput::Show: break;
    case ReportOutput::Print: reportExporter().print(window->kind(), window->table(), window); break;
    case ReportOutput::Save: reportExporter().chooseFile(window->kind(), window->table(), window); break;
    }
}

}  // namespace morivane
