/*
 * Lays out a fixed-size about box from positions in twips and starts the Windows system
 * information tool from it. The constructor places the widgets and fills in the title and version
 * from the version constants. The system information button runs startSystemInfo, which tries two
 * registry places through startSystemInfoTool and shows a message when neither leads to a start.
 * The registry and the starter are kept as references, so the ones passed in must outlive the box.
 */
#include "ui/about/about_box.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/platform/program_starter.h"
#include "ui/widgets/twips.h"
#include "version.h"

// Q_INIT_RESOURCE declares a function of the global namespace, so it cannot be used inside
// morivane; this helper stands outside for that reason.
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
        // White goes first over both rows and grey then covers the upper one; in the other order
        // the white would hide the grey.
        p.fillRect(0, 0, width(), 2, Qt::white);
        p.fillRect(0, 0, width(), 1, QColor(0x80, 0x80, 0x80));
    }
};

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// The first key's value is read as a whole command line, the second's as a folder to which the
// tool's file name is added.
const std::string_view kSystemInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string_view kSystemInfoValue = "PATH";
const std::string_view kSystemInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string_view kSystemInfoLocationValue = "MSINFO";

}  // namespace

QString versionLabelText(int major, int minor, int revision) {
    // Each arg fills the lowest numbered marker left, so the calls must keep the order major,
    // minor, revision.
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

AboutBox::AboutBox(QWidget* parent, Registry* registry, ProgramStarter* starter)
    : QDialog(parent),
      iconLabel(new QLabel(this)),
      titleLabel(new QLabel(this)),
      versionLabel(new QLabel(this)),
      descriptionLabel(new QLabel(QStringLiteral("仕訳から元帳と決算書を作ります"), this)),
      purposeLabel(new QLabel(QStringLiteral("中小事業者向けの簡易会計システム"), this)),
      separator(new EtchedLine(this)),
      disclaimerLabel(new QLabel(QStringLiteral("決算書は入力された仕訳のとおりに集計したものです。"
                                                "申告などに使う前に内容を確かめてください。"),
                                 this)),
      okButton(new QPushButton(QStringLiteral("OK"), this)),
      systemInfoButton(new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this)),
      registry_(registry ? *registry : systemRegistry()),
      starter_(starter ? *starter : systemProgramStarter()) {
    // This has to run before the icon is loaded below: from an unregistered resource the path
    // finds nothing and the label stays empty.
    registerAboutIcon();
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedDialogFrame(this, 5730, 3555);

    const QPixmap icon = QIcon(QStringLiteral(":/icons/morivane.svg")).pixmap(32, 32);
    iconLabel->setPixmap(icon);
    // On a scaled screen the pixmap may have more than 32 pixels a side. Widget geometry is in
    // device-independent units, so the label takes its size in those.
    iconLabel->setGeometry(QRect(QPoint(twips(240), twips(240)), icon.deviceIndependentSize().toSize()));
    titleLabel->setGeometry(twipsRect(1050, 240, 3885, 480));
    versionLabel->setGeometry(twipsRect(1050, 780, 3885, 225));
    descriptionLabel->setGeometry(twipsRect(1050, 1125, 3885, 300));
    purposeLabel->setGeometry(twipsRect(1050, 1470, 3885, 300));
    // The height is 2 pixels, not twips, to match the two rows that EtchedLine paints.
    separator->setGeometry(twips(84), twips(1890), twips(5310 - 84), 2);
    disclaimerLabel->setGeometry(twipsRect(255, 2625, 3870, 825));
    disclaimerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    disclaimerLabel->setWordWrap(true);
    okButton->setGeometry(twipsRect(4245, 2625, 1260, 345));
    systemInfoButton->setGeometry(twipsRect(4260, 3075, 1245, 345));

    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);

    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    // With autoDefault off, Enter presses OK even while this button has the focus; Space still
    // presses the button itself.
    systemInfoButton->setAutoDefault(false);
    // Escape rejects, which unloads the box as OK does.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutBox::startSystemInfo);

    // The load: caption, version and title from the version record.
    const QString title = QString::fromLatin1(kProductName);
    setWindowTitle(title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    versionLabel->setText(versionLabelText(kVersionMajor, kVersionMinor, kVersionPatch));
    titleLabel->setText(title);

    // The fixed design position, from the screen's corner.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + QPoint(twips(2340), twips(1935)));
}

bool AboutBox::readRegistryValue(RegistryHandle root, std::string_view keyPath, std::string_view valueName,
                                 QString& value) {
    // The qualified name reaches the free function; a plain call would find this member, which
    // takes no registry.
    return morivane::readRegistryValue(registry_, root, keyPath, valueName, value);
}

void AboutBox::startSystemInfo() {
    if (!startSystemInfoTool())
        messenger().tell(this, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), MessageIcon::None);
}

bool AboutBox::startSystemInfoTool() {
    QString path;
    // Once this value is read, its outcome is final: an empty command line or a failed start
    // returns false without trying the second place.
    if (readRegistryValue(kLocalMachine, kSystemInfoKey, kSystemInfoValue, path)) {
        // A command line: its program and arguments, started without a shell.
        QStringList words = splitCommandLine(path);
        if (words.isEmpty()) return false;
        const QString program = words.takeFirst();
        return starter_.start(program, words);
    }
    // This place names only a folder, so the tool is looked for there before it is started. If it
    // is not there, the result is false and the caller shows its message.
    if (readRegistryValue(kLocalMachine, kSystemInfoLocationKey, kSystemInfoLocationValue, path)) {
        const QString tool = path + QStringLiteral("\\MSINFO32.EXE");
        if (starter_.fileExists(tool)) return starter_.start(tool, {});
    }
    return false;
}

}  // namespace morivane
