/*
 * Lets the user set the period of the ledger workbook and starts its export. The file name is not
 * held here: the save looks up WorkbookSaveDialog in the window registry and reads its target
 * path, so that dialog has to be loaded, even if hidden. A refused run leaves this dialog open
 * with its settings; once the engine starts, the save dialog is closed and this one only hidden.
 * Cancelling closes both.
 */
#include "ui/output/ledger_workbook_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "model/date.h"
#include "ui/output/workbook_save_dialog.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/output/ledger_batch_output.h"
#include "ui/widgets/messenger.h"
#include "ui/output/report_output.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_registry.h"

namespace morivane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// WorkbookSaveDialog is gone when another report's save dialog replaced it and was closed.
constexpr const char* kNoTargetMessage =
    "保存するファイル名がありません。「総勘定元帳をExcel形式で保存」からもう一度始めてください。";

}  // namespace

LedgerWorkbookDialog::LedgerWorkbookDialog(ReportOutput& output, QWidget* owner) : QDialog(owner), output_(output) {
    setObjectName(QStringLiteral("LedgerWorkbookDialog"));
    setModal(false);
    setWindowTitle(u8("総勘定元帳保存"));
    setFixedDialogFrame(this, 2895, 3450);

    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    };
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // The public pointers below alias the frame's widgets. periodFrame_ still works out the
    // period, so a replaced widget would have to be replaced in the frame as well.
    periodFrame_ = PeriodFrame::build(this, 120, 120);
    periodGroup = periodFrame_.group;
    allOption = periodFrame_.allOption;
    anyPeriodOption = periodFrame_.anyPeriodOption;
    fromStartOption = periodFrame_.fromStartOption;
    fromDateEdit = periodFrame_.fromDateEdit;
    fromLabel = periodFrame_.fromLabel;
    toDateEdit = periodFrame_.toDateEdit;
    toLabel = periodFrame_.toLabel;
    saveButton = named(new QPushButton(u8("Eｘｃｅｌ保存(&S)"), this), "saveButton");
    place(saveButton, 120, 2880, 1290, 450);
    saveButton->setDefault(true);
    cancelButton = named(new QPushButton(u8("キャンセル(&C)"), this), "cancelButton");
    // The two buttons fill the dialog size given above: 1485 + 1290 + 120 makes the width of 2895,
    // and 2880 + 450 + 120 the height of 3450. Changing one of these numbers means changing the
    // others.
    place(cancelButton, 1485, 2880, 1290, 450);

    const QString today = qs(todayText());
    fromDateEdit->setText(today);
    toDateEdit->setText(today);
    applyPeriodOption();

    connect(saveButton, &QPushButton::clicked, this, &LedgerWorkbookDialog::saveLedgerWorkbook);
    connect(cancelButton, &QPushButton::clicked, this, &LedgerWorkbookDialog::cancel);
}

ReportPeriod LedgerWorkbookDialog::period() const { return periodFrame_.period(); }

void LedgerWorkbookDialog::applyPeriodOption() { periodFrame_.applyOption(); }

void LedgerWorkbookDialog::saveLedgerWorkbook() {
    Messenger& m = messenger();
    WorkbookSaveDialog* files = output_.windows().find<WorkbookSaveDialog>();
    if (!files) {
        m.tell(this, u8(kNoTargetMessage), MessageIcon::Error);
        return;
    }
    // Copied before the run, because the started callback closes the dialog that the path comes
    // from.
    const std::string target = files->targetPath();
    // ProgressWindow processes events during the run, so this dialog may be gone when the call
    // returns; the pointer tells.
    QPointer<LedgerWorkbookDialog> self(this);
    const WorkbookRun run =
        runLedgerWorkbook(output_.session(), output_.windows(), period(), target, parentWidget(), output_.engine(), [&] {
            // Looked up again rather than taken from files, so a dialog that has left the registry
            // in the meantime is not touched.
            if (WorkbookSaveDialog* f = output_.windows().find<WorkbookSaveDialog>()) f->close();
            hide();
        });
    // Only a refusal is still untold here; the other outcomes have shown their message or need
    // none.
    if (!self || run.outcome != BatchOutcome::Refused) return;

    // A failed check: the dialog stays with its settings, the box at fault focused.
    const BatchRefusal& r = run.refusal;
    // Stays null for a refusal that no date box can mend; the message then has the error icon and
    // the focus is not moved.
    QLineEdit* focus = nullptr;
    MessageIcon icon = MessageIcon::Error;
    if (r.reason == BatchRefusal::Reason::Period) {
        switch (r.periodKind) {
        case PeriodFailure::Kind::InvalidFromDate: focus = fromDateEdit; icon = MessageIcon::None; break;
        case PeriodFailure::Kind::InvalidToDate: focus = toDateEdit; icon = MessageIcon::None; break;
        case PeriodFailure::Kind::FromAfterTo: focus = fromDateEdit; icon = MessageIcon::None; break;
        default: break;
        }
    }
    m.tell(this, qs(r.message), icon);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

// A close() from code is not spontaneous, so closeEvent leaves the save dialog alone and it has to
// be closed here.
void LedgerWorkbookDialog::cancel() {
    close();
    if (WorkbookSaveDialog* files = output_.windows().find<WorkbookSaveDialog>()) files->close();
}

void LedgerWorkbookDialog::closeEvent(QCloseEvent* event) {
    output_.windows().release(this);
    // The title bar's close button cancels too: the hidden WorkbookSaveDialog would stay behind.
    if (event->spontaneous())
        if (auto* files = output_.windows().find<WorkbookSaveDialog>(); files && !files->isVisible()) files->close();
    // QDialog's own closeEvent is not called: for a visible dialog it calls reject(), which clicks
    // cancelButton and would close again.
    event->accept();
}

// Escape arrives here; going through the button makes it close the save dialog too.
void LedgerWorkbookDialog::reject() { cancelButton->click(); }

}  // namespace morivane
