// The pages of a print of many sheets as each sheet alone prints them.
#include "export/office_engine_impl.h"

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

// A new page style named name with every property of the source.
Reference<css::beans::XPropertySet> copyOfStyle(const Reference<css::lang::XMultiServiceFactory>& factory,
                                                const Reference<css::container::XNameContainer>& styles,
                                                const Reference<css::beans::XPropertySet>& source,
                                                const OUString& name) {
    Reference<css::beans::XPropertySet> copy(factory->createInstance(u("com.sun.star.style.PageStyle")),
                                             UNO_QUERY_THROW);
    styles->insertByName(name, Any(copy));
    for (const auto& p : source->getPropertySetInfo()->getProperties()) {
        if (p.Attributes & css::beans::PropertyAttribute::READONLY) continue;
        try {
            copy->setPropertyValue(p.Name, source->getPropertyValue(p.Name));
        } catch (const css::uno::RuntimeException&) {
            throw;
        } catch (const css::uno::Exception&) {
            // A property the new style does not take stays at its default.
        }
    }
    return copy;
}

}  // namespace

void numberEverySheetOnItsOwn(const Reference<css::lang::XComponent>& doc,
                              const std::vector<Reference<css::sheet::XSpreadsheet>>& sheets) {
    Reference<css::style::XStyleFamiliesSupplier> families(doc, UNO_QUERY_THROW);
    Reference<css::container::XNameContainer> styles(families->getStyleFamilies()->getByName(u("PageStyles")),
                                                     UNO_QUERY_THROW);
    Reference<css::lang::XMultiServiceFactory> factory(doc, UNO_QUERY_THROW);
    Reference<css::view::XRenderable> renderer(doc, UNO_QUERY_THROW);
    int made = 0;
    for (const auto& sheet : sheets) {
        Reference<css::beans::XPropertySet> sheetProps(sheet, UNO_QUERY_THROW);
        OUString styleName;
        sheetProps->getPropertyValue(u("PageStyle")) >>= styleName;
        Reference<css::beans::XPropertySet> source(styles->getByName(styleName), UNO_QUERY_THROW);
        const OUString pages = OUString::number(renderer->getRendererCount(Any(sheet), {}));
        // The engine starts a sheet's numbers afresh only after a sheet of
        // another page style: every sheet gets a style of its own.
        OUString name;
        do {
            name = styleName + u(" " + std::to_string(++made));
        } while (styles->hasByName(name));
        const auto style = copyOfStyle(factory, styles, source, name);
        sal_Int16 first = 0;
        source->getPropertyValue(u("FirstPageNumber")) >>= first;
        if (first == 0) style->setPropertyValue(u("FirstPageNumber"), Any(sal_Int16(1)));
        const auto info = style->getPropertySetInfo();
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
        sheetProps->setPropertyValue(u("PageStyle"), Any(name));
    }
}

}  // namespace morivane::office
