// The progress window: its frame, a bar painted at every step while the
// caller keeps the thread, and no input to other windows meanwhile.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "ui/output/progress_window.h"

namespace morivane {
namespace {

// Records the bar's value each time it is painted.
class PaintWatch : public QObject {
public:
    std::vector<int> values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) values.push_back(static_cast<QProgressBar*>(watched)->value());
        return false;
    }
};

// Through the window system, as a user's click comes, so modality applies.
void click(QWidget& window, QWidget* target) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->geometry().center());
}

TEST(ProgressWindow, ShowsCentredAndEmpty) {
    QWidget owner;
    owner.show();
    ProgressWindow progress(&owner);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowType(), Qt::Tool);
    EXPECT_FALSE(progress.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(progress.progressBar->minimum(), 0);
    EXPECT_EQ(progress.progressBar->maximum(), 100);
    EXPECT_EQ(progress.progressBar->value(), 0);
    const QPoint centre = progress.screen()->geometry().center();
    EXPECT_LE((progress.frameGeometry().center() - centre).manhattanLength(), 8);
}

TEST(ProgressWindow, PaintsEveryStepWithoutReturningToTheLoop) {
    ProgressWindow progress;
    PaintWatch watch;
    progress.progressBar->installEventFilter(&watch);
    progress.setMax(3);
    for (int k = 1; k <= 3; ++k) progress.setValue(k);
    EXPECT_EQ(progress.progressBar->maximum(), 3);
    // Each value reached the screen before the next step began.
    for (int k = 1; k <= 3; ++k) EXPECT_NE(std::find(watch.values.begin(), watch.values.end(), k), watch.values.end()) << k;
    EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
}

TEST(ProgressWindow, NothingToCountShowsAnEmptyBar) {
    ProgressWindow progress;
    progress.setMax(10);
    const QImage empty = progress.progressBar->grab().toImage();
    progress.setMax(0);
    progress.setValue(0);
    EXPECT_EQ(progress.progressBar->maximum(), 0);
    EXPECT_EQ(progress.progressBar->grab().toImage(), empty);
}

TEST(ProgressWindow, OtherWindowsTakeNoInputWhileItIsShown) {
    QWidget main;
    QPushButton* button = new QPushButton(QStringLiteral("追加"), &main);
    button->resize(80, 30);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    {
        ProgressWindow progress(&main);
        progress.setMax(2);
        click(main, button);
        progress.setValue(1);
        EXPECT_EQ(clicks, 0);
        // Nor can the run be cancelled by closing the window.
        EXPECT_FALSE(progress.close());
        EXPECT_TRUE(progress.isVisible());
        progress.setValue(2);
    }
    // Nothing clicked meanwhile comes back later, and input returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    click(main, button);
    EXPECT_EQ(clicks, 1);
}

TEST(ProgressWindow, GoesAwayWhenTheWorkThrows) {
    QPointer<ProgressWindow> seen;
    try {
        ProgressWindow progress;
        seen = &progress;
        progress.setMax(5);
        throw std::runtime_error("engine failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(seen);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

}  // namespace
}  // namespace morivane
