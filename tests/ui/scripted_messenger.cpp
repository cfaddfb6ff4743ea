/*
 * Each box goes into shown_ before an answer is looked for, so a question that fails the test is
 * still on record. Queued answers are used up oldest first, one per question. take() empties the
 * record but leaves unused answers queued.
 */
#include "scripted_messenger.h"

#include <gtest/gtest.h>

namespace morivane::test {

void ScriptedMessenger::tell(QWidget*, const QString& text, MessageIcon icon) {
    shown_.push_back({text, icon, false, false});
}

bool ScriptedMessenger::ask(QWidget*, const QString& text, MessageIcon icon, bool yesIsDefault) {
    shown_.push_back({text, icon, true, yesIsDefault, false, yesIsDefault ? Answer::Yes : Answer::No});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    // A queued Cancel fails the test and then comes back as false, the same as No.
    if (a == Answer::Cancel) ADD_FAILURE() << "a yes-or-no question has no cancel: " << text.toStdString();
    return a == Answer::Yes;
}

Answer ScriptedMessenger::askOrCancel(QWidget*, const QString& text, MessageIcon icon, Answer defaultAnswer) {
    shown_.push_back({text, icon, true, defaultAnswer == Answer::Yes, true, defaultAnswer});
    // With nothing queued the test fails here too, but the fallback is Cancel.
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::Cancel;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::vector<QString> ScriptedMessenger::take() {
    std::vector<QString> texts;
    for (const auto& m : shown_) texts.push_back(m.text);
    shown_.clear();
    return texts;
}

}  // namespace morivane::test
