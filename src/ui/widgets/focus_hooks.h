// Runs code when a control gets or loses the focus inside its window, the way
// the fields of the account windows refill themselves.
#pragma once

#include <functional>

class QWidget;

namespace morivane {

// Only moves between controls of the same window count. Going to another
// window, or to a popup such as a drop-down's list, leaves the control the
// one in use; coming back to a different control of the window counts as a
// move from it.
void onFocusIn(QWidget* control, std::function<void()> action);
void onFocusOut(QWidget* control, std::function<void()> action);

}  // namespace morivane
