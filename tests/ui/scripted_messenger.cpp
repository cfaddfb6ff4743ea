#include "scripted_messenger.h"

#include <gtest/gtest.h>

namespace morivane::test {

void ScriptedMessenger::tell(QWidget*, const QString& text, MessageIcon icon) {
    shown_.push_back({text, icon, false, false});
}

bool ScriptedMessenger::ask(QWidget*, const QString& text, MessageIcon icon, bool yesIsDefault) {
    shown_.push_back({text, icon, true, yesIsDefault});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

std::vector<QString> ScriptedMessenger::take() {
    std::vector<QString> texts;
    for (const auto& m : shown_) texts.push_back(m.text);
    shown_.clear();
    return texts;
}

}  // namespace morivane::test
