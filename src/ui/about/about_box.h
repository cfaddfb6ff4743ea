// frmAbout: the program's title, version and description, and the start of
// the system information tool.
#pragma once

#include <string_view>

#include <QDialog>

#include "ui/platform/registry.h"

class QLabel;
class QPushButton;

namespace morivane {

class ProgramStarter;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The registry and the starter are the system's unless given.
    explicit frmAbout(QWidget* parent = nullptr, Registry* registry = nullptr,
                      ProgramStarter* starter = nullptr);

    // Starts the system information tool, or says that it is not available.
    void StartSysInfo();
    bool GetKeyValue(RegistryHandle KeyRoot, std::string_view KeyName, std::string_view SubKeyRef,
                     QString& KeyVal);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* Label1;
    QWidget* Line1;  // the etched separator
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

private:
    bool startSysInfoTool();

    Registry& registry_;
    ProgramStarter& starter_;
};

// "ﾊﾞｰｼﾞｮﾝ 1.1.3": each number in decimal without leading zeros.
QString versionLabelText(int major, int minor, int revision);

// Shows the about box modeless; one already open comes to the front.
frmAbout* showAboutBox(QWidget* parent);

}  // namespace morivane
