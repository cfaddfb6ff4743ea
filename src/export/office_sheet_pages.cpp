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
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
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
        bool second;
        bool operator<(const Kind& o) const {
            if (style != o.style) return style < o.style;
            return pages != o.pages ? pages < o.pages : second < o.second;
        }
    };
    std::map<Kind, OUString> made;
    std::map<OUString, Sequence<OUString>> propertiesOf;  // by style name
    std::optional<Kind> before;
    int count = 0;
    for (const auto& sheet : sheets) {
        Reference<css::beans::XPropertySet> sheetProps(sheet, UNO_QUERY_THROW);
        OUString styleName;
        sheetProps->getPropertyValue(u("PageStyle")) >>= styleName;
        Kind kind{styleName, renderer->getRendererCount(Any(sheet), {}), false};
        if (before && before->style == kind.style && before->pages == kind.pages) kind.second = !before->second;
        before = kind;
        auto known = made.find(kind);
        if (known == made.end()) {
            OUString name;
            do {
                name = styleName + u(" " + std::to_string(++count));
            } while (styles->hasByName(name));
            Reference<css::beans::XPropertySet> source(styles->getByName(styleName), UNO_QUERY_THROW);
            auto names = propertiesOf.find(styleName);
            if (names == propertiesOf.end()) names = propertiesOf.emplace(styleName, settableProperties(source)).first;
            const auto style = copyOfStyle(factory, styles, source, names->second, name);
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
}

}  // namespace morivane::office
