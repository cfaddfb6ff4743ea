// The window tests need one QApplication for the whole run.
#include <QApplication>

#include <gtest/gtest.h>

#include "scripted_printer.h"
#include "ui/widgets/window_font.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    morivane::installFontSubstitutes();
    // No test reaches Qt's modal print dialog.
    morivane::setPrinterChooser(&morivane::test::scriptedPrinter());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
