// Item views whose cells keep only a thin margin around their text, and none
// in the first column, so a "yyyy/mm/dd" date fits its 1400-twip column in
// the substituted font.
#pragma once

class QAbstractItemView;

namespace morivane {

void useNarrowCells(QAbstractItemView* view);

}  // namespace morivane
