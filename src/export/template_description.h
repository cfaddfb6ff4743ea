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
};

// Every sheet prints on A4 portrait, scaled to one page wide.
struct TemplateDescription {
    std::vector<TemplateSheet> sheets;
};

}  // namespace morivane
