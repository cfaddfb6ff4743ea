/*
 * Holds one finished report in memory and serves it to a Qt table view cell by cell. A table comes
 * in whole through setTable or is emptied by clearRows, both inside a model reset, so attached
 * views drop what they knew of the old rows. Red rows are kept apart from the table as row
 * numbers, which mean something only for the table they were set for, so both calls clear them.
 */
#include "ui/reports/report_table_model.h"

#include <algorithm>

#include <QColor>

namespace morivane {

Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setTable(ReportTable table) {
    beginResetModel();
    table_ = std::move(table);
    highlighted_.clear();
    endResetModel();
}

void ReportTableModel::setHighlightedRows(std::vector<int> rows) {
    highlighted_ = std::move(rows);
    // The whole grid is announced, not just the new rows, because rows that were red before must
    // be repainted too. With no rows there is no last index to name.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void ReportTableModel::clearRows(std::vector<ReportColumn> columns) {
    beginResetModel();
    highlighted_.clear();
    table_.rows.clear();
    table_.columns = std::move(columns);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks this for the children of a cell as well; a flat table has none, so a valid parent
    // gets 0.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (role == Qt::DisplayRole) {
        const auto& cells = table_.rows[row];
        if (column >= cells.size()) return QString();
        const std::string& text = cells[column].text;
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(table_.columns[column].alignment));
    if (role == Qt::ForegroundRole &&
        std::find(highlighted_.begin(), highlighted_.end(), index.row()) != highlighted_.end())
        return QColor(Qt::red);
    return {};
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header and sections outside the columns get an empty value, so the column
    // lookup below stays in range.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const ReportColumn& c = table_.columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromStdString(c.header);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(qtAlignment(c.alignment));
    return {};
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

}  // namespace morivane
