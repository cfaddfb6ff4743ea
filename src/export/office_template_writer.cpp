// The template workbooks made from their description (templates/make_templates.cpp).
#include "export/office_engine_impl.h"

#include <algorithm>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/DateTime.hpp>

namespace morivane {

using namespace office;

namespace {

// Every page's footer: "n / N" in the middle, in place of the engine's own
// English default ("Page 1").
void setPageFooter(const Reference<css::beans::XPropertySet>& page,
                   const Reference<css::lang::XMultiServiceFactory>& factory) {
    page->setPropertyValue(u("FooterIsOn"), Any(true));
    // Right and left pages each have a footer content of their own, so both are filled alike.
    for (const char* side : {"RightPageFooterContent", "LeftPageFooterContent"}) {
        // The property gives a content object to edit. The edits reach the page style only when
        // the object is set back at the end of the loop.
        Reference<css::sheet::XHeaderFooterContent> content(page->getPropertyValue(u(side)), UNO_QUERY_THROW);
        content->getLeftText()->setString(OUString());
        content->getRightText()->setString(OUString());
        const auto centre = content->getCenterText();
        centre->setString(OUString());
        // Makes a new field at each call: a text content belongs to the one text it was inserted
        // in, so the two sides cannot share one.
        const auto field = [&](const char* service) {
            return Reference<css::text::XTextContent>(factory->createInstance(u(service)), UNO_QUERY_THROW);
        };
        const auto cursor = centre->createTextCursor();
        // The cursor marks where the next piece goes. After each insertion it is moved to the end,
        // so that the number, the slash and the count follow one another: page 2 of 5 reads "2 /
        // 5".
        centre->insertTextContent(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW),
                                  field("com.sun.star.text.TextField.PageNumber"), false);
        cursor->gotoEnd(false);
        centre->insertString(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW), u(" / "), false);
        cursor->gotoEnd(false);
        centre->insertTextContent(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW),
                                  field("com.sun.star.text.TextField.PageCount"), false);
        page->setPropertyValue(u(side), Any(content));
    }
}

}  // namespace

// Builds a hidden workbook with one sheet for each entry of the description, fills and formats the
// sheets one by one, and stores the result at the target. It all runs inside one guard, whose
// message names the target.
void OfficeEngine::writeTemplate(const TemplateDescription& description, const std::filesystem::path& target) {
    impl_->guard([&] {
        const auto doc = impl_->loader->loadComponentFromURL(u("private:factory/scalc"), u("_blank"), 0,
                                                             props({prop("Hidden", Any(true))}));
        // Listed by hand, as Impl::load does for the documents it opens; Impl::close takes it off
        // the list again.
        impl_->documents.push_back(doc);
        Reference<css::sheet::XSpreadsheetDocument> document(doc, UNO_QUERY_THROW);
        const auto sheets = document->getSheets();
        // The names of the sheets a new workbook comes with, read before the description's own are
        // added. They can go only afterwards, because a workbook must keep at least one sheet.
        const auto original = sheets->getElementNames();
        // Inserting at position i puts the sheets in the order of the description and pushes the
        // original ones behind them.
        for (std::size_t i = 0; i < description.sheets.size(); ++i)
            sheets->insertNewByName(u(description.sheets[i].name), static_cast<sal_Int16>(i));
        for (const auto& n : original) sheets->removeByName(n);

        Reference<css::container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
        Reference<css::style::XStyleFamiliesSupplier> styles(doc, UNO_QUERY_THROW);
        Reference<css::container::XNameAccess> pageStyles(styles->getStyleFamilies()->getByName(u("PageStyles")),
                                                          UNO_QUERY_THROW);
        // With the original sheets gone, i counts the same sheet in the description and in the
        // document; the print ranges below rely on that too.
        for (std::size_t i = 0; i < description.sheets.size(); ++i) {
            const auto& d = description.sheets[i];
            Reference<css::sheet::XSpreadsheet> sheet(index->getByIndex(static_cast<sal_Int32>(i)), UNO_QUERY_THROW);
            Reference<css::table::XColumnRowRange> columnsRows(sheet, UNO_QUERY_THROW);
            Reference<css::container::XIndexAccess> columns(columnsRows->getColumns(), UNO_QUERY_THROW);
            // Widths are in hundredths of a millimetre, the first for column A. Columns beyond the
            // list keep the default width.
            for (std::size_t c = 0; c < d.columnWidths.size(); ++c)
                Reference<css::beans::XPropertySet>(columns->getByIndex(static_cast<sal_Int32>(c)), UNO_QUERY_THROW)
                    ->setPropertyValue(u("Width"), Any(sal_Int32(d.columnWidths[c])));
            for (const auto& t : d.texts) {
                // Rows and columns count from 1 here and from 0 in the engine. A lastColumn below
                // column means a single cell: column 2 with lastColumn 0 gives last = 2, while
                // lastColumn 5 gives B to E, engine columns 1 to 4.
                const sal_Int32 last = std::max(t.column, t.lastColumn);
                const auto range = sheet->getCellRangeByPosition(t.column - 1, t.row - 1, last - 1, t.row - 1);
                // The text goes into the leftmost cell, the one a merged range shows.
                Reference<css::text::XText>(sheet->getCellByPosition(t.column - 1, t.row - 1), UNO_QUERY_THROW)
                    ->setString(u(t.text));
                Reference<css::beans::XPropertySet> p(range, UNO_QUERY_THROW);
                if (last > t.column) Reference<css::util::XMergeable>(range, UNO_QUERY_THROW)->merge(true);
                // A text over several columns is centred even when the description does not ask
                // for it.
                if (t.centred || last > t.column)
                    p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
                if (t.bold) {
                    // 150 is the engine's bold. Japanese characters take their weight from the
                    // Asian property, so both are set.
                    p->setPropertyValue(u("CharWeight"), Any(150.0f));
                    p->setPropertyValue(u("CharWeightAsian"), Any(150.0f));
                }
                if (t.underlined) p->setPropertyValue(u("BottomBorder2"), Any(line(css::table::BorderLineStyle::SOLID, 26)));
            }
            // The column's own format, which every row takes that has none of its own.
            for (const int c : d.shrunkColumns)
                Reference<css::beans::XPropertySet>(columns->getByIndex(c - 1), UNO_QUERY_THROW)
                    ->setPropertyValue(u("ShrinkToFit"), Any(true));
            if (d.printedColumns > 0) {
                // Whole columns (all the rows of an .xls sheet): the print still ends with the last row written.
                css::table::CellRangeAddress printed;
                // The start column and row stay 0 from the constructor. With 9 printed columns the
                // area is A1:I65536, end column 8.
                printed.Sheet = static_cast<sal_Int16>(i);
                printed.EndColumn = d.printedColumns - 1;
                printed.EndRow = 65535;
                Reference<css::sheet::XPrintAreas>(sheet, UNO_QUERY_THROW)
                    ->setPrintAreas(Sequence<css::table::CellRangeAddress>(&printed, 1));
            }
            if (d.repeatedRows > 0) {
                Reference<css::sheet::XPrintAreas> areas(sheet, UNO_QUERY_THROW);
                css::table::CellRangeAddress rows;
                rows.Sheet = static_cast<sal_Int16>(i);
                rows.StartRow = 0;
                // Three repeated rows give engine rows 0 to 2. The range has no effect until
                // printing of title rows is switched on as well.
                rows.EndRow = d.repeatedRows - 1;
                areas->setTitleRows(rows);
                areas->setPrintTitleRows(true);
            }
            // The sheet knows its page style by name only. Sheets that share a style set it more
            // than once, which does no harm since the values are the same for every sheet.
            OUString styleName;
            Reference<css::beans::XPropertySet>(sheet, UNO_QUERY_THROW)->getPropertyValue(u("PageStyle")) >>= styleName;
            Reference<css::beans::XPropertySet> page(pageStyles->getByName(styleName), UNO_QUERY_THROW);
            page->setPropertyValue(u("IsLandscape"), Any(false));
            // A4 upright, in hundredths of a millimetre. The landscape flag does not swap width
            // and height by itself, so all three are set to agree.
            page->setPropertyValue(u("Width"), Any(sal_Int32(21000)));
            page->setPropertyValue(u("Height"), Any(sal_Int32(29700)));
            page->setPropertyValue(u("HeaderIsOn"), Any(false));
            setPageFooter(page, Reference<css::lang::XMultiServiceFactory>(doc, UNO_QUERY_THROW));
            // One page wide and, with 0, as many pages high as the rows need.
            page->setPropertyValue(u("ScaleToPagesX"), Any(sal_Int16(1)));
            page->setPropertyValue(u("ScaleToPagesY"), Any(sal_Int16(0)));
        }
        // Fixed properties, so that the same description makes the same file.
        const auto properties =
            Reference<css::document::XDocumentPropertiesSupplier>(doc, UNO_QUERY_THROW)->getDocumentProperties();
        // The time fields stay 0, so both dates read midnight.
        css::util::DateTime fixed;
        fixed.Year = 2024;
        fixed.Month = 1;
        fixed.Day = 1;
        properties->setAuthor(OUString());
        properties->setModifiedBy(OUString());
        properties->setCreationDate(fixed);
        properties->setModificationDate(fixed);
        properties->setGenerator(u("Morivane"));
        // The filter is fixed: the file is in the .xls format whatever the target's extension.
        Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
            ->storeToURL(fileUrl(target), props({prop("FilterName", Any(u("MS Excel 97"))), prop("Overwrite", Any(true))}));
        impl_->close(doc);
    }, "テンプレート「" + target.string() + "」を作れませんでした。");
}

}  // namespace morivane
