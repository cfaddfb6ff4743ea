// The font of the fields and lists, and the Japanese font that stands in for it.
#pragma once

#include <QFont>

namespace morivane {

inline constexpr const char* kFieldFontFamily = "ＭＳ Ｐゴシック";

// Maps the field font's family to an installed metric-compatible Japanese
// font, so every window renders Japanese rather than empty boxes.
void installFontSubstitutes();
// "ＭＳ Ｐゴシック" 11.25 point.
QFont fieldFont();

}  // namespace morivane
