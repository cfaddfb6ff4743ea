/*
 * Shows one account's ledger in the shared report window, adding a period label and ruled lines on
 * the totals rows. The constructor places the label left of the print button and hands the table a
 * delegate, which then paints the cells and adds the rules where isLedgerTotalsRow accepts the
 * row. The label's text is set separately, through periodTaken.
 */
#include "ui/reports/ledger_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <string>
#include <vector>

#include "reports/ledger.h"
#include "ui/widgets/twips.h"

namespace morivane {

namespace {

// The rules of the printed ledger on its totals rows: a thin line over the
// debit and credit, a double line under them and the balance, and under the date.
class LedgerRulesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        ReportRow row;
        // A cell is painted alone, but a totals row is recognised from the whole row, so its texts
        // are collected again for each cell.
        for (int c = 0; c < index.model()->columnCount(); ++c)
            row.emplace_back(index.siblingAtColumn(c).data().toString().toStdString());
        if (!isLedgerTotalsRow(row)) return;
        const int col = index.column();
        const QRect r = option.rect;
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1));
        if (col == 3 || col == 4) painter->drawLine(r.left(), r.top(), r.right(), r.top());
        if (col == 0 || col >= 3) {
            // The two lines lie two pixels apart, both inside the cell, so the next row does not
            // paint over them.
            painter->drawLine(r.left(), r.bottom() - 2, r.right(), r.bottom() - 2);
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        painter->restore();
    }
};

}  // namespace

LedgerWindow::LedgerWindow(QWidget* owner)
    : ReportWindow(ReportKind::Ledger, QString::fromUtf8("集計結果"), 11190, 8160, ledgerColumns(), owner) {
    setObjectName(QStringLiteral("LedgerWindow"));
    periodLabel = new QLabel(this);
    periodLabel->setObjectName(QStringLiteral("periodLabel"));
    const QRect buttons = printButton->geometry();
    // With the group at x = 8 and the button at 600, the width is 584 and the label ends at 592,
    // one margin short of the button.
    periodLabel->setGeometry(tableGroup->x(), buttons.y(), buttons.left() - 2 * tableGroup->x(), buttons.height());
    // setItemDelegate takes no ownership; the delegate is deleted with the table view because that
    // is its parent.
    tableView->setItemDelegate(new LedgerRulesDelegate(tableView));
}

QString LedgerWindow::periodText(const PeriodRange& range) {
    // すべて over the business year names its first day.
    const QString from = range.fromDate ? QString::fromStdString(range.fromDate->slashed())
                         : range.year   ? QString::fromStdString(range.year->start.slashed())
                                        : QStringLiteral("期首");
    return QStringLiteral("期間：%1～%2").arg(from, QString::fromStdString(range.endDate.slashed()));
}

void LedgerWindow::periodTaken(const PeriodRange* range) {
    periodLabel->setText(range ? periodText(*range) : QString());
}

}  // namespace morivane
