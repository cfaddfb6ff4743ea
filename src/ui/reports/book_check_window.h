// "帳簿の点検": what is wrong in the book, one problem a line, positions as
// the lists show them.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class BookCheckWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit BookCheckWindow(QWidget* owner = nullptr);
};

}  // namespace morivane
