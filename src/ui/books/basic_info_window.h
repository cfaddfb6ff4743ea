// Form3: the basic information of the book (company name, closing period,
// fiscal year), as the wizard's second step or alone from the settings menu.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class BookSession;

enum class BasicInfoMode {
    Wizard,    // 戻る, 次へ, キャンセル; 次へ is the default
    Settings,  // 変更, キャンセル; 変更 is the default
};

class Form3 : public QDialog {
    Q_OBJECT
public:
    Form3(BookSession& session, QWidget* parent);

    void setMode(BasicInfoMode mode);
    BasicInfoMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    QLabel* Label1;
    QLineEdit* Text1;  // company name
    QLabel* Label2;
    QLineEdit* Text2;  // closing period
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Text3;  // fiscal year
    QLabel* Label5;
    QPushButton* Command4;  // 戻る
    QPushButton* Command3;  // 次へ
    QPushButton* Command2;  // キャンセル
    QPushButton* Command1;  // 変更

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void takeInfo();
    void forward();
    void back();

    BookSession& session_;
    BasicInfoMode mode_ = BasicInfoMode::Wizard;
    bool advancing_ = false;
};

// Shows the window in the mode; one already open or hidden for the book is
// shown again with what was typed into it.
Form3* showBasicInfoWindow(BookSession& session, BasicInfoMode mode, QWidget* parent);
// The book's window, open or hidden; nullptr when there is none.
Form3* basicInfoWindow(BookSession& session);
// Closes the book's window, if any, without taking its texts.
void closeBasicInfoWindow(BookSession& session);

}  // namespace morivane
