// Form7: the dialog that changes or deletes one journal entry, modeless; it
// holds the entry by its identity, so changes around it do not mislead it.
#pragma once

#include <optional>

#include <QDialog>

#include "model/keyed_list.h"

class QLineEdit;
class QPushButton;

namespace morivane {

class AccountSelector;
class AmountField;
class BookSession;

class Form7 : public QDialog {
    Q_OBJECT
public:
    // Shows the entry's fields; the dialog deletes itself when closed.
    Form7(BookSession& session, RowId entry, QWidget* parent = nullptr);

    QLineEdit* Text1;
    AccountSelector* Combo1;
    AmountField* Text2;
    AccountSelector* Combo2;
    AmountField* Text3;
    QLineEdit* Text4;
    QPushButton* Command1;  // 変更
    QPushButton* Command2;  // 削除
    QPushButton* Command3;  // キャンセル

public slots:
    void changeEntry();
    void deleteEntry();

private:
    void loadEntry();
    // False, after saying so and closing, when the entry no longer exists.
    bool entryStillThere();

    BookSession& session_;
    std::optional<RowId> entry_;
};

}  // namespace morivane
