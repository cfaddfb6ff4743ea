// Every message box of the program goes through here, so tests can read the
// messages and answer the questions without a modal loop.
#pragma once

#include <QString>

class QWidget;

namespace morivane {

enum class MessageIcon { None, Information, Warning, Error, Question };

// What every save over an existing file asks (question icon, No the default).
inline constexpr const char* kReplaceFileQuestion = "同じファイル名が存在しますが上書きしますか？";
enum class Answer { Yes, No, Cancel };

class Messenger {
public:
    virtual ~Messenger() = default;
    // A message with an OK button.
    virtual void tell(QWidget* parent, const QString& text, MessageIcon icon) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(QWidget* parent, const QString& text, MessageIcon icon, bool yesIsDefault) = 0;
    // A question with Yes, No and Cancel; Enter gives the default, Esc cancels.
    virtual Answer askOrCancel(QWidget* parent, const QString& text, MessageIcon icon, Answer defaultAnswer) = 0;
};

// The program's messenger: real message boxes captioned "Morivane" unless a
// test installed another one.
Messenger& messenger();
// Installs a messenger (nullptr restores the real one); the caller keeps ownership.
void setMessenger(Messenger* m);

}  // namespace morivane
