/*
 * Gives the shared report window the book check's kind, title, size and columns, nothing more.
 */
#include "ui/reports/book_check_window.h"

#include "reports/book_check.h"

namespace morivane {

BookCheckWindow::BookCheckWindow(QWidget* owner)
    : ReportWindow(ReportKind::BookCheck, QString::fromUtf8("帳簿の点検"), 11000, 8580, checkColumns(), owner) {
    setObjectName(QStringLiteral("BookCheckWindow"));
}

}  // namespace morivane
