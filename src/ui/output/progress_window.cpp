#include "ui/output/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyleOptionProgressBar>
#include <QWindow>

#include "ui/widgets/twips.h"

namespace morivane {

namespace {

// With nothing to count (no accounts) the bar stays empty rather than
// turning into the style's busy animation.
class CountBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void initStyleOption(QStyleOptionProgressBar* option) const override {
        QProgressBar::initStyleOption(option);
        if (option->minimum == 0 && option->maximum == 0) option->maximum = 1;
    }
};

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      messageLabel(new QLabel(QStringLiteral("処理中につき少々お待ちください。"), this)),
      progressBar(new CountBar(this)) {
    setWindowTitle(QStringLiteral("処理中"));
    setFixedSize(twips(4335), twips(870));
    setWindowModality(Qt::ApplicationModal);
    messageLabel->setGeometry(twips(120), twips(60), twips(4095), twips(300));
    progressBar->setGeometry(twips(120), twips(420), twips(4095), twips(330));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The whole window, its frame included, goes to the middle of the screen.
    const auto centre = [this, screen] {
        if (!screen) return;
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    };
    centre();
    show();
    // The first frame has to reach the screen before the work holds the
    // thread; a window manager takes a moment to map the window.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (frameGeometry().size() != size()) centre();
    paintNow();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::setMax(int max) {
    progressBar->setMaximum(max);
    paintNow();
}

void ProgressWindow::setValue(int value) {
    progressBar->setValue(value);
    paintNow();
}

void ProgressWindow::paintNow() {
    progressBar->repaint();
    // Paints and window-manager requests only matter here; input to the other
    // windows is dropped by the modality rather than queued for later.
    QCoreApplication::processEvents();
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace morivane
