// The one window of a kind the program keeps, for one owner at a time (a book
// session, an output): its slot owns it. Showing it for another owner closes
// that owner's window first; a window closed by the user leaves the slot
// through release(), from its closeEvent.
#pragma once

#include <QPointer>
#include <QWidget>

namespace morivane {

class BookSession;

template <class W, class Owner, Owner& (W::*ownerOf)() const>
class SingleWindowSlot {
public:
    // Shown in front, made for the owner when there is none.
    W* show(Owner& owner, QWidget* parent) {
        return show(owner, parent, [](W&) {});
    }
    // The same, with what the window needs before it shows (its mode, say).
    template <class Prepare>
    W* show(Owner& owner, QWidget* parent, Prepare prepare) {
        if (window_ && &owned(*window_) != &owner) close(owned(*window_));
        if (!window_) {
            window_ = new W(owner, parent);
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        prepare(*window_);
        window_->show();
        window_->raise();
        window_->activateWindow();
        return window_;
    }
    // The window, open or hidden, whoever owns it; nullptr when there is none.
    W* current() const { return window_; }
    // The owner's window; nullptr when there is none.
    W* of(Owner& owner) const { return window_ && &owned(*window_) == &owner ? window_.data() : nullptr; }
    void close(Owner& owner) {
        if (!of(owner)) return;
        W* going = window_;
        window_ = nullptr;
        going->close();
    }
    void release(const W* window) {
        if (window_ == window) window_ = nullptr;
    }

private:
    static Owner& owned(const W& window) { return (window.*ownerOf)(); }

    QPointer<W> window_;
};

// A window of a book session, shown in a mode.
template <class W>
class SessionWindowSlot : public SingleWindowSlot<W, BookSession, &W::session> {
public:
    template <class Mode>
    W* show(BookSession& session, Mode mode, QWidget* parent) {
        return SingleWindowSlot<W, BookSession, &W::session>::show(session, parent,
                                                                    [mode](W& w) { w.setMode(mode); });
    }
};

}  // namespace morivane
