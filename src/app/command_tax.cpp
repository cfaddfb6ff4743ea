// tax: the 消費税集計表 of a book file and the figures of its return.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_options.h"
#include "app/command_report_text.h"
#include "reports/consumption_tax.h"

namespace morivane::cli {
namespace {

constexpr std::array<std::pair<std::string_view, TaxMethod>, 4> kMethodNames = {{
    {"原則", TaxMethod::General},
    {"簡易", TaxMethod::Simplified},
    {"2割", TaxMethod::TwentyPercent},
    {"3割", TaxMethod::ThirtyPercent},
}};

std::optional<TaxMethod> methodNamed(std::string_view name) {
    for (const auto& [n, m] : kMethodNames)
        if (n == name) return m;
    return std::nullopt;
}

// Flattens one table into the running list, its column headers going in as an ordinary row ahead
// of the data. Tables joined this way may differ in width.
void appendTable(std::vector<ReportRow>& lines, const ReportTable& t) {
    ReportRow headers;
    for (const ReportColumn& c : t.columns) headers.emplace_back(c.header);
    lines.push_back(std::move(headers));
    lines.insert(lines.end(), t.rows.begin(), t.rows.end());
}

// Lays the report out from top to bottom: title, summary, then the return's figures. An exempt
// report ends after the summary, and the business types come in between only under the simplified
// method.
std::vector<ReportRow> reportLines(const ConsumptionTaxReport& r, const TaxSettings& s) {
    std::vector<ReportRow> lines;
    lines.push_back({"消費税集計表", r.periodText(), std::string(taxMethodName(r.method))});
    appendTable(lines, taxSummaryTable(r.summary));
    if (r.exempt) return lines;
    if (r.method == TaxMethod::Simplified) appendTable(lines, businessTypeTable(r.types));
    for (const ReportRow& row : returnTable(r.figures).rows) {
        // The 課税売上割合 has no number of its own on the return.
        if (row[0].empty())
            lines.push_back({row[1], row[2]});
        else
            lines.push_back(row);
    }
    // These rows follow without a header row of their own, and only when the settings say
    // tax-exclusive accounting and the report holds a reconciliation.
    if (s.accounting == TaxAccounting::Exclusive && r.reconciliation) {
        const ReportTable d = reconciliationTable(*r.reconciliation);
        lines.insert(lines.end(), d.rows.begin(), d.rows.end());
    }
    return lines;
}

}  // namespace

int runTax(Args args, Streams io) {
    const auto o = parseCommandOptions(
        args, {.operands = 1, .save = false, .print = false, .valueOptions = {"--method"}});
    // --to alone is refused because the dates below are read only when --from is given; it would
    // otherwise be dropped without a word.
    if (!o || (o->to && !o->from)) return usage(io);
    std::optional<TaxMethod> asked;
    if (const std::string* name = o->value("--method")) {
        asked = methodNamed(*name);
        if (!asked) return usage(io);
    }
    auto read = readBook(o->operands[0], io);
    if (auto* message = std::get_if<std::string>(&read)) return fail(io, *message);
    const Book& book = *std::get<HeldBook>(read);
    if (!book.taxSettings) return fail(io, kNoTaxSettingsMessage);
    const TaxSettings& s = *book.taxSettings;

    Date from = s.periodStart, to = s.periodEnd;
    if (o->from) {
        const auto f = Date::parse(*o->from);
        if (!f) return fail(io, kInvalidDateMessage);
        const auto t = Date::parse(*o->to);
        if (!t) return fail(io, kInvalidDateMessage);
        if (*f > *t) return fail(io, kPeriodOrderMessage);
        from = *f;
        to = *t;
    }
    // The verdict takes the final dates as well as the method, so it comes after both are settled.
    // A method from the book's settings passes the same test as one asked for.
    const TaxMethod method = asked.value_or(s.method);
    if (!taxMethodVerdict(s, method, from, to).allowed) return fail(io, taxMethodRefusal(method));

    const auto report = consumptionTaxReport(book, s, from, to, method);
    if (const auto* e = std::get_if<ReportError>(&report)) return fail(io, e->message);
    // Each line as long as it is.
    ReportTextWriter writer(io, o->csv);
    // These views point into the cells of the current line, so they are cleared before the next
    // line's are added. The list reportLines returns lives until the loop ends.
    std::vector<std::string_view> texts;
    for (const ReportRow& line : reportLines(std::get<ConsumptionTaxReport>(report), s)) {
        texts.clear();
        for (const ReportCell& cell : line) texts.push_back(cell.text);
        writer.row(texts, line.size());
    }
    return writer.finish();
}

}  // namespace morivane::cli
