// Runs code when a control gets or loses the focus inside its window, the way
// the fields of the book windows refill and reformat themselves.
#pragma once

#include <functional>

class QWidget;

namespace morivane {

// Focus that moves to a popup (a drop-down's list, a context menu) or to
// another window does not count: the control is still the one in use.
void onFocusIn(QWidget* control, std::function<void()> action);
void onFocusOut(QWidget* control, std::function<void()> action);

}  // namespace morivane
