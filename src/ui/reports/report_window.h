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

// Where a result window of the frame size goes the first time it is shown,
// and how wide it is there: cascading from the result window placed before
// it; else clear of the anchor (the report settings dialog), on its right,
// its left, below or above it; else narrowed, down to narrowestWidth, to the
// wider room beside it; else on the far side of the screen, over the anchor.
// Always within the available screen area.
QRect resultWindowPlace(const QRect& anchorFrame, const QSize& frameSize, int narrowestWidth, const QRect& available,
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
    // Lays the frame, the list and the buttons out for the window's size; a
    // window with parts of its own lays them out too.
    virtual void arrange();
    // Lets the window be made narrower to stand beside the dialog, down to
    // the room its buttons need; it then arranges itself anew. The others
    // keep their width, which shows their columns whole.
    void allowNarrowing();

public:
    // The journal rows the report took; nullptr while nothing is listed.
    virtual void periodTaken(const PeriodRange* /*range*/) {}

protected:
    // These rows in red; cleared by the next table.
    void setHighlightedRows(std::vector<int> rows);

private:
    void applyColumnWidths();
    // Wider, within the screen, until every column shows: no figure cut, no
    // column only reached by scrolling.
    void widenToColumns();
    void bringToFront();

    ReportKind kind_;
    bool placed_ = false;
    int narrowest_;  // the narrowest the window may be made beside the dialog
    std::vector<ReportColumn> columns_;
    ReportTableModel* model_;
};

}  // namespace morivane
