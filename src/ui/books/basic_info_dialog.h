// The basic information of the book (company name, closing period,
// fiscal year and the business year as dates), as the wizard's second step or
// alone from the settings menu.
#pragma once

#include <optional>

#include <QDialog>

#include "model/book_rows.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class BookSession;
class WindowRegistry;

enum class BasicInfoMode {
    Wizard,    // 戻る, 次へ, キャンセル; 次へ is the default
    Settings,  // 変更, キャンセル; 変更 is the default
};

class BasicInfoDialog : public QDialog {
    Q_OBJECT
public:
    BasicInfoDialog(BookSession& session, WindowRegistry& windows, QWidget* parent);

    void setMode(BasicInfoMode mode);
    BasicInfoMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    QLabel* companyNameLabel;
    QLineEdit* companyNameEdit;
    QLabel* closingPeriodLabel;
    QLineEdit* closingPeriodEdit;
    QLabel* closingPeriodHint;
    QLabel* fiscalYearLabel;
    QLineEdit* fiscalYearEdit;
    QLabel* fiscalYearHint;
    // 会計期間: proposed from 決算期 and 年度 until typed into.
    QLabel* businessYearLabel;
    QLineEdit* yearStartEdit;
    QLabel* yearTilde;
    QLineEdit* yearEndEdit;
    QPushButton* backButton;
    QPushButton* nextButton;
    QPushButton* cancelButton;
    QPushButton* changeButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The typed information; nullopt after telling what is wrong with the year.
    std::optional<BookInfo> typedInfo();
    void proposeYear();
    bool takeInfo();
    void forward();
    void back();

    BookSession& session_;
    WindowRegistry& windows_;
    BasicInfoMode mode_ = BasicInfoMode::Wizard;
    bool advancing_ = false;
    bool yearTyped_ = false;
};

// Shows the window in the mode; one already open or hidden is shown again with
// what was typed into it. Closing it through the registry takes no texts.
BasicInfoDialog* showBasicInfoDialog(WindowRegistry& windows, BookSession& session, BasicInfoMode mode,
                                     QWidget* parent);

}  // namespace morivane
