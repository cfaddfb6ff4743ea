// What a template workbook holds besides the cells the outputs fill: sheet
// names, titles and headings, column widths and the page setup.
#pragma once

#include <string>
#include <vector>

namespace morivane {

struct TemplateText {
    int row = 1;
    int column = 1;
    std::string text;
    int lastColumn = 0;  // > column: merged and centred across to this column
    bool bold = false;
    bool centred = false;
    bool underlined = false;  // a thin line under the cell
};

struct TemplateSheet {
    std::string name;
    std::vector<int> columnWidths;  // 1/100 mm, from column A
    std::vector<TemplateText> texts;
    int repeatedRows = 0;  // rows 1..n printed on top of every page
    // Columns whose texts shrink to fit their cells: a long name or
    // description is neither cut at the cell's edge nor runs over the next
    // cell or the table's edge.
    std::vector<int> shrunkColumns;
    // > 0: the print covers columns A to this one, whole, so that no text
    // running past the table widens the page (and shrinks the print).
    int printedColumns = 0;
};

// Every sheet prints on A4 portrait, scaled to one page wide.
struct TemplateDescription {
    std::vector<TemplateSheet> sheets;
};

}  // namespace morivane
