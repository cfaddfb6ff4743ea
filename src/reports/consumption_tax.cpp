/*
 * Works out the consumption tax report of a book and lays its parts out as one table. The tax
 * totals are collected once, and the later parts build on them in a fixed order: summary, business
 * types, figures, then the reconciliation, which needs the figures. The period and the method are
 * settled before any of this runs, and an error from a step is returned in place of the result.
 */
#include "reports/consumption_tax.h"

namespace morivane {

std::string ConsumptionTaxReport::periodText() const { return "自 " + from.slashed() + " 至 " + to.slashed(); }

ReportResult<ConsumptionTaxReport> consumptionTaxReport(const Book& book, const TaxSettings& settings,
                                                        const Date& from, const Date& to, TaxMethod method) {
    auto totals = collectTaxTotals(book, settings, from, to);
    if (auto* e = std::get_if<ReportError>(&totals)) return *e;
    ConsumptionTaxReport r;
    r.from = from;
    r.to = to;
    r.method = method;
    r.exempt = settings.status == TaxpayerStatus::Exempt;
    r.totals = std::move(std::get<TaxTotals>(totals));
    r.summary = taxSummaryRows(r.totals);
    // An exempt report stops here with types empty, figures at their defaults and no
    // reconciliation, so code reading those parts must test exempt first, as the table does.
    if (r.exempt) return r;
    r.types = businessTypeRows(r.totals, settings);
    r.figures = returnFigures(r.totals, r.types, settings, method);
    auto reconciliation = reconcileTax(book, settings, r.totals, r.figures);
    if (auto* e = std::get_if<ReportError>(&reconciliation)) return *e;
    r.reconciliation = std::move(std::get<TaxReconciliation>(reconciliation));
    return r;
}

ReturnFigures figuresUnder(const ConsumptionTaxReport& report, const TaxSettings& settings, TaxMethod method) {
    return returnFigures(report.totals, report.types, settings, method);
}

ReportTable consumptionTaxTable(const ConsumptionTaxReport& r, const TaxSettings& s) {
    ReportTable t = taxSummaryTable(r.summary);
    t.frameCaption = "消費税集計表 " + r.periodText() + " " + std::string(taxMethodName(r.method));
    const std::size_t width = t.columns.size();
    const auto append = [&](ReportRow row) {
        // Brings the row to part A's width, so a part C row of two cells gains blank cells up to
        // the last column.
        row.resize(width);
        t.rows.push_back(std::move(row));
    };
    if (r.exempt) return t;
    if (r.method == TaxMethod::Simplified) {
        const ReportTable b = businessTypeTable(r.types);
        ReportRow headings;
        for (const ReportColumn& c : b.columns) headings.emplace_back(c.header);
        append(std::move(headings));
        for (const ReportRow& row : b.rows) append(row);
    }
    // A row without a number shows its label alone, which avoids a leading space.
    for (const ReportRow& row : returnTable(r.figures).rows)
        append({row[0].empty() ? row[1] : ReportCell(row[0].text + " " + row[1].text), row[2]});
    if (s.accounting == TaxAccounting::Exclusive && r.reconciliation)
        for (const ReportRow& row : reconciliationTable(*r.reconciliation).rows) append(row);
    return t;
}

ReportResult<ReportTable> consumptionTaxOfPeriod(const Book& book, const PeriodRange* range) {
    if (!book.taxSettings) return ReportError{std::string(kNoTaxSettingsMessage)};
    const TaxSettings& s = *book.taxSettings;
    Date from = s.periodStart, to = s.periodEnd;
    // AnyPeriod without a from-date matches neither branch and keeps the whole period of the
    // settings, as a null range does.
    if (range && range->period.kind == ReportPeriod::Kind::AnyPeriod && range->fromDate) {
        from = *range->fromDate;
        to = range->endDate;
    } else if (range && range->period.kind == ReportPeriod::Kind::FromStart) {
        to = range->endDate;
    }
    // Tested on the narrowed dates, and before the report is built, because consumptionTaxReport
    // takes the method as given.
    if (!taxMethodVerdict(s, s.method, from, to).allowed) return ReportError{taxMethodRefusal(s.method)};
    auto report = consumptionTaxReport(book, s, from, to, s.method);
    if (auto* e = std::get_if<ReportError>(&report)) return *e;
    return consumptionTaxTable(std::get<ConsumptionTaxReport>(report), s);
}

}  // namespace morivane
