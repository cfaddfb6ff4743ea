#include "ui/widgets/window_font.h"

#include <QStringList>

namespace morivane {

void installFontSubstitutes() {
    const QString family = QString::fromUtf8(kFieldFontFamily);
    QFont::insertSubstitutions(family, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // Its fixed-pitch sibling is asked for by name in some windows as well.
    QFont::insertSubstitutions(QString::fromUtf8("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
}

QFont fieldFont() {
    QFont f(QString::fromUtf8(kFieldFontFamily));
    f.setPointSizeF(11.25);
    return f;
}

}  // namespace morivane
