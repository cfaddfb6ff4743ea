/*
 * Shows the program's messages as modal message boxes, or hands them to an installed replacement.
 * Callers go through messenger(), which looks at the installed pointer on each call and falls back
 * to one shared box messenger. Each box is built on the stack, given its button texts, default
 * button and Escape button, then run by exec(), which blocks until it is answered.
 */
#include "ui/widgets/messenger.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace morivane {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The button texts are set here rather than left to the translation, so they
// read the same on a desktop of any language.
void setJapaneseText(QMessageBox& box, QMessageBox::StandardButton which, const char* text) {
    // button() gives null for a button the box was not built with, so such a call changes nothing.
    if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
}

class BoxMessenger : public Messenger {
public:
    void tell(QWidget* parent, const QString& text, MessageIcon icon) override {
        QMessageBox box(boxIcon(icon), QStringLiteral("Morivane"), text, QMessageBox::Ok, parent);
        setJapaneseText(box, QMessageBox::Ok, "OK");
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    }
    bool ask(QWidget* parent, const QString& text, MessageIcon icon, bool yesIsDefault) override {
        QMessageBox box(boxIcon(icon), QStringLiteral("Morivane"), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        setJapaneseText(box, QMessageBox::Yes, "はい");
        setJapaneseText(box, QMessageBox::No, "いいえ");
        box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
        // Esc or closing the box counts as No even when Yes is the default, so dismissing the
        // question never confirms it.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    Answer askOrCancel(QWidget* parent, const QString& text, MessageIcon icon, Answer defaultAnswer) override {
        QMessageBox box(boxIcon(icon), QStringLiteral("Morivane"), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        setJapaneseText(box, QMessageBox::Yes, "はい");
        setJapaneseText(box, QMessageBox::No, "いいえ");
        setJapaneseText(box, QMessageBox::Cancel, "キャンセル");
        box.setDefaultButton(defaultAnswer == Answer::Yes  ? QMessageBox::Yes
                             : defaultAnswer == Answer::No ? QMessageBox::No
                                                           : QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        const int pressed = box.exec();
        // Any result but Yes or No becomes Cancel, so closing the box cancels too.
        return pressed == QMessageBox::Yes ? Answer::Yes : pressed == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
};

BoxMessenger& boxMessenger() {
    static BoxMessenger m;
    return m;
}

// Not owned and never deleted here: whoever installs a messenger must call setMessenger again
// before destroying it, or messenger() would return a dangling reference.
Messenger* installed = nullptr;

}  // namespace

Messenger& messenger() { return installed ? *installed : boxMessenger(); }

void setMessenger(Messenger* m) { installed = m; }

}  // namespace morivane
