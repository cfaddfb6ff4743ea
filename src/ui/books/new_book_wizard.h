// Form4: the first step of the new-book wizard, a blank book or one that
// starts from an earlier book's basic information and chart of accounts.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace morivane {

class BookSession;

class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4(BookSession& session, QWidget* parent);

    BookSession& session() const { return session_; }

    QGroupBox* Frame1;
    QRadioButton* Option2;  // 新規作成
    QRadioButton* Option1;  // 以前のファイルから情報を取得
    QPushButton* Command2;  // 次へ
    QPushButton* Command3;  // キャンセル

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void forward();
    void cancel();

    BookSession& session_;
    bool advancing_ = false;
};

// Starts the wizard for a book the new-book command has just emptied: windows
// still open on the discarded book close first.
Form4* showNewBookWizard(BookSession& session, QWidget* parent);
// A new first step within the running wizard (戻る of the basic information).
Form4* showWizardFirstStep(BookSession& session, QWidget* parent);

}  // namespace morivane
