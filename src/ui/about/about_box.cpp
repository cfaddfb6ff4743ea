#include "ui/about/about_box.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/platform/program_starter.h"
#include "ui/widgets/twips.h"
#include "version.h"

static void registerAboutIcon() { Q_INIT_RESOURCE(about); }

namespace morivane {

namespace {

// A grey line over a white line of width 2 at the same height: the line
// looks cut into the face of the box.
class EtchedLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, width(), 2, Qt::white);
        p.fillRect(0, 0, width(), 1, QColor(0x80, 0x80, 0x80));
    }
};

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

const std::string_view kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string_view kSysInfoValue = "PATH";
const std::string_view kSysInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string_view kSysInfoLocationValue = "MSINFO";

}  // namespace

QString versionLabelText(int major, int minor, int revision) {
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

frmAbout::frmAbout(QWidget* parent, Registry* registry, ProgramStarter* starter)
    : QDialog(parent),
      picIcon(new QLabel(this)),
      lblTitle(new QLabel(this)),
      lblVersion(new QLabel(this)),
      lblDescription(new QLabel(QStringLiteral("仕訳から元帳と決算書を作ります"), this)),
      Label1(new QLabel(QStringLiteral("中小事業者向けの簡易会計システム"), this)),
      Line1(new EtchedLine(this)),
      lblDisclaimer(new QLabel(QStringLiteral("決算書は入力された仕訳のとおりに集計したものです。"
                                              "申告などに使う前に内容を確かめてください。"),
                               this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdSysInfo(new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this)),
      registry_(registry ? *registry : systemRegistry()),
      starter_(starter ? *starter : systemProgramStarter()) {
    registerAboutIcon();
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedDialogFrame(this, 5730, 3555);

    const QPixmap icon = QIcon(QStringLiteral(":/icons/morivane.svg")).pixmap(32, 32);
    picIcon->setPixmap(icon);
    picIcon->setGeometry(QRect(QPoint(twips(240), twips(240)), icon.deviceIndependentSize().toSize()));
    lblTitle->setGeometry(twipsRect(1050, 240, 3885, 480));
    lblVersion->setGeometry(twipsRect(1050, 780, 3885, 225));
    lblDescription->setGeometry(twipsRect(1050, 1125, 3885, 300));
    Label1->setGeometry(twipsRect(1050, 1470, 3885, 300));
    Line1->setGeometry(twips(84), twips(1890), twips(5310 - 84), 2);
    lblDisclaimer->setGeometry(twipsRect(255, 2625, 3870, 825));
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setWordWrap(true);
    cmdOK->setGeometry(twipsRect(4245, 2625, 1260, 345));
    cmdSysInfo->setGeometry(twipsRect(4260, 3075, 1245, 345));

    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdSysInfo->setAutoDefault(false);
    // Escape rejects, which unloads the box as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // The load: caption, version and title from the version record.
    const QString title = QString::fromLatin1(kProductName);
    setWindowTitle(title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    lblVersion->setText(versionLabelText(kVersionMajor, kVersionMinor, kVersionPatch));
    lblTitle->setText(title);

    // The fixed design position, from the screen's corner.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + QPoint(twips(2340), twips(1935)));
}

bool frmAbout::GetKeyValue(RegistryHandle KeyRoot, std::string_view KeyName, std::string_view SubKeyRef,
                           QString& KeyVal) {
    return getKeyValue(registry_, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void frmAbout::StartSysInfo() {
    if (!startSysInfoTool())
        messenger().tell(this, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), MessageIcon::None);
}

bool frmAbout::startSysInfoTool() {
    QString path;
    if (GetKeyValue(kLocalMachine, kSysInfoKey, kSysInfoValue, path)) {
        // A command line: its program and arguments, started without a shell.
        QStringList words = splitCommandLine(path);
        if (words.isEmpty()) return false;
        const QString program = words.takeFirst();
        return starter_.start(program, words);
    }
    if (GetKeyValue(kLocalMachine, kSysInfoLocationKey, kSysInfoLocationValue, path)) {
        const QString tool = path + QStringLiteral("\\MSINFO32.EXE");
        if (starter_.fileExists(tool)) return starter_.start(tool, {});
    }
    return false;
}

frmAbout* showAboutBox(QWidget* parent) {
    static QPointer<frmAbout> box;
    if (!box) {
        box = new frmAbout(parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

}  // namespace morivane
