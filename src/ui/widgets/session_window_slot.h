// The one window of a kind the program keeps for a book session (the account
// editor, the basic information window): its slot owns it. Showing it for
// another session closes the other session's window first; a window closed
// by the user leaves the slot through release().
#pragma once

#include <QPointer>

class QWidget;

namespace morivane {

class BookSession;

template <class W>
class SessionWindowSlot {
public:
    // Shown in front in the mode, made when there is none.
    template <class Mode>
    W* show(BookSession& session, Mode mode, QWidget* parent) {
        if (window_ && &window_->session() != &session) close(window_->session());
        if (!window_) {
            window_ = new W(session, parent);
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        window_->setMode(mode);
        window_->show();
        window_->raise();
        window_->activateWindow();
        return window_;
    }
    // The session's window, open or hidden; nullptr when there is none.
    W* of(BookSession& session) const { return window_ && &window_->session() == &session ? window_.data() : nullptr; }
    void close(BookSession& session) {
        if (!of(session)) return;
        W* going = window_;
        window_ = nullptr;
        going->close();
    }
    // From the window's closeEvent.
    void release(const W* window) {
        if (window_ == window) window_ = nullptr;
    }

private:
    QPointer<W> window_;
};

}  // namespace morivane
