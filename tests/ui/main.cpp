// The window tests need one QApplication for the whole run.
#include <QApplication>

#include <gtest/gtest.h>

#include "scripted_printer.h"
#include "ui/widgets/window_font.h"

int main(int argc, char** argv) {
    // One screen of 1600 x 900, as a user's, rather than the platform's small square.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" MORIVANE_SOURCE_DIR "/tests/ui/wide_screen.json");
    QApplication app(argc, argv);
    morivane::installFontSubstitutes();
    // No test reaches Qt's modal print dialog.
    morivane::setPrinterChooser(&morivane::test::scriptedPrinter());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
