// A messenger for tests: records every message box and answers questions
// from a queue, so no modal loop ever runs.
#pragma once

#include <deque>
#include <vector>

#include <QString>

#include "ui/widgets/messenger.h"

namespace morivane::test {

struct ShownMessage {
    QString text;
    MessageIcon icon;
    bool question;
    bool yesIsDefault;
    bool cancellable = false;
    Answer defaultAnswer = Answer::No;  // what Enter gives: as the window asked
};

class ScriptedMessenger : public Messenger {
public:
    ScriptedMessenger() { setMessenger(this); }
    ~ScriptedMessenger() override { setMessenger(nullptr); }

    void answer(bool yes) { answers_.push_back(yes ? Answer::Yes : Answer::No); }
    void answer(Answer a) { answers_.push_back(a); }

    void tell(QWidget*, const QString& text, MessageIcon icon) override;
    // A question with no answer queued fails the test and answers No.
    bool ask(QWidget*, const QString& text, MessageIcon icon, bool yesIsDefault) override;
    Answer askOrCancel(QWidget*, const QString& text, MessageIcon icon, Answer defaultAnswer) override;

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts shown, in order; clears the record.
    std::vector<QString> take();
    bool answersLeft() const { return !answers_.empty(); }

private:
    std::vector<ShownMessage> shown_;
    std::deque<Answer> answers_;
};

}  // namespace morivane::test
