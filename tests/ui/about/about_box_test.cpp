// The about box: its texts and version from the version record, and the
// start of the system information tool through a fake registry and starter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/fake_registry.h"
#include "scripted_messenger.h"
#include "ui_fixture.h"
#include "ui/about/about_box.h"
#include "ui/platform/program_starter.h"
#include "ui/widgets/window_registry.h"
#include "version.h"

namespace morivane {
namespace {

using test::FakeRegistry;

// Drives the about box through its widgets and checks what it shows, how it goes away and what its
// system information button starts. The launch cases come from one table: for every row a
// FakeRegistry is filled, a FakeStarter is prepared, the button is clicked, and then the starts,
// the existence checks and the messages are compared. Nothing is launched there, since FakeStarter
// only records. The last two tests do without these fakes: one lets the box use its defaults, the
// other opens it from the main window's menu.
const std::string kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString kNotAvailable = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// Appends the terminating NUL that registry text carries: "D:\Info" becomes 8 bytes, its 7
// characters and the zero.
std::string text(const std::string& s) { return s + '\0'; }

class FakeStarter : public ProgramStarter {
public:
    // The call is recorded before the result is given, so a start that fails still appears in
    // started. Program "C:\a.exe" with argument "/x" is kept as the one list {"C:\a.exe", "/x"}.
    bool start(const QString& program, const QStringList& arguments) override {
        started.push_back(QStringList{program} + arguments);
        return startSucceeds;
    }
    // Logging each question lets a test prove that a path was started without being looked for:
    // asked then stays empty. The comparison is exact, including upper and lower case.
    bool fileExists(const QString& path) override {
        asked.push_back(path);
        return existing.contains(path);
    }
    QStringList existing;
    bool startSucceeds = true;
    std::vector<QStringList> started;  // program, then its arguments
    QStringList asked;
};

// The title and the version come from the version record.
TEST(AboutBox, ShowsTitleAndVersionOfThisBuild) {
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Morivaneのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.titleLabel->text(), QStringLiteral("Morivane"));
    // Built from the version constants, so a new version number needs no change here.
    EXPECT_EQ(box.versionLabel->text(),
              QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch));
    // The longer texts show whole in their places.
    EXPECT_LE(box.descriptionLabel->sizeHint().width(), box.descriptionLabel->width());
    // Wrapped text grows downwards, so this label is measured by the height it needs at its own
    // width, the one above by its width.
    EXPECT_LE(box.disclaimerLabel->heightForWidth(box.disclaimerLabel->width()), box.disclaimerLabel->height());
    EXPECT_TRUE(box.okButton->isDefault());
    ASSERT_FALSE(box.iconLabel->pixmap().isNull());
    // Compared in device-independent units: on a screen with ratio 2, a pixmap 64 pixels wide
    // covers only 32 units of the label.
    EXPECT_EQ(box.iconLabel->size(), box.iconLabel->pixmap().deviceIndependentSize().toSize());
}

// A zero patch number is still printed, and 10 is not cut or padded.
TEST(AboutBox, VersionNumbersWithoutLeadingZeros) {
    EXPECT_EQ(versionLabelText(1, 1, 3), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.1.3"));
    EXPECT_EQ(versionLabelText(2, 10, 0), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 2.10.0"));
}

TEST(AboutBox, OkAndEscapeUnloadIt) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        // Each round has its own registry, so the second cannot find the box of the first.
        WindowRegistry windows{QString()};
        const auto show = [&] { return windows.show<AboutBox>([] { return new AboutBox(nullptr); }); };
        // QPointer turns null when the box is destroyed, so its deletion can be checked without
        // touching freed memory.
        QPointer<AboutBox> box = show();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(show(), box.data());  // one box at a time
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->okButton->click();
        // No event loop runs in the test, so a pending deleteLater is carried out only by this
        // explicit delivery.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tells a box that never closed apart from one that was hidden but not deleted, which the
        // next check catches.
        ASSERT_TRUE(!box || !box->isVisible()) << "still shown";
        EXPECT_FALSE(box);
    }
}

// The fields up to startSucceeds prepare the registry and the starter; started, asked and message
// are what one click must lead to.
struct SystemInfoCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;  // key, text of its value
    QStringList existing;
    bool startSucceeds;
    std::vector<QStringList> started;
    QStringList asked;
    bool message;
};

TEST(AboutBox, StartsTheSystemInformationTool) {
    const QString tool = QStringLiteral("D:\\Info\\MSINFO32.EXE");
    // The path value wins over the location and is started without an existence check, split into
    // program and arguments with quoted parts kept whole. The location is only a folder: "D:\Info"
    // gives "D:\Info\MSINFO32.EXE", which must exist before it is started. Whatever ends without a
    // successful start ends in the message.
    const SystemInfoCase cases[] = {
        {"neither value", {}, {}, true, {}, {}, true},
        {"only the location, without the tool", {{kLocationKey, "D:\\Info"}}, {}, true, {}, {tool}, true},
        {"only the location, with the tool", {{kLocationKey, "D:\\Info"}}, {tool}, true, {{tool}}, {tool}, false},
        {"the path, started unchanged and untested", {{kPathKey, "C:\\Tools\\msinfo32.exe"}}, {}, true,
         {{"C:\\Tools\\msinfo32.exe"}}, {}, false},
        {"the path before the location", {{kPathKey, "C:\\msinfo.exe"}, {kLocationKey, "D:\\Info"}}, {tool},
         true, {{"C:\\msinfo.exe"}}, {}, false},
        {"the path as a command line",
         {{kPathKey, "\"C:\\Program Files\\Info\\msinfo32.exe\" /report \"a b.txt\""}}, {}, true,
         {{"C:\\Program Files\\Info\\msinfo32.exe", "/report", "a b.txt"}}, {}, false},
        {"no shell reads the path", {{kPathKey, "tool;rm -rf ~ $(x) | y"}}, {}, true,
         {{"tool;rm", "-rf", "~", "$(x)", "|", "y"}}, {}, false},
        {"a start that fails", {{kPathKey, "C:\\msinfo.exe"}}, {}, false, {{"C:\\msinfo.exe"}}, {}, true},
        {"an empty path", {{kPathKey, ""}}, {}, true, {}, {}, true},
    };
    for (const SystemInfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedMessenger messages;
        FakeRegistry registry;
        for (const auto& [key, value] : c.values) {
            // The two keys hold their text under different value names.
            const std::string name = key == kPathKey ? "PATH" : "MSINFO";
            registry.add(key, name, {kTextValue, text(value)});
        }
        FakeStarter starter;
        starter.existing = c.existing;
        starter.startSucceeds = c.startSucceeds;
        // The box gets bare pointers, so registry and starter are declared before it and destroyed
        // after it.
        AboutBox box(nullptr, &registry, &starter);
        box.show();
        box.systemInfoButton->click();

        EXPECT_EQ(starter.started, c.started);
        EXPECT_EQ(starter.asked, c.asked);
        const std::vector<QString> expected = c.message ? std::vector<QString>{kNotAvailable}
                                                        : std::vector<QString>{};
        if (c.message) {
            // Stops the test before index 0 is read from an empty list. The icon has to be looked
            // at here because take() below empties the list.
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].icon, MessageIcon::None);
        }
        EXPECT_EQ(messages.take(), expected);
        EXPECT_TRUE(box.isVisible());
    }
}

TEST(AboutBox, ThisSystemHasNoTool) {
    test::ScriptedMessenger messages;
    AboutBox box;
    // Called directly rather than through the button, so the box need not be shown.
    box.startSystemInfo();
    EXPECT_EQ(messages.take(), std::vector<QString>{kNotAvailable});
}

class AboutFromMenu : public test::MainWindowFixture {};

// The menu shows the box modeless, in front of the main window and without
// a task-bar entry of its own; a second showing brings the same box.
TEST_F(AboutFromMenu, MenuShowsOneModelessBox) {
    openWindow(test::smallBook());
    window->aboutAction->trigger();
    AboutBox* box = nullptr;
    // The menu action hands back no pointer, so the box is searched for among the top-level
    // widgets; a hidden one does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<AboutBox*>(w); b && b->isVisible()) box = b;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), window.get());
    // Modeless means both: no modal widget is active and the main window still takes input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    window->aboutAction->trigger();
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<AboutBox*>(w) && w->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
    box->okButton->click();
}

}  // namespace
}  // namespace morivane
