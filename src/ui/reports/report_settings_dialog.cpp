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
#include "reports/report_catalogue.h"
#include "ui/books/book_session.h"
#include "ui/output/report_export_hook.h"
#include "ui/reports/report_window.h"
#include "ui/reports/result_windows.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const ReportEntry& accountReport() {
    for (const ReportEntry& e : reportCatalogue())
        if (e.ofAccount) return e;
    return reportEntry(ReportKind::Ledger);
}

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

// Each item carries the kind of its report: an account's name stands for its
// ledger whatever the name, a statement's caption for the statement.
void ReportSettingsDialog::fillAccounts() {
    const QVariant kind = static_cast<int>(accountReport().kind);
    itemBox->clear();
    for (const Account& a : session_.book().accounts) itemBox->addItem(qs(a.name), kind);
    itemBox->setCurrentIndex(itemBox->count() == 0 ? -1 : 0);
    if (itemBox->count() == 0) itemBox->setEditText(QString());
}

void ReportSettingsDialog::fillStatements() {
    itemBox->clear();
    for (const ReportEntry& e : reportCatalogue())
        if (!e.ofAccount) itemBox->addItem(qs(e.caption), static_cast<int>(e.kind));
    itemBox->setCurrentIndex(0);
}

const ReportEntry* ReportSettingsDialog::reportOf(const QString& text, int* row) const {
    for (int i = 0; i < itemBox->count(); ++i) {
        if (itemBox->itemText(i) != text) continue;
        if (row) *row = i;
        return &reportEntry(static_cast<ReportKind>(itemBox->itemData(i).toInt()));
    }
    return nullptr;
}

void ReportSettingsDialog::applyPeriodOption() { periodFrame_.applyOption(); }

void ReportSettingsDialog::applyItemRule() {
    // A report at a date takes no from-date.
    const ReportEntry* entry = reportOf(itemBox->currentText());
    if (entry && !takesFromDate(*entry) && takesToDate(*entry)) {
        anyPeriodOption->setEnabled(false);
        if (anyPeriodOption->isChecked()) allOption->setChecked(true);
    } else {
        anyPeriodOption->setEnabled(true);
    }
}

bool ReportSettingsDialog::checkDateBox(QLineEdit* box) {
    if (Date::parse(box->text().toStdString())) return true;
    messenger().tell(this, qs(kInvalidDateMessage), MessageIcon::None);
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
    int row = -1;
    const ReportEntry* entry = reportOf(item, &row);
    if (!entry) {
        itemBox->setEditText(QString());
        messenger().tell(this, QString::fromStdString(notListedMessage(item.toStdString())), MessageIcon::Error);
        return;
    }
    itemBox->setCurrentIndex(row);
    itemBox->setEditText(item);

    // A report never runs with a period date that is not a date.
    if (anyPeriodOption->isChecked() && (!checkDateBox(fromDateEdit) || !checkDateBox(toDateEdit))) return;
    if (fromStartOption->isChecked() && !checkDateBox(toDateEdit)) return;

    // The item's kind decides, not its text: an account named like a
    // statement still gets its ledger.
    showReport(entry->kind, item);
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

void ReportSettingsDialog::showReport(ReportKind kind, const QString& item) {
    const ReportEntry& entry = reportEntry(kind);
    const Book& book = session_.book();
    const std::string account = entry.ofAccount ? item.toStdString() : std::string();
    std::optional<PeriodRange> range;
    if (entry.period != PeriodUse::None) {
        // すべて is the business year; a report at a date shows a book without entries at its opening.
        const PeriodResult resolved = resolveFor(entry, book, period());
        if (const auto* failure = std::get_if<PeriodFailure>(&resolved)) {
            tellPeriodFailure(entry, *failure, item);
            return;
        }
        range = std::get<PeriodRange>(resolved);
    }

    ReportResult<ReportTable> result = entry.compute({book, range ? &*range : nullptr, account});
    if (auto* error = std::get_if<ReportError>(&result)) {
        // A book made elsewhere may hold texts no figure can come from: no
        // partial rows.
        messenger().tell(showEmptyWindow(entry, item), qs(error->message), MessageIcon::Error);
        return;
    }
    ReportWindow* window = resultWindowFor(windows_, kind, resultOwner());
    window->periodTaken(range ? &*range : nullptr);
    window->showTable(std::move(std::get<ReportTable>(result)));
    window->placeBeside(this, windows_);
    applyOutputChoice(window);
}

void ReportSettingsDialog::tellPeriodFailure(const ReportEntry& entry, const PeriodFailure& failure,
                                             const QString& account) {
    Messenger& m = messenger();
    const QString text = qs(failure.message);
    switch (failure.kind) {
    case PeriodFailure::Kind::InvalidFromDate:
    case PeriodFailure::Kind::InvalidToDate:
        m.tell(this, text, MessageIcon::None);
        (failure.kind == PeriodFailure::Kind::InvalidFromDate ? fromDateEdit : toDateEdit)
            ->setFocus(Qt::OtherFocusReason);
        return;
    case PeriodFailure::Kind::NoJournal: m.tell(this, text, MessageIcon::Error); return;
    case PeriodFailure::Kind::NothingToReport:
        if (ReportWindow* open = keptResultWindow(windows_, entry.kind)) open->hide();
        m.tell(this, text, MessageIcon::None);
        bringToFront();
        return;
    case PeriodFailure::Kind::FromAfterTo:
        // Said as it is, and no window shows a result for the refused period.
        if (ReportWindow* open = keptResultWindow(windows_, entry.kind)) open->hide();
        m.tell(this, qs(std::string(kReversedPeriodMessage)), MessageIcon::None);
        fromDateEdit->setFocus(Qt::OtherFocusReason);
        return;
    case PeriodFailure::Kind::BadEntry: m.tell(showEmptyWindow(entry, account), text, MessageIcon::Error); return;
    }
}

ReportWindow* ReportSettingsDialog::showEmptyWindow(const ReportEntry& entry, const QString& account) {
    ReportWindow* window = resultWindowFor(windows_, entry.kind, resultOwner());
    window->periodTaken(nullptr);
    if (entry.ofAccount) window->setFrameCaption(account);
    window->showEmpty();
    window->placeBeside(this, windows_);
    return window;
}

void ReportSettingsDialog::applyOutputChoice(ReportWindow* window) {
    switch (outputChoice()) {
    case OutputChoice::Show: break;
    case OutputChoice::Print: reportExporter().print(window->kind(), window->table(), window); break;
    case OutputChoice::Save: reportExporter().chooseFile(window->kind(), window->table(), window); break;
    }
}

}  // namespace morivane
