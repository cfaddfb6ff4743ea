// "jidouload.dat": the current book path carried from one run to the next.
#pragma once

#include <string>

#include <QByteArray>
#include <QString>

namespace morivane {

inline constexpr const char* kAutoLoadFileName = "jidouload.dat";

// The path named by the auto-load file in the folder; empty when the file is
// missing, empty, or its line is shorter than two characters.
std::string readAutoLoadPath(const std::string& folder);
// Creates or replaces the file with the path in double quotes and CR LF.
bool writeAutoLoadPath(const std::string& folder, const std::string& bookPath);

// The same one-line form for any file that names a path.
QByteArray quotedPathLine(const std::string& path);
std::string readQuotedPathFile(const QString& fileName);

}  // namespace morivane
