#include "ui/output/ledger_workbook_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "model/date.h"
#include "ui/output/excel_save_dialog.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/output/ledger_batch_output.h"
#include "ui/widgets/messenger.h"
#include "ui/output/report_output.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/single_window_slot.h"

namespace morivane {
namespace {

SingleWindowSlot<Form13, Module2, &Form13::output>& loaded() {
    static SingleWindowSlot<Form13, Module2, &Form13::output> slot;
    return slot;
}

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Form11 is gone when another report's save dialog replaced it and was closed.
constexpr const char* kNoTargetMessage =
    "保存するファイル名がありません。「総勘定元帳をExcel形式で保存」からもう一度始めてください。";

}  // namespace

Form13::Form13(Module2& output, QWidget* owner) : QDialog(owner), output_(output) {
    setObjectName(QStringLiteral("Form13"));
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
    periodFrame_ = PeriodFrame::build(this, 120, 120);
    Frame5 = periodFrame_.Frame5;
    Option8 = periodFrame_.Option8;
    Option7 = periodFrame_.Option7;
    Option9 = periodFrame_.Option9;
    Text2 = periodFrame_.Text2;
    Label2 = periodFrame_.Label2;
    Text1 = periodFrame_.Text1;
    Label1 = periodFrame_.Label1;
    Command2 = named(new QPushButton(u8("Eｘｃｅｌ保存(&S)"), this), "Command2");
    place(Command2, 120, 2880, 1290, 450);
    Command2->setDefault(true);
    Command1 = named(new QPushButton(u8("キャンセル(&C)"), this), "Command1");
    place(Command1, 1485, 2880, 1290, 450);

    const QString today = qs(todayText());
    Text2->setText(today);
    Text1->setText(today);
    applyPeriodOption();

    connect(Command2, &QPushButton::clicked, this, &Form13::soukanjouhozon);
    connect(Command1, &QPushButton::clicked, this, &Form13::cancel);
}

Form13* Form13::current() { return loaded().current(); }

Form13* Form13::showFor(Module2& output, QWidget* owner) { return loaded().show(output, owner); }

ReportPeriod Form13::period() const { return periodFrame_.period(); }

void Form13::applyPeriodOption() { periodFrame_.applyOption(); }

void Form13::soukanjouhozon() {
    Messenger& m = messenger();
    Form11* files = Form11::current();
    if (!files) {
        m.tell(this, u8(kNoTargetMessage), MessageIcon::Error);
        return;
    }
    const std::string target = files->targetPath();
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

void Form13::cancel() {
    close();
    if (Form11* files = Form11::current()) files->close();
}

void Form13::closeEvent(QCloseEvent* event) {
    loaded().release(this);
    // The title bar's close button cancels too: the hidden Form11 would stay behind.
    if (event->spontaneous())
        if (Form11* files = Form11::current(); files && !files->isVisible()) files->close();
    event->accept();
}

void Form13::reject() { Command1->click(); }

}  // namespace morivane
