// A finished report's rows as a result list shows them: texts converted only
// for the rows on screen, so a long ledger opens at once.
#pragma once

#include <QAbstractTableModel>

#include "reports/report_table.h"

namespace morivane {

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    // Replaces every row and column at once.
    void setTable(ReportTable table);
    // An empty list with these columns; the caption stays.
    void clearRows(std::vector<ReportColumn> columns);
    const ReportTable& table() const { return table_; }
    // Rows drawn in red until the next table.
    void setHighlightedRows(std::vector<int> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ReportTable table_;
    std::vector<int> highlighted_;
};

Qt::Alignment qtAlignment(Alignment a);

}  // namespace morivane
