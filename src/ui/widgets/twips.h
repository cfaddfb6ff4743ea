// Sizes are designed in twips; the screen has 15 twips per pixel (96 dpi).
#pragma once

namespace morivane {

constexpr int twips(int t) { return (t + 7) / 15; }

}  // namespace morivane
