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

}  // namespace morivane
