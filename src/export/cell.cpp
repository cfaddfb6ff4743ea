#include "export/spreadsheet.h"

namespace morivane {

Cell Cell::ofReportCell(const ReportCell& c) {
    if (!c.amount) return ofText(c.text);
    // The yen the text shows: amounts are listed rounded half away from zero.
    const std::int64_t units = c.amount->units();
    const std::int64_t rest = units % Amount::kScale;
    std::int64_t yen = units / Amount::kScale;
    if (rest >= Amount::kScale / 2) ++yen;
    if (rest <= -Amount::kScale / 2) --yen;
    return ofGroupedNumber(yen);
}

}  // namespace morivane
