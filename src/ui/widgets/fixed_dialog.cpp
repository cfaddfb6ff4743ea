// The fixed frame of the secondary windows.
#include "ui/widgets/fixed_dialog.h"

#include <QWidget>

#include "ui/widgets/twips.h"

namespace morivane {

// Call it before the window is shown: setWindowFlags replaces every flag set earlier and hides a
// window already visible.
void setFixedDialogFrame(QWidget* window, int widthTwips, int heightTwips) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // Twips round to the nearest pixel: 1000 gives 1007 / 15 = 67.
    window->setFixedSize(twips(widthTwips), twips(heightTwips));
}

}  // namespace morivane
