// The pages of a print of many sheets as each sheet alone prints them.
#include "export/office_engine_impl.h"

#include <map>
#include <optional>

#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/sheet/TablePageBreakData.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetPageBreak.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/view/XRenderable.hpp>

namespace morivane::office {

namespace {

// The page count fields of one header or footer text become the figure.
void fixPageCount(const Reference<css::text::XText>& text, const OUString& pages) {
    Reference<css::container::XEnumerationAccess> paragraphs(text, UNO_QUERY);
    if (!paragraphs.is()) return;
    std::vector<Reference<css::text::XTextRange>> counts;
    const auto eachParagraph = paragraphs->createEnumeration();
    while (eachParagraph->hasMoreElements()) {
        Reference<css::container::XEnumerationAccess> portions(eachParagraph->nextElement(), UNO_QUERY);
        if (!portions.is()) continue;
        const auto eachPortion = portions->createEnumeration();
        while (eachPortion->hasMoreElements()) {
            Reference<css::beans::XPropertySet> portion(eachPortion->nextElement(), UNO_QUERY);
            if (!portion.is()) continue;
            OUString type;
            portion->getPropertyValue(u("TextPortionType")) >>= type;
            if (type != "TextField") continue;
            Reference<css::lang::XServiceInfo> field(portion->getPropertyValue(u("TextField")), UNO_QUERY);
            if (!field.is()) continue;
            // Named ...TextField.PageCount or ...textfield.PageCount.
            for (const auto& service : field->getSupportedServiceNames())
                if (service.toAsciiLowerCase().endsWith(".pagecount")) {
                    counts.emplace_back(portion, UNO_QUERY);
                    break;
                }
        }
    }
    for (const auto& c : counts)
        if (c.is()) c->setString(pages);
}

// A new page style named name with every property of the source, set in one call.
Reference<css::beans::XPropertySet> copyOfStyle(const Reference<css::lang::XMultiServiceFactory>& factory,
                                                const Reference<css::container::XNameContainer>& styles,
                                                const Reference<css::beans::XPropertySet>& source,
                                                const Sequence<OUString>& names, const OUString& name) {
    Reference<css::beans::XPropertySet> copy(factory->createInstance(u("com.sun.star.style.PageStyle")),
                                             UNO_QUERY_THROW);
    styles->insertByName(name, Any(copy));
    const auto values = Reference<css::beans::XMultiPropertySet>(source, UNO_QUERY_THROW)->getPropertyValues(names);
    Reference<css::beans::XMultiPropertySet>(copy, UNO_QUERY_THROW)->setPropertyValues(names, values);
    return copy;
}

// The properties of a page style that a copy can take.
Sequence<OUString> settableProperties(const Reference<css::beans::XPropertySet>& style) {
    std::vector<OUString> names;
    for (const auto& p : style->getPropertySetInfo()->getProperties())
        if (!(p.Attributes & css::beans::PropertyAttribute::READONLY)) names.push_back(p.Name);
    return Sequence<OUString>(names.data(), static_cast<sal_Int32>(names.size()));
}

// Whether the style fits its sheets to a number of pages across, with no
// limit down: the engine then searches for its zoom on every pagination,
// which makes each page cost several times its drawing.
bool fitsToWidth(const Reference<css::beans::XPropertySet>& style) {
    sal_Int16 across = 0, down = 0, pages = 0;
    style->getPropertyValue(u("ScaleToPagesX")) >>= across;
    style->getPropertyValue(u("ScaleToPagesY")) >>= down;
    style->getPropertyValue(u("ScaleToPages")) >>= pages;
    return across == 1 && down == 0 && pages == 0;
}

// The zoom at which the engine prints the sheet whose style fits it to one
// page across: its own search over whole percents (the largest that fits,
// found by halving), with the sheet laid out at each candidate under a
// trial copy of the style. 0 when it cannot be told (manual column breaks, or
// nothing fits above the engine's smallest zoom): the sheet keeps its style.
sal_Int16 fitToWidthZoom(const Reference<css::sheet::XSpreadsheet>& sheet, sal_Int32 lastColumn,
                         const Reference<css::beans::XPropertySet>& trial) {
    Reference<css::sheet::XSheetPageBreak> breaks(sheet, UNO_QUERY_THROW);
    trial->setPropertyValue(u("ScaleToPagesX"), Any(sal_Int16(0)));
    trial->setPropertyValue(u("ScaleToPagesY"), Any(sal_Int16(0)));
    const auto columnBreaksAt = [&](sal_Int16 zoom) {
        trial->setPropertyValue(u("PageScale"), Any(zoom));
        return breaks->getColumnPageBreaks();
    };
    constexpr sal_Int16 kSmallest = 10;  // the engine's smallest zoom
    // One page across: no page starts inside the used columns.
    const auto fits = [&](sal_Int16 zoom) {
        for (const auto& b : columnBreaksAt(zoom))
            if (b.Position > 0 && b.Position <= lastColumn) return false;
        return true;
    };
    for (const auto& b : columnBreaksAt(kSmallest + 1))
        if (b.ManualBreak && b.Position > 0 && b.Position <= lastColumn) return 0;
    sal_Int16 zoom = 100, lastFit = 0, lastNonFit = 0;
    for (;;) {
        if (zoom <= kSmallest) return 0;
        if (fits(zoom)) {
            if (zoom == 100) return zoom;
            lastFit = zoom;
            zoom = static_cast<sal_Int16>((lastNonFit + zoom) / 2);
            if (lastFit == zoom) return zoom;
        } else {
            if (zoom - lastFit <= 1) return lastFit;
            lastNonFit = zoom;
            zoom = static_cast<sal_Int16>((lastFit + zoom) / 2);
        }
    }
}

}  // namespace

void numberEverySheetOnItsOwn(const Reference<css::lang::XComponent>& doc,
                              const std::vector<Reference<css::sheet::XSpreadsheet>>& sheets) {
    Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
    Reference<css::container::XNameContainer> styles(families->getStyleFamilies()->getByName(u("PageStyles")),
                                                     UNO_QUERY_THROW);
    Reference<css::lang::XMultiServiceFactory> factory(doc, UNO_QUERY_THROW);
    Reference<css::view::XRenderable> renderer(doc, UNO_QUERY_THROW);
    // The engine starts a sheet's numbers afresh only after a sheet of
    // another page style. Sheets of the same style and page count share a
    // copy of the style, two copies taking turns when such sheets follow
    // each other.
    struct Kind {
        OUString style;
        sal_Int32 pages;
        sal_Int16 zoom;  // 0: as the style has it
        bool second;
        bool operator<(const Kind& o) const {
            if (style != o.style) return style < o.style;
            if (pages != o.pages) return pages < o.pages;
            return zoom != o.zoom ? zoom < o.zoom : second < o.second;
        }
    };
    // A style that fits to the page width is printed at the zoom that fit
    // finds, found once for each style and width of the sheets' used area.
    struct Zoom {
        sal_Int16 zoom;   // 0: none found, the style fits as it is
        OUString trial;   // the style at that zoom
    };
    std::map<std::pair<OUString, sal_Int32>, Zoom> zoomOf;
    std::vector<OUString> trials;
    std::map<Kind, OUString> made;
    std::map<OUString, Sequence<OUString>> propertiesOf;  // by style name
    std::optional<Kind> before;
    int count = 0;
    for (const auto& sheet : sheets) {
        Reference<css::beans::XPropertySet> sheetProps(sheet, UNO_QUERY_THROW);
        OUString styleName;
        sheetProps->getPropertyValue(u("PageStyle")) >>= styleName;
        Reference<css::beans::XPropertySet> source(styles->getByName(styleName), UNO_QUERY_THROW);
        Kind kind{styleName, 0, 0, false};
        if (fitsToWidth(source)) {
            const auto cursor = sheet->createCursor();
            Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
            const sal_Int32 lastColumn =
                Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress().EndColumn;
            auto known = zoomOf.find({styleName, lastColumn});
            if (known == zoomOf.end()) {
                OUString trialName;
                do {
                    trialName = styleName + u(" " + std::to_string(++count));
                } while (styles->hasByName(trialName));
                auto names = propertiesOf.find(styleName);
                if (names == propertiesOf.end()) names = propertiesOf.emplace(styleName, settableProperties(source)).first;
                const auto trial = copyOfStyle(factory, styles, source, names->second, trialName);
                sheetProps->setPropertyValue(u("PageStyle"), Any(trialName));
                const sal_Int16 zoom = fitToWidthZoom(sheet, lastColumn, trial);
                if (zoom > 0)
                    trial->setPropertyValue(u("PageScale"), Any(zoom));
                else
                    sheetProps->setPropertyValue(u("PageStyle"), Any(styleName));
                trials.push_back(trialName);
                known = zoomOf.emplace(std::make_pair(styleName, lastColumn), Zoom{zoom, trialName}).first;
            }
            kind.zoom = known->second.zoom;
            // Counted at the zoom found, the same pages without fitting them again.
            if (kind.zoom > 0) sheetProps->setPropertyValue(u("PageStyle"), Any(known->second.trial));
        }
        kind.pages = renderer->getRendererCount(Any(sheet), {});
        if (before && before->style == kind.style && before->pages == kind.pages && before->zoom == kind.zoom)
            kind.second = !before->second;
        before = kind;
        auto known = made.find(kind);
        if (known == made.end()) {
            OUString name;
            do {
                name = styleName + u(" " + std::to_string(++count));
            } while (styles->hasByName(name));
            auto names = propertiesOf.find(styleName);
            if (names == propertiesOf.end()) names = propertiesOf.emplace(styleName, settableProperties(source)).first;
            const auto style = copyOfStyle(factory, styles, source, names->second, name);
            if (kind.zoom > 0) {
                style->setPropertyValue(u("ScaleToPagesX"), Any(sal_Int16(0)));
                style->setPropertyValue(u("ScaleToPagesY"), Any(sal_Int16(0)));
                style->setPropertyValue(u("PageScale"), Any(kind.zoom));
            }
            sal_Int16 first = 0;
            source->getPropertyValue(u("FirstPageNumber")) >>= first;
            if (first == 0) style->setPropertyValue(u("FirstPageNumber"), Any(sal_Int16(1)));
            const auto info = style->getPropertySetInfo();
            const OUString pages = OUString::number(kind.pages);
            for (const char* part : {"RightPageHeaderContent", "LeftPageHeaderContent", "FirstPageHeaderContent",
                                     "RightPageFooterContent", "LeftPageFooterContent", "FirstPageFooterContent"}) {
                if (!info->hasPropertyByName(u(part))) continue;
                Reference<css::sheet::XHeaderFooterContent> content(style->getPropertyValue(u(part)), UNO_QUERY);
                if (!content.is()) continue;
                fixPageCount(content->getLeftText(), pages);
                fixPageCount(content->getCenterText(), pages);
                fixPageCount(content->getRightText(), pages);
                style->setPropertyValue(u(part), Any(content));
            }
            known = made.emplace(kind, name).first;
        }
        sheetProps->setPropertyValue(u("PageStyle"), Any(known->second));
    }
    for (const auto& t : trials) styles->removeByName(t);
}

}  // namespace morivane::office
