#include "ui/reports/report_window.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "ui/widgets/fixed_dialog.h"
#include "ui/reports/report_table_model.h"
#include "ui/widgets/twips.h"

namespace morivane {

ReportWindow::ReportWindow(ReportKind kind, const QString& caption, int widthTwips, int heightTwips,
                           std::vector<ReportColumn> columns, QWidget* owner)
    : QDialog(owner), kind_(kind), columns_(std::move(columns)), model_(new ReportTableModel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);
    setFixedDialogFrame(this, widthTwips, heightTwips);
    const int width = this->width(), height = this->height();

    const int margin = twips(120), buttonWidth = twips(1800), buttonHeight = twips(450);
    const int buttonsTop = height - margin - buttonHeight;
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(margin, margin, width - 2 * margin, buttonsTop - 2 * margin);

    ListView1 = new QTableView(Frame1);
    ListView1->setGeometry(margin, twips(300), Frame1->width() - 2 * margin,
                           Frame1->height() - twips(300) - margin);
    ListView1->setModel(model_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    // Fixed row heights: the view never measures its rows, however many there are.
    QHeaderView* rows = ListView1->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(0);  // the income statement's last column is a sliver

    auto button = [&](const char* text, const char* name, int fromRight) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        const int left = width - (fromRight + 1) * (buttonWidth + margin);
        b->setGeometry(left, buttonsTop, buttonWidth, buttonHeight);
        return b;
    };
    Command2 = button("Excelで印刷(&P)", "Command2", 2);
    Command3 = button("Excelで保存(&S)", "Command3", 1);
    Command1 = button("閉じる(&C)", "Command1", 0);
    Command1->setDefault(true);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ListView1->setObjectName(QStringLiteral("ListView1"));

    // Esc rejects the window, which closes and unloads it like 閉じる.
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command2, &QPushButton::clicked, this,
            [this] { reportExporter().print(kind_, model_->table(), this); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { reportExporter().chooseFile(kind_, model_->table(), this); });

    model_->clearRows(columns_);
    applyColumnWidths();
}

void ReportWindow::showTable(ReportTable table) {
    Frame1->setTitle(QString::fromStdString(table.frameCaption));
    model_->setTable(std::move(table));
    applyColumnWidths();
    bringToFront();
}

void ReportWindow::showEmpty() {
    model_->clearRows(columns_);
    applyColumnWidths();
    bringToFront();
}

void ReportWindow::setFrameCaption(const QString& caption) { Frame1->setTitle(caption); }

const ReportTable& ReportWindow::table() const { return model_->table(); }

void ReportWindow::applyColumnWidths() {
    QHeaderView* header = ListView1->horizontalHeader();
    const auto& columns = model_->table().columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        header->resizeSection(static_cast<int>(c), twips(columns[c].widthTwips));
}

void ReportWindow::bringToFront() {
    show();
    raise();
    activateWindow();
}

}  // namespace morivane
