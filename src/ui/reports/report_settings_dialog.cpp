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
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromStdString(text); }

const char* const kIncomeStatement = "損益計算書";
const char* const kBalanceSheet = "貸借対照表";
QString journalReportName() { return qs(std::string(kJournalReportName)); }
const char* const kTrialBalance = "合計残高試算表";
const char* const kMonthlyTrend = "月次推移";
const char* const kBookCheck = "帳簿の点検";

}  // namespace

ReportSettingsDialog::ReportSettingsDialog(BookSession& session, WindowRegistry& windows, QWidget* owner)
    : QDialog(owner), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("ReportSettingsDialog"));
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
ReportSettingsDialog::~ReportSettingsDialog() { disconnect(focusWatch_); }

void ReportSettingsDialog::buildControls() {
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    };
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    targetGroup = named(new QGroupBox(u8("表示・印刷対象"), this), "targetGroup");
    place(targetGroup, 120, 120, 3255, 1695);
    accountOption = named(new QRadioButton(u8("勘定科目(&K)"), targetGroup), "accountOption");
    place(accountOption, 240, 330, 1440, 300);
    statementOption = named(new QRadioButton(u8("財務諸表(&Z)"), targetGroup), "statementOption");
    place(statementOption, 1740, 330, 1440, 300);
    accountOption->setChecked(true);
    itemLabel = named(new QLabel(u8("項目選択"), targetGroup), "itemLabel");
    place(itemLabel, 240, 780, 1200, 240);
    itemBox = named(new QComboBox(targetGroup), "itemBox");
    itemBox->setEditable(true);
    itemBox->setCompleter(nullptr);
    itemBox->setInsertPolicy(QComboBox::NoInsert);
    itemBox->setMaxVisibleItems(20);
    place(itemBox, 480, 1080, 2295, 360);

    outputGroup = named(new QGroupBox(u8("表示・印刷設定"), this), "outputGroup");
    place(outputGroup, 120, 1920, 3255, 855);
    showOption = named(new QRadioButton(u8("表示(&H)"), outputGroup), "showOption");
    place(showOption, 240, 390, 960, 300);
    printOption = named(new QRadioButton(u8("印刷(&P)"), outputGroup), "printOption");
    place(printOption, 1230, 390, 960, 300);
    saveOption = named(new QRadioButton(u8("保存(&S)"), outputGroup), "saveOption");
    place(saveOption, 2220, 390, 960, 300);
    showOption->setChecked(true);

    periodFrame_ = PeriodFrame::build(this, 3480, 120);
    periodGroup = periodFrame_.group;
    allOption = periodFrame_.allOption;
    anyPeriodOption = periodFrame_.anyPeriodOption;
    fromStartOption = periodFrame_.fromStartOption;
    fromDateEdit = periodFrame_.fromDateEdit;
    toDateEdit = periodFrame_.toDateEdit;

    noAccrualsLabel =
        named(new QLabel(u8("注意：この財務諸表では経過勘定の計算は一切行いません！"), this), "noAccrualsLabel");
    place(noAccrualsLabel, 120, 2880, 6000, 240);
    adviceLabel = named(new QLabel(u8("厳密に計算を行いたい場合は仕訳を起こしてください。"), this), "adviceLabel");
    place(adviceLabel, 120, 3150, 6000, 240);

    runButton = named(new QPushButton(u8("表示・印刷・Eｘｃｅｌ保存(&E)"), this), "runButton");
    place(runButton, 120, 3510, 3255, 450);
    runButton->setDefault(true);
    cancelButton = named(new QPushButton(u8("キャンセル(&C)"), this), "cancelButton");
    place(cancelButton, 3480, 3510, 2655, 450);

    connect(runButton, &QPushButton::clicked, this, &ReportSettingsDialog::run);
    // Esc rejects the dialog, which closes and unloads it like the button.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportSettingsDialog::load() {
    fillAccounts();
    if (itemBox->count() == 0) return;
    const QString today = qs(todayText());
    toDateEdit->setText(today);
    fromDateEdit->setText(today);
    toDateEdit->setEnabled(false);
    fromDateEdit->setEnabled(false);
}

void ReportSettingsDialog::fillAccounts() {
    QStringList names;
    const AccountList& accounts = session_.book().accounts;
    names.reserve(static_cast<qsizetype>(accounts.size()));
    for (const Account& a : accounts) names.push_back(qs(a.name));
    itemBox->clear();
    itemBox->addItems(names);
    itemBox->setCurrentIndex(names.isEmpty() ? -1 : 0);
    if (names.isEmpty()) itemBox->setEditText(QString());
}

void ReportSettingsDialog::fillStatements() {
    itemBox->clear();
    itemBox->addItems({u8(kIncomeStatement), u8(kBalanceSheet), journalReportName(), u8(kTrialBalance),
                       u8(kMonthlyTrend), u8(kBookCheck)});
    itemBox->setCurrentIndex(0);
}

void ReportSettingsDialog::applyPeriodOption() { periodFrame_.applyOption(); }

void ReportSettingsDialog::applyItemRule() {
    // The balance sheet has an as-at date only; it takes no from-date.
    if (itemBox->currentText() == u8(kBalanceSheet) || itemBox->currentText() == u8(kTrialBalance)) {
        anyPeriodOption->setEnabled(false);
        if (anyPeriodOption->isChecked()) allOption->setChecked(true);
    } else {
        anyPeriodOption->setEnabled(true);
    }
}

bool ReportSettingsDialog::checkDateBox(QLineEdit* box) {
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

QWidget* ReportSettingsDialog::controlOf(QWidget* widget) const {
    const std::initializer_list<QWidget*> controls = {
        accountOption,   statementOption, itemBox,      showOption, printOption, saveOption,  allOption,
        anyPeriodOption, fromStartOption, fromDateEdit, toDateEdit, runButton,   cancelButton};
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        for (QWidget* c : controls)
            if (w == c) return c;
        // A message box or another window is not a control; the list's popup
        // belongs to the list.
        if (w->isWindow() && w->windowType() != Qt::Popup) return nullptr;
    }
    return nullptr;
}

void ReportSettingsDialog::focusMoved(QWidget* from, QWidget* /*to*/) {
    // Neither target option looks at whether it is selected: passing the
    // focus through one refills the list.
    if (from == accountOption) {
        fillAccounts();
    } else if (from == statementOption) {
        fillStatements();
    } else if (from == itemBox) {
        applyItemRule();
    } else if (from == fromDateEdit || from == toDateEdit) {
        // A box greyed out by a period option that does not use it loses the
        // focus without a word.
        auto* box = static_cast<QLineEdit*>(from);
        if (box->isEnabled()) checkDateBox(box);
    }
}

void ReportSettingsDialog::run() {
    const QString item = itemBox->currentText();
    int found = -1;
    for (int i = 0; i < itemBox->count() && found < 0; ++i)
        if (itemBox->itemText(i) == item) found = i;
    if (found < 0) {
        itemBox->setEditText(QString());
        messenger().tell(this, item + u8("はリストにありません。"), MessageIcon::Error);
        return;
    }
    itemBox->setCurrentIndex(found);
    itemBox->setEditText(item);

    // A report never runs with a period date that is not a date.
    if (anyPeriodOption->isChecked() && (!checkDateBox(fromDateEdit) || !checkDateBox(toDateEdit))) return;
    if (fromStartOption->isChecked() && !checkDateBox(toDateEdit)) return;

    // The text alone decides; the target options play no part.
    if (item == u8(kIncomeStatement))
        showIncomeStatement(item);
    else if (item == u8(kBalanceSheet))
        showBalanceSheet(item);
    else if (item == journalReportName())
        showJournalReport(item);
    else if (item == u8(kTrialBalance))
        showTrialBalance();
    else if (item == u8(kMonthlyTrend))
        showMonthlyTrend();
    else if (item == u8(kBookCheck))
        showBookCheck();
    else
        showLedger(item);
}

ReportPeriod ReportSettingsDialog::period() const { return periodFrame_.period(); }

OutputChoice ReportSettingsDialog::outputChoice() const {
    if (printOption->isChecked()) return OutputChoice::Print;
    if (saveOption->isChecked()) return OutputChoice::Save;
    return OutputChoice::Show;
}

void ReportSettingsDialog::bringToFront() {
    show();
    raise();
    activateWindow();
}

QWidget* ReportSettingsDialog::resultOwner() const { return parentWidget(); }

template <class W>
W* ReportSettingsDialog::resultWindow() {
    return windows_.findOrMake<W>([this] { return new W(resultOwner()); });
}

void ReportSettingsDialog::showLedger(const QString& accountName) {
    const std::string name = accountName.toStdString();
    const Book& book = session_.book();
    QString shownPeriod;  // empty while nothing is listed
    produce(period(), {[&] {
                           LedgerWindow* window = resultWindow<LedgerWindow>();
                           window->showPeriod(shownPeriod);
                           return static_cast<ReportWindow*>(window);
                       },
                       windows_.find<LedgerWindow>(),
                       [&](const PeriodRange& range) {
                           shownPeriod = LedgerWindow::periodText(range);
                           return ledger(book, name, range);
                       },
                       accountName});
}

void ReportSettingsDialog::showIncomeStatement(const QString& /*item*/) {
    const Book& book = session_.book();
    produce(period(), {[this] { return static_cast<ReportWindow*>(resultWindow<IncomeStatementWindow>()); },
                       windows_.find<IncomeStatementWindow>(),
                       [&](const PeriodRange& range) { return incomeStatement(book, range); }, std::nullopt});
}

void ReportSettingsDialog::showBalanceSheet(const QString& /*item*/) {
    // The balance sheet has an as-at date only: should 任意の期間 still be
    // selected (the list's text typed and run without leaving it), the sheet
    // stands at the to-date and the from-date plays no part.
    ReportPeriod asAt = period();
    if (asAt.kind == ReportPeriod::Kind::AnyPeriod) asAt.kind = ReportPeriod::Kind::FromStart;
    const Book& book = session_.book();
    produce(asAt, {[this] { return static_cast<ReportWindow*>(resultWindow<BalanceSheetWindow>()); },
                   windows_.find<BalanceSheetWindow>(), [&](const PeriodRange& range) { return balanceSheet(book, range); },
                   std::nullopt});
}

void ReportSettingsDialog::showJournalReport(const QString& /*item*/) {
    const Book& book = session_.book();
    produce(period(), {[this] { return static_cast<ReportWindow*>(resultWindow<JournalReportWindow>()); },
                       windows_.find<JournalReportWindow>(),
                       [&](const PeriodRange& range) { return journalReport(book, range); }, std::nullopt});
}

void ReportSettingsDialog::showTrialBalance() {
    // As at a date, as the balance sheet: 任意の期間 stands at its to-date.
    ReportPeriod asAt = period();
    if (asAt.kind == ReportPeriod::Kind::AnyPeriod) asAt.kind = ReportPeriod::Kind::FromStart;
    const Book& book = session_.book();
    produce(asAt, {[this] { return static_cast<ReportWindow*>(resultWindow<TrialBalanceWindow>()); },
                   windows_.find<TrialBalanceWindow>(),
                   [&](const PeriodRange& range) { return trialBalance(book, range); }, std::nullopt});
}

void ReportSettingsDialog::showMonthlyTrend() {
    // Every month of the journal, whatever the period options say.
    const Book& book = session_.book();
    produce(ReportPeriod{}, {[this] { return static_cast<ReportWindow*>(resultWindow<MonthlyTrendWindow>()); },
                             windows_.find<MonthlyTrendWindow>(),
                             [&](const PeriodRange&) -> ReportResult<ReportTable> {
                                 auto trend = monthlyTrend(book);
                                 if (auto* e = std::get_if<ReportError>(&trend)) return *e;
                                 return std::move(std::get<MonthlyTrend>(trend).table);
                             },
                             std::nullopt});
}

void ReportSettingsDialog::showBookCheck() {
    // A book without entries is checked too: no period is looked at.
    const auto findings = checkBook(session_.book(), CheckOrder::Listed);
    ReportTable table = checkTable(findings);
    table.frameCaption = findings.empty() ? std::string(kNoProblemsMessage)
                                          : "問題が " + std::to_string(findings.size()) + " 件見つかりました。";
    ReportWindow* window = resultWindow<BookCheckWindow>();
    window->showTable(std::move(table));
    switch (outputChoice()) {
    case OutputChoice::Show: break;
    case OutputChoice::Print: reportExporter().print(window->kind(), window->table(), window); break;
    case OutputChoice::Save: reportExporter().chooseFile(window->kind(), window->table(), window); break;
    }
}

void ReportSettingsDialog::produce(const ReportPeriod& chosen, const ReportRun& run) {
    Messenger& m = messenger();
    const PeriodResult resolved = resolvePeriod(session_.book().journal, chosen);
    if (const auto* failure = std::get_if<PeriodFailure>(&resolved)) {
        const QString text = qs(failure->message);
        switch (failure->kind) {
        case PeriodFailure::Kind::InvalidFromDate:
        case PeriodFailure::Kind::InvalidToDate:
            m.tell(this, text, MessageIcon::None);
            (failure->kind == PeriodFailure::Kind::InvalidFromDate ? fromDateEdit : toDateEdit)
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
        window->placeBeside(this, windows_);
        if (failure->kind == PeriodFailure::Kind::FromAfterTo) {
            m.tell(window, text, MessageIcon::None);
            bringToFront();
            fromDateEdit->setFocus(Qt::OtherFocusReason);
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
        window->placeBeside(this, windows_);
        m.tell(window, qs(error->message), MessageIcon::Error);
        return;
    }
    window->showTable(std::move(std::get<ReportTable>(result)));
    window->placeBeside(this, windows_);
    switch (outputChoice()) {
    case OutputChoice::Show: break;
    case OutputChoice::Print: reportExporter().print(window->kind(), window->table(), window); break;
    case OutputChoice::Save: reportExporter().chooseFile(window->kind(), window->table(), window); break;
    }
}

}  // namespace morivane
