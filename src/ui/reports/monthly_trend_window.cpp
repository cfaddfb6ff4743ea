/*
 * Shows the monthly trend as a table with a chart above it: bars for revenue and expense, a line
 * for profit. The constructor creates the chart view and calls arrange, which divides the table
 * group between chart and table. tableShown builds a whole new chart from the table's last three
 * rows and then swaps it for the old one. A table with too few rows or no month columns gives a
 * chart with a title and no series.
 */
#include "ui/reports/monthly_trend_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLineSeries>
#include <QTableView>
#include <QValueAxis>

#include "model/amount.h"
#include "reports/monthly_trend.h"
#include "ui/widgets/twips.h"

namespace morivane {

namespace {

// The trend's last three rows: 収益合計, 費用合計, 利益.
constexpr std::size_t kTotalRows = 3;

// A total cell as yen for the chart.
double yen(const ReportCell& cell) {
    // A cell without an amount is parsed from its text; one that gives no number is drawn as 0.
    const auto a = cell.amount ? cell.amount : Amount::parse(cell.text);
    // Casting before the division keeps fractions of a yen.
    return a ? static_cast<double>(a->units()) / Amount::kScale : 0.0;
}

}  // namespace

MonthlyTrendWindow::MonthlyTrendWindow(QWidget* owner)
    : ReportWindow(ReportKind::MonthlyTrend, QString::fromUtf8("月次推移"), 13500, 10500,
                   {{"勘定科目", 2400, Alignment::Left}, {"合計", 1500, Alignment::Right}}, owner) {
    setObjectName(QStringLiteral("MonthlyTrendWindow"));
    chartView = new QChartView(tableGroup);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    // Needs chartView, so it comes after the view is made. While the base constructor ran, a
    // virtual call could not have reached this class's arrange.
    arrange();
    // Its thirteen months and more scroll anyway; the chart takes the width it gets.
    allowNarrowing();
}

void MonthlyTrendWindow::arrange() {
    ReportWindow::arrange();
    const int margin = twips(120), top = twips(300);
    // Of 400 pixels below top the chart gets 400 * 9 / 20 = 180, and the table the other 220 less
    // two margins.
    const int chartHeight = (tableGroup->height() - top) * 9 / 20;
    chartView->setGeometry(margin, top, tableGroup->width() - 2 * margin, chartHeight);
    tableView->setGeometry(margin, top + chartHeight + margin, tableGroup->width() - 2 * margin,
                           tableGroup->height() - top - chartHeight - 2 * margin);
}

void MonthlyTrendWindow::tableShown(const ReportTable& table) {
    auto* chart = new QChart;
    chart->setTitle(QString::fromUtf8("月ごとの収益・費用・利益"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The columns between 勘定科目 and 合計 are the months.
    if (table.rows.size() >= kTotalRows && table.columns.size() > 2) {
        // Columns 勘定科目, 4月, 5月, 合計 give 2 months, at indexes 1 and 2; hence the m + 1 below.
        const std::size_t months = table.columns.size() - 2;
        const auto& revenueRow = table.rows[table.rows.size() - 3];
        const auto& expenseRow = table.rows[table.rows.size() - 2];
        const auto& profitRow = table.rows[table.rows.size() - 1];
        auto* revenue = new QBarSet(QString::fromUtf8("収益"));
        auto* expense = new QBarSet(QString::fromUtf8("費用"));
        auto* profit = new QLineSeries;
        profit->setName(QString::fromUtf8("利益"));
        std::vector<std::string> columnMonths;
        for (std::size_t m = 0; m < months; ++m) columnMonths.push_back(table.columns[m + 1].header);
        // "4月", the year only where it changes: short enough to read under a bar.
        QStringList labels;
        for (const std::string& label : monthLabels(columnMonths)) labels << QString::fromStdString(label);
        // Starting both at 0 keeps the zero line in the range even when all amounts have the same
        // sign.
        double low = 0, high = 0;
        for (std::size_t m = 0; m < months; ++m) {
            const double r = yen(revenueRow[m + 1]), e = yen(expenseRow[m + 1]), p = yen(profitRow[m + 1]);
            *revenue << r;
            *expense << e;
            // A bar category axis centres category m at x = m, so the point falls in the middle of
            // that month's bars.
            profit->append(static_cast<double>(m), p);
            low = std::min({low, r, e, p});
            high = std::max({high, r, e, p});
        }
        auto* bars = new QBarSeries;
        bars->append(revenue);
        bars->append(expense);
        chart->addSeries(bars);
        chart->addSeries(profit);
        auto* months_ = new QBarCategoryAxis;
        months_->append(labels);
        chart->addAxis(months_, Qt::AlignBottom);
        auto* amounts = new QValueAxis;
        amounts->setLabelFormat(QStringLiteral("%.0f"));
        // When every amount is 0 the range becomes 0 to 1, as an axis with equal ends has no
        // height.
        amounts->setRange(low, high > low ? high : low + 1);
        amounts->setTitleText(QString::fromUtf8("円"));
        chart->addAxis(amounts, Qt::AlignLeft);
        // An axis can be attached only once it and the series are in the chart. Sharing both axes
        // puts bars and line on one scale.
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(profit)}) {
            s->attachAxis(months_);
            s->attachAxis(amounts);
        }
    }
    // Fetched before setChart, after which the view no longer knows its old chart.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    // The view owned its first chart itself; later ones are handed back.
    if (old && old != chart) delete old;
}

}  // namespace morivane
