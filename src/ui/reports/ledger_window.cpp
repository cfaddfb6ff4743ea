#include "ui/reports/ledger_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "reports/ledger.h"
#include "ui/widgets/twips.h"

namespace morivane {

namespace {
QPointer<Form6> loaded;
}

Form6::Form6(QWidget* owner)
    : ReportWindow(ReportKind::Ledger, QString::fromUtf8("集計結果"), 11190, 8160, ledgerColumns(),
                   owner) {
    setObjectName(QStringLiteral("Form6"));
    // Unlike the other result windows it has a place of its own on the screen.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    move(origin + QPoint(twips(3780), twips(1995)));
}

Form6* Form6::reuse(QWidget* owner) { return ReportWindow::reuse(loaded, owner); }

Form6* Form6::current() { return loaded; }

}  // namespace morivane
