/*
 * Starts other programs detached through Qt's process class and splits command lines with Qt's own
 * splitter, behind one shared starter object.
 */
#include "ui/platform/program_starter.h"

#include <QFileInfo>
#include <QProcess>

namespace morivane {

namespace {

class SystemProgramStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments) override {
        // An empty program name counts as a failed start and never reaches QProcess.
        return !program.isEmpty() && QProcess::startDetached(program, arguments);
    }
    bool fileExists(const QString& path) override { return QFileInfo(path).isFile(); }
};

}  // namespace

ProgramStarter& systemProgramStarter() {
    static SystemProgramStarter starter;
    return starter;
}

QStringList splitCommandLine(const QString& commandLine) { return QProcess::splitCommand(commandLine); }

}  // namespace morivane
