// The frame every secondary window of the program shares: a fixed size given
// in twips, no minimise or maximise button, no entry in the task bar.
#pragma once

class QWidget;

namespace morivane {

void setFixedDialogFrame(QWidget* window, int widthTwips, int heightTwips);

}  // namespace morivane
