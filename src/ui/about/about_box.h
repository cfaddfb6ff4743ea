// The about box: the program's title, version and description, and the start of
// the system information tool.
#pragma once

#include <string_view>

#include <QDialog>

#include "ui/platform/registry.h"

class QLabel;
class QPushButton;

namespace morivane {

class ProgramStarter;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // The registry and the starter are the system's unless given.
    explicit AboutBox(QWidget* parent = nullptr, Registry* registry = nullptr, ProgramStarter* starter = nullptr);

    // Starts the system information tool, or says that it is not available.
    void startSystemInfo();
    bool readRegistryValue(RegistryHandle root, std::string_view keyPath, std::string_view valueName, QString& value);

    QLabel* iconLabel;
    QLabel* titleLabel;
    QLabel* versionLabel;
    QLabel* descriptionLabel;
    QLabel* purposeLabel;
    QWidget* separator;
    QLabel* disclaimerLabel;
    QPushButton* okButton;
    QPushButton* systemInfoButton;

private:
    bool startSystemInfoTool();

    Registry& registry_;
    ProgramStarter& starter_;
};

// "ﾊﾞｰｼﾞｮﾝ 1.1.3": each number in decimal without leading zeros.
QString versionLabelText(int major, int minor, int revision);

}  // namespace morivane
