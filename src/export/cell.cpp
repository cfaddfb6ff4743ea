#include "export/spreadsheet.h"

#include "model/amount.h"

namespace morivane {

Cell Cell::fromReportText(std::string_view t) {
    // Only the exact "#,##0" form of an amount counts; "1000" or "12.5" would
    // show differently once turned into a number, so they stay text.
    if (!t.empty() && t.find('.') == std::string_view::npos) {
        if (const auto amount = Amount::parse(t); amount && amount->format() == t)
            return ofGroupedNumber(amount->units() / Amount::kScale);
    }
    return ofText(std::string(t));
}

}  // namespace morivane
