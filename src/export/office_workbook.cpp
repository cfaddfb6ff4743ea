// The connection's documents and the sheets: the Workbook and Sheet of the
// real engine, each call guarded against an engine that died or hangs.
#include "export/file_types.h"
#include "export/office_engine_impl.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellJustifyMethod.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/PrintJobEvent.hpp>
#include <com/sun/star/view/PrintableState.hpp>
#include <com/sun/star/view/XPrintJobBroadcaster.hpp>
#include <com/sun/star/view/XPrintJobListener.hpp>
#include <com/sun/star/view/XPrintable.hpp>

namespace morivane {

using namespace office;

// Opens a file without a window and puts it on the list of open documents. As a template it
// becomes a new untitled document, so that nothing done to it reaches the file itself; otherwise
// it is read-only.
Reference<css::lang::XComponent> OfficeEngine::Impl::load(const fs::path& path, bool asTemplate) {
    const auto args = props({
        prop("Hidden", Any(true)),
        prop(asTemplate ? "AsTemplate" : "ReadOnly", Any(true)),
        prop("MacroExecutionMode", Any(sal_Int16(0))),  // never run a template's macros
        prop("UpdateDocMode", Any(sal_Int16(0))),       // never update links
    });
    Reference<css::lang::XComponent> doc =
        loader->loadComponentFromURL(fileUrl(path), u("_blank"), 0, args);
    // An empty reference is not listed but still returned, so the caller has to test for it, as
    // openTemplate does.
    if (doc.is()) documents.push_back(doc);
    return doc;
}

// Takes the document off the list in every case, then asks the engine to close it. An engine
// exception is swallowed: the document is finished with, and the workbook's destructor calls this.
void OfficeEngine::Impl::close(const Reference<css::lang::XComponent>& doc) {
    documents.remove(doc);
    // A hung engine would not answer the call, so only the list is put in order.
    if (hung) return;
    // At depth 0 no outer call has set a time limit, so this one sets its own and clears it below.
    // Further in, the limit already running is left alone.
    if (depth == 0) arm(std::chrono::seconds(30));
    try {
        // A document that cannot be queried for XCloseable gives an empty reference here instead
        // of an exception. With true, whoever objects to the closing takes over the duty to close
        // the document later.
        Reference<css::util::XCloseable> c(doc, UNO_QUERY);
        if (c.is()) c->close(true);
    } catch (const css::uno::Exception&) {
    }
    if (depth == 0) deadline = 0;
}

namespace {

// The engine's export filter for each type.
std::string filterOf(FileType type) {
    // Xls leaves the switch for the return below, which also serves any value outside the
    // enumeration.
    switch (type) {
    case FileType::Xlsx: return "Calc MS Excel 2007 XML";
    case FileType::Ods: return "calc8";
    case FileType::Pdf: return "calc_pdf_Export";
    case FileType::Xls: break;
    }
    return "MS Excel 97";
}

// Notes whether a print job went wrong, for printDocument to read after the call. The flag is
// atomic because the engine may report from another thread, and once set it stays set.
class PrintListener : public cppu::WeakImplHelper1<css::view::XPrintJobListener> {
public:
    void SAL_CALL printJobEvent(const css::view::PrintJobEvent& event) override {
        if (event.State == css::view::PrintableState_JOB_FAILED || event.State == css::view::PrintableState_JOB_ABORTED ||
            event.State == css::view::PrintableState_JOB_SPOOLING_FAILED)
            failed = true;
    }
    // Nothing to let go of: the listener holds no reference to the document.
    void SAL_CALL disposing(const css::lang::EventObject&) override {}
    std::atomic<bool> failed{false};
};

class OfficeWorkbook;

// One sheet of an OfficeWorkbook. It holds the engine's sheet and a plain reference to its book,
// through which it reaches the guard, the factory and the number format, so it must not outlive
// the book. Rows and columns count from 1 in its methods and from 0 in the engine.
class OfficeSheet : public Sheet {
public:
    OfficeSheet(OfficeWorkbook& book, Reference<css::sheet::XSpreadsheet> sheet)
        : book_(book), sheet_(std::move(sheet)) {}

    std::string name() const override;
    void rename(const std::string& name) override;
    void write(int row, int column, const CellBlock& block) override;
    void align(const CellRange& range, HorizontalAlignment alignment) override;
    void format(const CellRange& range, CellFormat format) override;
    void merge(const CellRange& range) override;
    void drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) override;
    void clearRowsFrom(int firstRow) override;
    void addSheetLink(int row, int column, const std::string& targetSheet, const std::string& text) override;
    void breakPagesBefore(const std::vector<int>& rows) override;
    void fitOnOnePage() override;

    const Reference<css::sheet::XSpreadsheet>& uno() const { return sheet_; }

private:
    // Both ends are inclusive, and the engine wants the column before the row: A2:C5, rows 2 to 5
    // and columns 1 to 3, becomes (0, 1, 2, 4).
    Reference<css::table::XCellRange> range(const CellRange& r) const {
        return sheet_->getCellRangeByPosition(r.firstColumn - 1, r.firstRow - 1, r.lastColumn - 1, r.lastRow - 1);
    }
    // Within this class the name hides the free function props that builds argument lists.
    Reference<css::beans::XPropertySet> props(const CellRange& r) const {
        return Reference<css::beans::XPropertySet>(range(r), UNO_QUERY_THROW);
    }

    OfficeWorkbook& book_;
    Reference<css::sheet::XSpreadsheet> sheet_;
};

// Owns the document and closes it when destroyed. The list of sheets mirrors the engine's: sheet n
// of the list is engine index n - 1, and every method that adds or removes sheets has to change
// both.
class OfficeWorkbook : public Workbook {
public:
    OfficeWorkbook(OfficeEngine::Impl& engine, Reference<css::lang::XComponent> doc, fs::path templatePath)
        : engine_(engine), doc_(std::move(doc)), templatePath_(std::move(templatePath)) {
        document_.set(doc_, UNO_QUERY_THROW);
        // Filled in bulk: no row heights fitted after every call (the rows keep
        // the template's heights; shrunk texts need no taller rows) and no undo
        // kept. Both cost more than the filling itself on a workbook of many sheets.
        Reference<css::beans::XPropertySet> settings(doc_, UNO_QUERY_THROW);
        settings->setPropertyValue(u("IsAdjustHeightEnabled"), Any(false));
        settings->setPropertyValue(u("IsUndoEnabled"), Any(false));
        Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i)
            sheets_.emplace_back(*this, Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(i), UNO_QUERY_THROW));
    }
    ~OfficeWorkbook() override {
        // The sheets let go of their references before the document is closed.
        sheets_.clear();
        engine_.close(doc_);
    }

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int n) override { return at(n); }

    // Copies sheet n to the place right after it and returns the copy. For n = 2 the source is
    // engine index 1; the copy goes to index 2 and to the third place of the list. Sheet
    // references handed out earlier stay good, as a list does not move its elements.
    Sheet& copySheetAfter(int n, const std::string& name) override {
        // Outside the guard: a wrong number is refused with its own message before the engine is
        // asked anything.
        OfficeSheet& source = at(n);
        return guard([&]() -> Sheet& {
            Reference<css::container::XIndexAccess> index(document_->getSheets(), UNO_QUERY_THROW);
            const OUString sourceName = Reference<css::container::XNamed>(source.uno(), UNO_QUERY_THROW)->getName();
            // A free placeholder first: the engine silently keeps a name it refuses.
            const OUString placeholder = u("morivane-copy-" + std::to_string(++copies_));
            document_->getSheets()->copyByName(sourceName, placeholder, static_cast<sal_Int16>(n));
            auto pos = sheets_.begin();
            std::advance(pos, n);
            // The index was fetched before the copy was made but shows the sheets as they are now,
            // so position n is already the copy.
            auto& added = *sheets_.emplace(
                pos, *this, Reference<css::sheet::XSpreadsheet>(index->getByIndex(n), UNO_QUERY_THROW));
            // Without a name the copy takes the source's with a number. The counter was raised
            // above, so the first copy gets "(2)" and the next "(3)", counted over the whole
            // workbook and not for each source.
            added.rename(name.empty() ? utf8(sourceName) + " (" + std::to_string(copies_ + 1) + ")" : name);
            return added;
        });
    }

    void saveAs(const fs::path& targetPath) override;
    void keepOnly(Sheet& sheet) override;
    void print(Sheet& sheet, const PrintSettings& settings) override;
    void printAll(const PrintSettings& settings) override;

    // The return type is that of the work itself, so a reference stays a reference, as
    // copySheetAfter needs.
    template <class F>
    auto guard(F&& work, const std::string& what = {}, std::size_t cells = 0) -> decltype(work()) {
        return engine_.guard(std::forward<F>(work), what, cells);
    }
    // Cells written so far: a save or a print handles them all.
    std::size_t cellsWritten = 0;
    // The document's key for numbers with thousands separators, 1234567 shown as 1,234,567. It is
    // looked up once and then remembered. It calls the engine without a guard of its own, so it
    // belongs inside one, as in write.
    sal_Int32 groupedNumberFormat() {
        if (groupedFormat_ < 0) {
            Reference<css::util::XNumberFormatsSupplier> supplier(doc_, UNO_QUERY_THROW);
            const auto formats = supplier->getNumberFormats();
            // The code is read by the rules of this locale, where the comma is the thousands
            // separator.
            const css::lang::Locale locale(u("en"), u("US"), OUString());
            // A result of -1 means the document has no such format yet; only then is one added.
            groupedFormat_ = formats->queryKey(u("#,##0"), locale, false);
            if (groupedFormat_ < 0) groupedFormat_ = formats->addNew(u("#,##0"), locale);
        }
        return groupedFormat_;
    }
    // The document is its own factory for the text fields and range collections used with it.
    Reference<css::lang::XMultiServiceFactory> factory() const {
        return Reference<css::lang::XMultiServiceFactory>(doc_, UNO_QUERY_THROW);
    }
    OfficeEngine::Impl& engine() { return engine_; }
    const Reference<css::lang::XComponent>& component() const { return doc_; }

private:
    void printDocument(const PrintSettings& settings);

    // Sheet numbers run from 1 to sheetCount(). Anything else throws, naming the template, since a
    // template short of a sheet is what the message reports.
    OfficeSheet& at(int n) {
        if (n < 1 || n > sheetCount())
            throw SpreadsheetError("テンプレート「" + templatePath_.filename().string() + "」にシート" + std::to_string(n) +
                                   "がありません。");
        auto it = sheets_.begin();
        std::advance(it, n - 1);
        return *it;
    }

    OfficeEngine::Impl& engine_;
    Reference<css::lang::XComponent> doc_;
    Reference<css::sheet::XSpreadsheetDocument> document_;
    // Kept for the message in at().
    fs::path templatePath_;
    std::list<OfficeSheet> sheets_;  // in sheet order; stable addresses
    // Below 0 as long as the format has not been looked up.
    sal_Int32 groupedFormat_ = -1;
    int copies_ = 0;
};

// Asked from the engine at each call; no copy of the name is kept here that could go stale.
std::string OfficeSheet::name() const {
    return book_.guard([&] { return utf8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
}

void OfficeSheet::rename(const std::string& name) {
    const std::string refused = "シート名「" + name + "」を付けられませんでした。";
    book_.guard([&] {
        Reference<css::container::XNamed> named(sheet_, UNO_QUERY_THROW);
        named->setName(u(name));
        // Read back because a refused name, such as one another sheet already has, can leave the
        // old one in place without an error.
        if (utf8(named->getName()) != name) throw SpreadsheetError(refused);
    }, refused);
}

// Puts a block of cells on the sheet in one engine call, with its top left at row and column, then
// gives all the grouped numbers their format in another. The first row sets the width: shorter
// rows are filled up with default cells and longer ones cut, because the engine takes only data of
// exactly the range's size.
void OfficeSheet::write(int row, int column, const CellBlock& block) {
    if (block.empty() || block.front().empty()) return;
    const auto height = static_cast<sal_Int32>(block.size());
    const auto width = static_cast<sal_Int32>(block.front().size());
    Sequence<Sequence<Any>> data(height);
    auto* rows = data.getArray();
    // Grouped numbers get their format through one call on all their cells,
    // gathered as runs down each column.
    std::vector<css::table::CellRangeAddress> numberRuns;
    std::map<sal_Int32, std::size_t> openRun;  // column -> index of its run ending on the row above
    for (sal_Int32 r = 0; r < height; ++r) {
        rows[r].realloc(width);
        auto* cells = rows[r].getArray();
        for (sal_Int32 c = 0; c < width; ++c) {
            const Cell& cell = c < static_cast<sal_Int32>(block[r].size()) ? block[r][c] : Cell{};
            // A kind not listed here leaves its value void, which makes an empty cell. Numbers go
            // over as double, the engine's own cell type, exact for whole numbers up to 2^53.
            switch (cell.kind) {
            case Cell::Kind::Text: cells[c] <<= u(cell.text); break;
            case Cell::Kind::Integer:
            case Cell::Kind::GroupedNumber: cells[c] <<= static_cast<double>(cell.number); break;
            }
            const sal_Int32 sheetRow = row - 1 + r, sheetColumn = column - 1 + c;
            if (cell.kind == Cell::Kind::GroupedNumber) {
                const auto open = openRun.find(sheetColumn);
                // Grouped numbers on engine rows 2, 3 and 5 of a column make two runs: row 3
                // extends the run that ends on 2, but at row 5 the run ends on 3, not 4, so a new
                // one is opened and takes its place in openRun.
                if (open != openRun.end() && numberRuns[open->second].EndRow == sheetRow - 1) {
                    numberRuns[open->second].EndRow = sheetRow;
                } else {
                    css::table::CellRangeAddress a;
                    // Filled in below: the sheet's index has to be asked from the engine, inside
                    // the guard.
                    a.Sheet = 0;
                    a.StartColumn = a.EndColumn = sheetColumn;
                    a.StartRow = a.EndRow = sheetRow;
                    openRun[sheetColumn] = numberRuns.size();
                    numberRuns.push_back(a);
                }
            }
        }
    }
    // Widened before multiplying, so that the product cannot overflow 32 bits.
    const auto cells = static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
    book_.cellsWritten += cells;
    book_.guard([&] {
        // A block of 3 rows and 4 columns at row 5, column 2 covers rows 5 to 7 and columns 2 to
        // 5.
        const auto target = range({row, column, row + height - 1, column + width - 1});
        Reference<css::sheet::XCellRangeData>(target, UNO_QUERY_THROW)->setDataArray(data);
        if (numberRuns.empty()) return;
        // Asked anew each time, as copySheetAfter and keepOnly shift the sheets' positions.
        const sal_Int16 sheetIndex =
            Reference<css::sheet::XCellRangeAddressable>(target, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        for (auto& a : numberRuns) a.Sheet = sheetIndex;
        // A collection of ranges takes a property for all its members at once, which saves a call
        // for each run.
        Reference<css::sheet::XSheetCellRangeContainer> ranges(
            book_.factory()->createInstance(u("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
        ranges->addRangeAddresses(Sequence<css::table::CellRangeAddress>(numberRuns.data(),
                                                                         static_cast<sal_Int32>(numberRuns.size())),
                                  false);
        Reference<css::beans::XPropertySet>(ranges, UNO_QUERY_THROW)
            ->setPropertyValue(u("NumberFormat"), Any(book_.groupedNumberFormat()));
    }, {}, cells);
}

void OfficeSheet::align(const CellRange& r, HorizontalAlignment alignment) {
    book_.guard([&] {
        const auto p = props(r);
        // Every alignment other than Center is spread evenly over the cell's width. That takes
        // both properties: BLOCK alone would be ordinary justified text.
        if (alignment == HorizontalAlignment::Center) {
            p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_CENTER));
        } else {
            p->setPropertyValue(u("HoriJustify"), Any(css::table::CellHoriJustify_BLOCK));
            p->setPropertyValue(u("HoriJustifyMethod"), Any(css::table::CellJustifyMethod::DISTRIBUTE));
        }
    });
}

// Each call sets one property and leaves the rest, so several formats can be laid on the same
// range one after another.
void OfficeSheet::format(const CellRange& r, CellFormat f) {
    book_.guard([&] {
        const auto p = props(r);
        switch (f) {
        case CellFormat::ShrinkToFit: p->setPropertyValue(u("ShrinkToFit"), Any(true)); break;
        case CellFormat::Indent: p->setPropertyValue(u("ParaIndent"), Any(sal_Int16(200))); break;  // level 1 in .xls
        case CellFormat::VerticalCenter:
            p->setPropertyValue(u("VertJustify"), Any(css::table::CellVertJustify2::CENTER));
            break;
        }
    });
}

// The merged cell shows the content of the range's top left cell.
void OfficeSheet::merge(const CellRange& r) {
    book_.guard([&] { Reference<css::util::XMergeable>(range(r), UNO_QUERY_THROW)->merge(true); });
}

// Draws one kind of border on all the ranges given. Only lines marked valid are applied and the
// others stay as they are, so a ThinTop can be put on a range that already has its hairlines.
void OfficeSheet::drawBorders(const std::vector<CellRange>& ranges, BorderKind kind) {
    css::table::TableBorder2 border;
    switch (kind) {
    case BorderKind::HairlineAll: {
        const auto hair = line(css::table::BorderLineStyle::SOLID, 1);
        border.TopLine = border.BottomLine = border.LeftLine = border.RightLine = hair;
        // The horizontal and vertical lines are those between the cells inside a range; the four
        // above are its outer edges.
        border.HorizontalLine = border.VerticalLine = hair;
        border.IsTopLineValid = border.IsBottomLineValid = border.IsLeftLineValid = border.IsRightLineValid = true;
        border.IsHorizontalLineValid = border.IsVerticalLineValid = true;
        break;
    }
    case BorderKind::ThinTop:
        border.TopLine = line(css::table::BorderLineStyle::SOLID, 26);
        border.IsTopLineValid = true;
        break;
    case BorderKind::DoubleBottom:
        border.BottomLine = line(css::table::BorderLineStyle::DOUBLE_THIN, 35);
        border.IsBottomLineValid = true;
        break;
    }
    book_.guard([&] {
        // An empty list draws nothing.
        if (ranges.empty()) return;
        // A single range takes the border directly and needs no collection.
        if (ranges.size() == 1) {
            props(ranges.front())->setPropertyValue(u("TableBorder2"), Any(border));
            return;
        }
        // One call for all the ranges: the border goes round each range on its own.
        const sal_Int16 sheetIndex =
            Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)->getRangeAddress().Sheet;
        Sequence<css::table::CellRangeAddress> addresses(static_cast<sal_Int32>(ranges.size()));
        auto* a = addresses.getArray();
        for (const auto& r : ranges)
            *a++ = css::table::CellRangeAddress(sheetIndex, r.firstColumn - 1, r.firstRow - 1, r.lastColumn - 1,
                                                r.lastRow - 1);
        Reference<css::sheet::XSheetCellRangeContainer> all(
            book_.factory()->createInstance(u("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
        // The false keeps touching ranges apart. Joined into one, they would lose the border where
        // they meet.
        all->addRangeAddresses(addresses, false);
        Reference<css::beans::XPropertySet>(all, UNO_QUERY_THROW)->setPropertyValue(u("TableBorder2"), Any(border));
    });
}

// Empties every row from firstRow to the sheet's last, over all columns. Only values, texts,
// formulas and notes go; formats and borders are not among the flags and stay.
void OfficeSheet::clearRowsFrom(int firstRow) {
    book_.guard([&] {
        Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        const sal_Int32 rows = all->getRows()->getCount();
        const sal_Int32 columns = all->getColumns()->getCount();
        // Past the last row there is nothing to clear, and the range below would be turned upside
        // down.
        if (firstRow > rows) return;
        const auto target = sheet_->getCellRangeByPosition(0, firstRow - 1, columns - 1, rows - 1);
        using namespace css::sheet::CellFlags;
        Reference<css::sheet::XSheetOperation>(target, UNO_QUERY_THROW)
            ->clearContents(VALUE | DATETIME | STRING | FORMULA | ANNOTATION);
    });
}

// Replaces the cell's content with a link to A1 of another sheet of the same workbook.
void OfficeSheet::addSheetLink(int row, int column, const std::string& targetSheet, const std::string& text) {
    book_.guard([&] {
        std::string quoted = "'";
        // Inside a quoted sheet name a quote is doubled: A'B becomes #'A''B'.A1. The leading #
        // makes the link point into this document.
        for (const char ch : targetSheet) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        quoted += "'";
        Reference<css::beans::XPropertySet> field(book_.factory()->createInstance(u("com.sun.star.text.TextField.URL")),
                                                  UNO_QUERY_THROW);
        field->setPropertyValue(u("URL"), Any(u("#" + quoted + ".A1")));
        field->setPropertyValue(u("Representation"), Any(u(text)));
        Reference<css::text::XText> cellText(sheet_->getCellByPosition(column - 1, row - 1), UNO_QUERY_THROW);
        // Cleared first, so that the cell holds the field alone.
        cellText->setString(OUString());
        // The cell takes a field only at one of its own cursors.
        const auto cursor = cellText->createTextCursor();
        cellText->insertTextContent(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW),
                                    Reference<css::text::XTextContent>(field, UNO_QUERY_THROW), false);
    });
}

// The break falls above each given row: 41 sets it on engine row 40, which then starts a page.
void OfficeSheet::breakPagesBefore(const std::vector<int>& rows) {
    book_.guard([&] {
        Reference<css::table::XColumnRowRange> all(sheet_, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheetRows(all->getRows(), UNO_QUERY_THROW);
        for (const int r : rows)
            Reference<css::beans::XPropertySet>(sheetRows->getByIndex(r - 1), UNO_QUERY_THROW)
                ->setPropertyValue(u("IsStartOfNewPage"), Any(true));
    });
}

// Scales to one page in both directions. The setting belongs to the page style, so any other sheet
// that uses the same style is scaled too.
void OfficeSheet::fitOnOnePage() {
    book_.guard([&] {
        OUString styleName;
        Reference<css::beans::XPropertySet>(sheet_, UNO_QUERY_THROW)->getPropertyValue(u("PageStyle")) >>= styleName;
        Reference<css::style::XStyleFamiliesSupplier> styles(book_.component(), UNO_QUERY_THROW);
        Reference<css::container::XNameAccess> pages(styles->getStyleFamilies()->getByName(u("PageStyles")),
                                                     UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> page(pages->getByName(styleName), UNO_QUERY_THROW);
        page->setPropertyValue(u("ScaleToPagesX"), Any(sal_Int16(1)));
        page->setPropertyValue(u("ScaleToPagesY"), Any(sal_Int16(1)));
    });
}

// Checks the target and its folder first, so that common causes get their own message before the
// engine works. Then it has the engine store a temporary file and renames that over the target. On
// any failure it clears up and throws the same exception on.
void OfficeWorkbook::saveAs(const fs::path& targetPath) {
    std::error_code ec;
    // A bare file name has no folder of its own; made absolute, it gets the current one, which the
    // checks and the temporary file need.
    const fs::path target = fs::absolute(targetPath, ec).lexically_normal();
    const std::string shown = targetPath.string();
    const std::string cannot = "「" + shown + "」に保存できませんでした。保存先のフォルダと書き込みの許可を確かめてください。";
    if (fs::is_directory(target, ec))
        throw SpreadsheetError("「" + shown + "」は同じ名前のフォルダがあるため保存できません。");
    const fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, ec)) throw SpreadsheetError(cannot);
    // An office that has the file open keeps a lock file beside it.
    if (fs::exists(folder / (".~lock." + target.filename().string() + "#"), ec))
        throw SpreadsheetError("「" + shown + "」は他のプログラムで開かれているため保存できません。");
    // The rename needs leave to write only in the folder and would replace a write-protected file,
    // so the file itself is asked too.
    if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) throw SpreadsheetError(cannot);
    if (::access(folder.c_str(), W_OK) != 0) throw SpreadsheetError(cannot);

    // Written beside the target under a temporary name, then renamed over it:
    // a failed save leaves the target as it was.
    const FileType type = fileTypeOf(target);
    // In the same folder, so that the rename stays on one file system and swaps the file in a
    // single step.
    const fs::path temporary =
        folder / (".~morivane-" + uniquePipeName() + std::string(fileTypeInfo(type).extension));
    // A kill of this process now leaves files beside the target: the next engine removes them.
    engine_.noteSaving(folder, temporary.filename().string());
    try {
        guard([&] {
            Reference<css::frame::XStorable> storable(doc_, UNO_QUERY_THROW);
            storable->storeToURL(fileUrl(temporary), props({prop("FilterName", Any(u(filterOf(type)))),
                                                          prop("Overwrite", Any(true))}));
        }, cannot, cellsWritten);
        // The engine may return without an error and still have left no file.
        if (!fs::is_regular_file(temporary, ec)) throw SpreadsheetError(cannot);
        // A replaced file keeps its permissions.
        if (const auto old = fs::status(target, ec); fs::is_regular_file(old))
            fs::permissions(temporary, old.permissions(), ec);
        // With the error code a failed rename does not throw by itself; the next line turns it
        // into the message for the user.
        fs::rename(temporary, target, ec);
        if (ec) throw SpreadsheetError(cannot);
        engine_.doneSaving();
    } catch (...) {
        // The clean-up calls here take the error code rather than throw, so that the exception
        // being handled is the one passed on.
        fs::remove(temporary, ec);
        // An engine that died while writing leaves its lock file of the temporary
        // name and its own temporary folder ("lu<its pid>....tmp") beside it.
        fs::remove(folder / (".~lock." + temporary.filename().string() + "#"), ec);
        // For an engine with process number 4321 the entries sought start with "lu4321" and end in
        // ".tmp".
        const std::string own = "lu" + std::to_string(engine_.child);
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(own, 0) == 0 && e.path().extension() == ".tmp") fs::remove_all(e.path(), ec);
        }
        engine_.doneSaving();
        throw;
    }
}

// Removes every other sheet from the document and from the list. The sheet is found by its
// address, so it must be one this workbook handed out. Its reference stays good afterwards, those
// to the other sheets do not, and it is now sheet 1.
void OfficeWorkbook::keepOnly(Sheet& sheet) {
    auto kept = sheets_.begin();
    while (kept != sheets_.end() && &*kept != &sheet) ++kept;
    if (kept == sheets_.end()) throw SpreadsheetError("印刷するシートがありません。");
    guard([&] {
        const OUString keep = Reference<css::container::XNamed>(kept->uno(), UNO_QUERY_THROW)->getName();
        const auto names = document_->getSheets()->getElementNames();
        // The names are a copy taken beforehand, so removing sheets does not disturb the loop.
        for (const auto& n : names)
            if (n != keep) document_->getSheets()->removeByName(n);
        // Everything before the kept sheet goes first, which makes it the first of the list; then
        // everything after it.
        sheets_.erase(sheets_.begin(), kept);
        sheets_.erase(std::next(sheets_.begin()), sheets_.end());
    });
}

// The other sheets are gone from the document afterwards, so another one cannot be printed from
// the same workbook.
void OfficeWorkbook::print(Sheet& sheet, const PrintSettings& settings) {
    // The engine prints the first sheet only: this copy keeps just the one.
    keepOnly(sheet);
    printDocument(settings);
}

void OfficeWorkbook::printAll(const PrintSettings& settings) {
    // The engine prints the selected sheets alone unless told to print them all.
    if (!engine_.printsAllSheets) {
        // This is a setting of the engine and not of the document, so once for each engine is
        // enough. The flag is set after the guard, so a failed attempt is made again the next
        // time.
        guard([&] {
            const auto provider = css::configuration::theDefaultProvider::get(engine_.remote);
            const Any pathArgument(css::beans::NamedValue(u("nodepath"), Any(u("/org.openoffice.Office.Calc/Print/Other"))));
            Reference<css::container::XNameReplace> other(
                provider->createInstanceWithArguments(u("com.sun.star.configuration.ConfigurationUpdateAccess"),
                                                      Sequence<Any>(&pathArgument, 1)),
                UNO_QUERY_THROW);
            // The change stays within this access object until commitChanges writes it to the
            // configuration.
            other->replaceByName(u("AllSheets"), Any(true));
            Reference<css::util::XChangesBatch>(other, UNO_QUERY_THROW)->commitChanges();
        });
        engine_.printsAllSheets = true;
    }
    guard([&] {
        std::vector<Reference<css::sheet::XSpreadsheet>> sheets;
        for (const OfficeSheet& sheet : sheets_) sheets.push_back(sheet.uno());
        numberEverySheetOnItsOwn(doc_, sheets);
    }, {}, cellsWritten);
    printDocument(settings);
}

// Chooses the printer, checks which one the engine really took, then prints and waits for the
// outcome. Both print and printAll end here, once the document holds what is to be printed.
void OfficeWorkbook::printDocument(const PrintSettings& settings) {
    const std::string failed = "印刷できませんでした。プリンタの設定を確かめてください。";
    guard([&] {
        Reference<css::view::XPrintable> printable(doc_, UNO_QUERY_THROW);
        // With no printer named, the document's present one is kept.
        if (!settings.printer.empty()) printable->setPrinter(props({prop("Name", Any(u(settings.printer)))}));
        OUString printerName;
        for (const auto& p : printable->getPrinter())
            if (p.Name == "Name") p.Value >>= printerName;
        // An empty name and "Generic Printer" both count as having no printer.
        if (printerName.isEmpty() || printerName == "Generic Printer")
            throw SpreadsheetError("印刷できませんでした。使えるプリンタがありません。");
        // A printer the engine does not know leaves its default in place: not the one asked for.
        if (!settings.printer.empty() && utf8(printerName) != settings.printer)
            throw SpreadsheetError("印刷できませんでした。プリンタ「" + settings.printer + "」が見つかりません。");
        // Makes print() return only when the job has been dealt with, so that the listener has
        // heard of a failure before the flag is read below.
        std::vector<css::beans::PropertyValue> options{prop("Wait", Any(true))};
        // The option is a 16-bit number, so the count is capped: 1200 becomes 999. One copy or
        // fewer needs no option.
        if (settings.copies > 1) options.push_back(prop("CopyCount", Any(sal_Int16(std::min(settings.copies, 999)))));
        if (!settings.pages.empty()) options.push_back(prop("Pages", Any(u(settings.pages))));
        // The plain pointer is there to read the flag; the reference below owns the object and
        // frees it, so it must live until after the last read.
        auto* events = new PrintListener;
        const Reference<css::view::XPrintJobListener> listener(events);
        // A document that does not report its print jobs is printed all the same; then only an
        // exception tells of a failure.
        Reference<css::view::XPrintJobBroadcaster> broadcaster(doc_, UNO_QUERY);
        if (broadcaster.is()) broadcaster->addPrintJobListener(listener);
        printable->print(Sequence<css::beans::PropertyValue>(options.data(), static_cast<sal_Int32>(options.size())));
        if (broadcaster.is()) broadcaster->removePrintJobListener(listener);
        if (events->failed) throw SpreadsheetError(failed);
    }, failed, cellsWritten);
}

}  // namespace

// Opens the template as a new document and hands it over as a workbook, after making sure that it
// was read as a spreadsheet.
std::unique_ptr<Workbook> OfficeEngine::openTemplate(const fs::path& templatePath) {
    const std::string name = templatePath.filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(templatePath, ec)) throw SpreadsheetError("テンプレート「" + name + "」が見つかりません。");
    const std::string notWorkbook = "テンプレート「" + name + "」は表計算のブックではありません。";
    return impl_->guard([&]() -> std::unique_ptr<Workbook> {
        const auto doc = impl_->load(templatePath, true);
        // Neither query throws: an empty or unsuitable document gives empty references and ends in
        // the message below.
        Reference<css::sheet::XSpreadsheetDocument> sheets(doc, UNO_QUERY);
        Reference<css::frame::XModel> model(doc, UNO_QUERY);
        // Stays empty when the document does not name the filter it was read with, and that is
        // refused too.
        OUString filter;
        if (model.is())
            for (const auto& a : model->getArgs())
                if (a.Name == "FilterName") a.Value >>= filter;
        // A text file would open as a sheet through the text import: not a workbook.
        if (!sheets.is() || filter.startsWith("Text") || filter.isEmpty()) {
            // No workbook has taken the document over yet, so it has to be closed here.
            if (doc.is()) impl_->close(doc);
            throw SpreadsheetError(notWorkbook);
        }
        // From here on the workbook owns the document, and its destructor closes it.
        return std::make_unique<OfficeWorkbook>(*impl_, doc, templatePath);
    }, notWorkbook);
}

}  // namespace morivane
