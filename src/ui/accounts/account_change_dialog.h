// Form8: changes one account of the account editor's working list.
#pragma once

#include <QDialog>

#include "model/keyed_list.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class AmountField;
class Form2;

class Form8 : public QDialog {
    Q_OBJECT
public:
    // Opened for the row of the editor's working list with that identity; it
    // keeps to that row whatever else the editor does meanwhile.
    Form8(Form2& editor, RowId row);

    RowId row() const { return row_; }

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text3;  // code
    QLabel* Label2;
    QLineEdit* Text4;  // name
    QLabel* Label3;
    QComboBox* Combo1;  // category
    QLabel* Label4;
    QComboBox* Combo2;  // section
    QLabel* Label5;
    QComboBox* Combo3;  // subsection
    QLabel* Label6;
    AmountField* Text1;  // opening balance
    QPushButton* Command1;  // 変更
    QPushButton* Command2;  // キャンセル

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void changeClicked();

    Form2& editor_;
    RowId row_;
};

}  // namespace morivane
