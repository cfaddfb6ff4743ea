// What the three result windows share: a frame with the report's caption
// around a report-style list, the two spreadsheet buttons and 閉じる.
#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "reports/report_period.h"
#include "reports/report_table.h"
#include "ui/output/report_export_hook.h"

class QGroupBox;
class QPushButton;
class QTableView;

namespace morivane {

class ReportTableModel;
class WindowRegistry;

// Where a result window of the frame size goes the first time it is shown:
// beside the anchor (the report settings dialog), on its right or else its
// left, or cascading from the result window placed before it; always within
// the available screen area.
QPoint resultWindowPosition(const QRect& anchorFrame, const QSize& frameSize, const QRect& available,
                            std::optional<QPoint> cascadeFrom);

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // Lists the report: frame caption, columns with their widths, rows; and
    // shows the window in front.
    void showTable(ReportTable table);
    // An empty list under the report's columns, shown in front; the frame
    // caption stays.
    void showEmpty();
    void setFrameCaption(const QString& caption);
    // The first time it is shown only: places the window beside the anchor, or
    // cascading from the result window placed last, while that is shown.
    void placeBeside(const QWidget* anchor, WindowRegistry& windows);
    // The rows as listed, for the spreadsheet output.
    const ReportTable& table() const;
    ReportKind kind() const { return kind_; }

    QGroupBox* tableGroup;
    QTableView* tableView;
    QPushButton* printButton;
    QPushButton* saveButton;
    QPushButton* closeButton;

protected:
    // The window's size in twips; the frame fills it above a row of buttons
    // at the bottom right.
    ReportWindow(ReportKind kind, const QString& caption, int widthTwips, int heightTwips,
                 std::vector<ReportColumn> columns, QWidget* owner);

    // After a table is listed: what a report's own window adds to it.
    virtual void tableShown(const ReportTable&) {}

public:
    // The journal rows the report took; nullptr while nothing is listed.
    virtual void periodTaken(const PeriodRange* /*range*/) {}

protected:
    // These rows in red; cleared by the next table.
    void setHighlightedRows(std::vector<int> rows);

private:
    void applyColumnWidths();
    void bringToFront();

    ReportKind kind_;
    bool placed_ = false;
    std::vector<ReportColumn> columns_;
    ReportTableModel* model_;
};

}  // namespace morivane
