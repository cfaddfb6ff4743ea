// A saved workbook read back through the engine, cell by cell: what the
// tests of the real outputs compare.
#include "export/office_engine_impl.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

namespace morivane {

using namespace office;

// Loads the workbook, walks its sheets in index order and copies text and formatting from the
// cells into plain rows. The whole read runs inside impl_->guard, which is also given the message
// naming the path. Interfaces the read depends on are queried with UNO_QUERY_THROW, so a missing
// one ends the read instead of leaving a gap in the result. The document has to stay open until
// the last cell is copied, since sheets, cells and number formats are all reached through it.
std::vector<OfficeEngine::ReadSheet> OfficeEngine::readWorkbook(const fs::path& path) {
    return impl_->guard([&] {
        const auto doc = impl_->load(path, false);
        std::vector<ReadSheet> out;
        Reference<css::sheet::XSpreadsheetDocument> document(doc, UNO_QUERY_THROW);
        Reference<css::util::XNumberFormats> formats(
            Reference<css::util::XNumberFormatsSupplier>(doc, UNO_QUERY_THROW)->getNumberFormats());
        // getSheets() gives access by name; the index view gives the sheets by position, so the
        // result keeps their order.
        Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
            ReadSheet read;
            read.name = utf8(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
            Reference<css::sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY_THROW);
            // A new cursor spans the whole sheet: passing false collapses it to one cell, then
            // true stretches it to the end of the used area.
            cursor->gotoStartOfUsedArea(false);
            cursor->gotoEndOfUsedArea(true);
            const auto area = Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
            // Counting starts at row 0 and column 0, not at the start of the used area, so
            // rows[r][c] matches the sheet's own positions. A used area of C3:D5 has EndRow 4 and
            // EndColumn 3 and gives 5 rows of 4 cells, the leading ones blank.
            for (sal_Int32 r = 0; r <= area.EndRow; ++r) {
                std::vector<ReadCell> row;
                for (sal_Int32 c = 0; c <= area.EndColumn; ++c) {
                    const auto cell = sheet->getCellByPosition(c, r);
                    ReadCell rc;
                    rc.shown = utf8(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
                    // A formula cell has a content type of its own, so this is false for it even
                    // when its result is a number.
                    rc.numeric = cell->getType() == css::table::CellContentType_VALUE;
                    Reference<css::beans::XPropertySet> p(cell, UNO_QUERY_THROW);
                    // The cell holds only a key into the document's format table; the format code
                    // has to be looked up there.
                    sal_Int32 key = 0;
                    p->getPropertyValue(u("NumberFormat")) >>= key;
                    OUString code;
                    formats->getByKey(key)->getPropertyValue(u("FormatString")) >>= code;
                    rc.numberFormat = utf8(code);
                    css::table::BorderLine2 bottom, top;
                    p->getPropertyValue(u("BottomBorder2")) >>= bottom;
                    p->getPropertyValue(u("TopBorder2")) >>= top;
                    // A double line has two strokes, and both widths count: 20 outside and 20
                    // inside give 40, without the gap between them.
                    rc.bottomLine = bottom.OuterLineWidth + bottom.InnerLineWidth;
                    rc.bottomStyle = bottom.LineStyle;
                    rc.topLine = top.OuterLineWidth;
                    rc.merged = Reference<css::util::XMergeable>(cell, UNO_QUERY_THROW)->getIsMerged();
                    // This property arrives as an enum, which >>= does not extract into an
                    // integer, hence the typed variable and the cast. A failed extraction leaves
                    // the starting value, here STANDARD.
                    css::table::CellHoriJustify horizontal = css::table::CellHoriJustify_STANDARD;
                    p->getPropertyValue(u("HoriJustify")) >>= horizontal;
                    rc.horizontal = static_cast<int>(horizontal);
                    sal_Int32 method = 0, vertical = 0;
                    p->getPropertyValue(u("HoriJustifyMethod")) >>= method;
                    p->getPropertyValue(u("VertJustify")) >>= vertical;
                    rc.justifyMethod = method;
                    rc.vertical = vertical;
                    sal_Int16 indent = 0;
                    p->getPropertyValue(u("ParaIndent")) >>= indent;
                    rc.indent = indent;
                    p->getPropertyValue(u("ShrinkToFit")) >>= rc.shrinkToFit;
                    // A link in a cell is a text field inside its text, not a property of the
                    // cell. With several links the last one enumerated is kept.
                    Reference<css::text::XTextFieldsSupplier> fields(cell, UNO_QUERY);
                    if (fields.is()) {
                        const auto e = fields->getTextFields()->createEnumeration();
                        while (e->hasMoreElements()) {
                            Reference<css::beans::XPropertySet> f(e->nextElement(), UNO_QUERY);
                            OUString link;
                            if (f.is() && (f->getPropertyValue(u("URL")) >>= link)) rc.link = utf8(link);
                        }
                    }
                    row.push_back(std::move(rc));
                }
                read.rows.push_back(std::move(row));
            }
            out.push_back(std::move(read));
        }
        impl_->close(doc);
        return out;
    }, "「" + path.string() + "」を読めませんでした。");
}

}  // namespace morivane
