// morivane: the bookkeeping program's windows.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include "ui/books/book_session.h"
#include "ui/journal/main_window.h"
#include "ui/output/report_output.h"
#include "ui/widgets/window_font.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morivane"));

    morivane::installFontSubstitutes();
    QFont font(QString::fromUtf8(morivane::kFieldFontFamily));
    font.setPointSize(9);
    QApplication::setFont(font);

    // Japanese texts for Qt's own buttons and context menus whatever the locale.
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    morivane::BookSession session;
    // The launcher starts the program in its working folder.
    morivane::MainWindow window(session, QDir::currentPath());
    // The windows' outputs start the engine ahead and keep it between outputs.
    window.reportOutput().keepEngine();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &morivane::MainWindow::commitSession);
    // A book named on the command line (a desktop passes the one double-clicked)
    // opens in place of the auto-load book.
    const QStringList arguments = QApplication::arguments();
    window.startUp(arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath().toStdString() : std::string());
    window.show();
    return app.exec();
}
