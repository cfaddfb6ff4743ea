// The auto-load file: one line, the current book path in double quotes.
#include "ui/books/auto_load.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace morivane {

namespace {

QString autoLoadFile(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).filePath(QString::fromLatin1(kAutoLoadFileName));
}

}  // namespace

std::string readAutoLoadPath(const std::string& folder) { return readQuotedPathFile(autoLoadFile(folder)); }

// The path goes in unescaped: C:/b.dat becomes "C:/b.dat" with its quotes, then CR LF.
QByteArray quotedPathLine(const std::string& path) { return "\"" + QByteArray::fromStdString(path) + "\"\r\n"; }

// Reads only the first line. A file that cannot be opened gives the same empty result as one that
// names no path.
std::string readQuotedPathFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray line = file.readLine();
    file.close();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // Characters, not bytes: the quotes are dropped whatever stands inside them.
    const QString text = QString::fromUtf8(line);
    // Both quotes need two characters; a line holding just "" passes and yields an empty path.
    if (text.size() < 2) return {};
    return text.mid(1, text.size() - 2).toStdString();
}

bool writeAutoLoadPath(const std::string& folder, const std::string& bookPath) {
    QFile file(autoLoadFile(folder));
    // Truncate drops the former line at once, so a later failure leaves no old path behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray line = quotedPathLine(bookPath);
    const bool written = file.write(line) == line.size();
    file.close();
    // The write may only have reached QFile's buffer, which close flushes, so the error is read
    // after closing.
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace morivane
