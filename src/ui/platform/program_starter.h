// What starting another program needs from the system: the start itself and
// a file-existence test. Programs are started directly with their arguments
// apart, never through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace morivane {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program in a normal, focused window without waiting for it;
    // false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    virtual bool fileExists(const QString& path) = 0;
};

ProgramStarter& systemProgramStarter();

// A command line as program and arguments: blanks separate, double quotes
// keep blanks inside, backslashes are plain characters (Windows paths).
QStringList splitCommandLine(const QString& commandLine);

}  // namespace morivane
