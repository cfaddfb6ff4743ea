/*
 * Lets the user pick a period for the general ledger and saves it as a workbook under the name
 * entered in Form11, which stays loaded but hidden meanwhile. showFor keeps one dialog in a static
 * pointer, and the chosen radio button decides which date boxes can be edited and which kind
 * period() reports. The save takes its path from Form11, closes that dialog through a callback
 * during the run, and on a refusal keeps this one open for another try. Cancelling has to close
 * both, or Form11 would remain loaded out of sight.
 */
#include "ui/ledger_workbook_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "model/date.h"
#include "ui/excel_save_dialog.h"
#include "ui/fixed_dialog.h"
#include "ui/ledger_batch_output.h"
#include "ui/messenger.h"
#include "ui/report_output.h"
#include "ui/twips.h"

namespace morivane {
namespace {

// A QPointer turns null by itself when the dialog is destroyed, for instance along with its owner,
// so current() does not return a dangling pointer.
QPointer<Form13>& loaded() {
    static QPointer<Form13> dialog;
    return dialog;
}

QString u8(const char* text) { return QString::fromUtf8(text); }
// A string_view need not end in a null character, so its length is passed along.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Form11 is gone when another report's save dialog replaced it and was closed.
constexpr const char* kNoTargetMessage =
    "保存するファイル名がありません。「総勘定元帳をExcel形式で保存」からもう一度始めてください。";

}  // namespace

// Only a reference to output is stored, so the Module2 must outlive the dialog.
Form13::Form13(Module2& output, QWidget* owner) : QDialog(owner), output_(output) {
    setObjectName(QStringLiteral("Form13"));
    setModal(false);
    setWindowTitle(u8("総勘定元帳保存"));
    setFixedDialogFrame(this, 2895, 3450);

    // Positions are in twips and relative to the parent, so the radio buttons and date boxes count
    // from the corner of Frame5. The frame ends at 120 + 2655 = 2775 and the right button at 1485
    // + 1290 = 2775, which leaves 120 of the dialog's 2895 as the right margin.
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    };
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Frame5 = named(new QGroupBox(u8("期間設定"), this), "Frame5");
    place(Frame5, 120, 120, 2655, 2655);
    Option8 = named(new QRadioButton(u8("すべて(&A)"), Frame5), "Option8");
    place(Option8, 240, 330, 2300, 300);
    Option7 = named(new QRadioButton(u8("任意の期間(&N)"), Frame5), "Option7");
    place(Option7, 240, 690, 2300, 300);
    Option9 = named(new QRadioButton(u8("期首から任意の日まで(&T)"), Frame5), "Option9");
    place(Option9, 240, 1050, 2300, 300);
    // The numbering runs against the reading order: Text2 is the first day and Text1 the last.
    Text2 = named(new QLineEdit(Frame5), "Text2");
    place(Text2, 360, 1560, 1560, 330);
    Label2 = named(new QLabel(u8("から"), Frame5), "Label2");
    place(Label2, 2010, 1605, 540, 240);
    Text1 = named(new QLineEdit(Frame5), "Text1");
    place(Text1, 360, 2040, 1560, 330);
    Label1 = named(new QLabel(u8("まで"), Frame5), "Label1");
    place(Label1, 2010, 2085, 540, 240);
    Command2 = named(new QPushButton(u8("Eｘｃｅｌ保存(&S)"), this), "Command2");
    place(Command2, 120, 2880, 1290, 450);
    Command2->setDefault(true);
    Command1 = named(new QPushButton(u8("キャンセル(&C)"), this), "Command1");
    place(Command1, 1485, 2880, 1290, 450);

    Option8->setChecked(true);
    const QString today = qs(todayText());
    Text2->setText(today);
    Text1->setText(today);
    // Called by hand because the toggled handlers are connected further down and miss the
    // setChecked above.
    applyPeriodOption();

    for (QRadioButton* option : {Option8, Option7, Option9})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice makes two buttons emit toggled, one going off and one going on;
            // acting on the latter updates the boxes once.
            if (on) applyPeriodOption();
        });
    connect(Command2, &QPushButton::clicked, this, &Form13::soukanjouhozon);
    connect(Command1, &QPushButton::clicked, this, &Form13::cancel);
}

Form13* Form13::current() { return loaded(); }

Form13* Form13::showFor(Module2& output, QWidget* owner) {
    QPointer<Form13>& dialog = loaded();
    // A dialog bound to another output cannot be reused, as its reference is fixed at
    // construction. The pointer is emptied before close(), since WA_DeleteOnClose deletes the
    // object only later, from the event loop.
    if (dialog && &dialog->output_ != &output) {
        Form13* going = dialog;
        dialog = nullptr;
        going->close();
    }
    if (!dialog) {
        dialog = new Form13(output, owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// Both texts go along unchecked whatever the kind, even from a disabled box. Bad dates come back
// from the run as a refusal.
ReportPeriod Form13::period() const {
    ReportPeriod p;
    p.kind = Option7->isChecked()   ? ReportPeriod::Kind::AnyPeriod
             : Option9->isChecked() ? ReportPeriod::Kind::FromStart
                                    : ReportPeriod::Kind::All;
    p.fromText = Text2->text().toStdString();
    p.toText = Text1->text().toStdString();
    return p;
}

// Option8 leaves both boxes disabled, Option7 enables both, and Option9 enables just Text1, the
// end date.
void Form13::applyPeriodOption() {
    Text2->setEnabled(Option7->isChecked());
    Text1->setEnabled(Option7->isChecked() || Option9->isChecked());
}

void Form13::soukanjouhozon() {
    Messenger& m = messenger();
    Form11* files = Form11::current();
    if (!files) {
        m.tell(this, u8(kNoTargetMessage), MessageIcon::Error);
        return;
    }
    // Copied before the run, because the callback below closes Form11.
    const std::string target = files->targetPath();
    // The run shows windows and may outlast this dialog, so the pointer is tested before any
    // member is used again. The owner passed is the parent, since the callback hides the dialog
    // itself.
    QPointer<Form13> self(this);
    const WorkbookRun run = morivane::soukanjouhozon(output_.session(), period(), target, parentWidget(),
                                                     output_.engine(), [&] {
                                                         if (Form11* f = Form11::current()) f->close();
                                                         hide();
                                                     });
    if (!self || run.outcome != BatchOutcome::Refused) return;

    // A failed check: the dialog stays with its settings, the box at fault focused.
    const BatchRefusal& r = run.refusal;
    QLineEdit* focus = nullptr;
    MessageIcon icon = MessageIcon::Error;
    // Only a faulty date names a box to focus; for other refusals the error icon stays and the
    // focus is left alone. A start after the end counts against Text2, the start.
    if (r.reason == BatchRefusal::Reason::Period) {
        switch (r.periodKind) {
        case PeriodFailure::Kind::InvalidFromDate: focus = Text2; icon = MessageIcon::None; break;
        case PeriodFailure::Kind::InvalidToDate: focus = Text1; icon = MessageIcon::None; break;
        case PeriodFailure::Kind::FromAfterTo: focus = Text2; icon = MessageIcon::None; break;
        default: break;
        }
    }
    m.tell(this, qs(r.message), icon);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

// close() from code is not a spontaneous event, so closeEvent leaves Form11 alone and it is closed
// here. The dialog is still alive after close(), as its deletion is deferred.
void Form13::cancel() {
    close();
    if (Form11* files = Form11::current()) files->close();
}

void Form13::closeEvent(QCloseEvent* event) {
    // The pointer is cleared only if it still refers to this dialog; showFor may have emptied it
    // already.
    if (loaded() == this) loaded() = nullptr;
    // The title bar's close button cancels too: the hidden Form11 would stay behind.
    if (event->spontaneous())
        if (Form11* files = Form11::current(); files && !files->isVisible()) files->close();
    event->accept();
}

// Escape arrives here and takes the cancel button's path, so Form11 goes too. closeEvent must not
// call QDialog's version, which calls reject() on a visible dialog and would lead back here.
void Form13::reject() { Command1->click(); }

}  // namespace morivane
