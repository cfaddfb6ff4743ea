/*
 * Carries the session's book into the next business year in two passes. The menu command runs a
 * trial carry first, which brings out the errors that would refuse it and the profit to show, and
 * only then opens the dialog. On create the dialog carries again with the account and fiscal year
 * chosen, asks about unsaved changes and puts the result into the session. The carried book stays
 * a local value until that last step, so a refusal or an error before it leaves the session's book
 * in place.
 */
#include "ui/books/carry_forward_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "model/classification.h"
#include "reports/carry_forward.h"
#include "reports/year_rules.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_session.h"
#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromStdString(text); }

// The capital account the profit goes to by default: the 繰越利益 one, else the first.
const Account* firstChoice(const Book& book) {
    if (const Account* a = defaultProfitAccount(book)) return a;
    for (const Account& a : book.accounts)
        if (a.category == kCapital) return &a;
    return nullptr;
}

}  // namespace

CarryForwardDialog::CarryForwardDialog(BookSession& session, WindowRegistry& windows, Amount profit,
                                       QWidget* owner)
    : QDialog(owner), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("CarryForwardDialog"));
    // The dialog deletes itself once accepted, rejected or closed, so a pointer to it that
    // outlives the current call has to be a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u8("次年度の帳簿を作成"));
    const Book& book = session.book();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u8("当期利益"), this), 0, 0);
    profitLabel = new QLabel(qs(profit.format()), this);
    profitLabel->setObjectName(QStringLiteral("profitLabel"));
    profitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(profitLabel, 0, 1);

    grid->addWidget(new QLabel(u8("繰り越す勘定科目"), this), 1, 0);
    accountBox = new QComboBox(this);
    accountBox->setObjectName(QStringLiteral("accountBox"));
    const Account* chosen = firstChoice(book);
    for (std::size_t i = 0; i < book.accounts.size(); ++i) {
        const Account& a = book.accounts.at(i);
        // Rows and chart positions differ because other categories are skipped: with capital
        // accounts at positions 1 and 3, rows 0 and 1 carry 1 and 3.
        if (a.category != kCapital) continue;
        // The item remembers its account's position in the chart.
        accountBox->addItem(qs(a.name), static_cast<qulonglong>(i));
        // Compared by address, so two accounts of one name stay apart; it matches only while the
        // chosen pointer leads into this same vector. Without a match the box stays on its first
        // item.
        if (&a == chosen) accountBox->setCurrentIndex(accountBox->count() - 1);
    }
    grid->addWidget(accountBox, 1, 1);

    grid->addWidget(new QLabel(u8("新しい年度"), this), 2, 0);
    fiscalYearBox = new QLineEdit(qs(nextFiscalYear(book.info.fiscalYear)), this);
    fiscalYearBox->setObjectName(QStringLiteral("fiscalYearBox"));
    grid->addWidget(fiscalYearBox, 2, 1);

    auto* note = new QLabel(u8("作成した帳簿は名前をつけて保存してください。"), this);
    grid->addWidget(note, 3, 0, 1, 2);

    createButton = new QPushButton(u8("作成(&M)"), this);
    createButton->setObjectName(QStringLiteral("createButton"));
    createButton->setDefault(true);
    cancelButton = new QPushButton(u8("キャンセル(&C)"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    grid->addWidget(createButton, 4, 0);
    grid->addWidget(cancelButton, 4, 1);

    connect(createButton, &QPushButton::clicked, this, &CarryForwardDialog::create);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CarryForwardDialog::create() {
    const Book& book = session_.book();
    const QVariant position = accountBox->currentData();
    // An empty box gives an invalid value, and the chart may have become shorter while the dialog
    // was open: position 5 in a chart of 5 accounts ends here, before at() can throw.
    if (!position.isValid() || position.toULongLong() >= book.accounts.size()) return;
    const Account& receiving = book.accounts.at(static_cast<std::size_t>(position.toULongLong()));
    // Carried before the question about saving, so input that cannot be carried is reported
    // without asking anything.
    auto carried = carryForward(book, receiving, fiscalYearBox->text().toStdString());
    if (const auto* e = std::get_if<ReportError>(&carried)) {
        messenger().tell(this, qs(e->message), MessageIcon::Error);
        return;
    }
    // The book before is dropped: its unsaved changes are asked about first.
    switch (askToSaveFirst(session_, windows_, u8("帳簿に保存されていない変更があります。保存してから次年度の帳簿を作成しますか？"),
                           this, parentWidget(), [dialog = QPointer<CarryForwardDialog>(this)] {
                               // Runs create() from the start, so the book is read and carried
                               // afresh. The guarded pointer covers a dialog that was closed and
                               // deleted in the meantime.
                               if (dialog) dialog->create();
                           })) {
    case SaveFirst::Stop: return;
    case SaveFirst::Go:
    case SaveFirst::NotAsked: break;
    }
    // The mark has to follow the replacement, which leaves nothing unsaved and would wipe an
    // earlier one. The receiving account belonged to the old chart and must not be used from here
    // on.
    session_.replaceBook(std::move(std::get<CarriedBook>(carried).book));
    session_.markUnsaved();
    accept();
}

CarryForwardDialog* showCarryForwardDialog(WindowRegistry& windows, BookSession& session, QWidget* owner) {
    const Book& book = session.book();
    // Before the year's last day has passed the year may still take entries.
    if (const auto& year = book.info.year;
        year && !yearHasEnded(*year, Date::today()) &&
        !messenger().ask(owner, qs(yearNotEndedQuestion(*year)), MessageIcon::Question, false))
        return nullptr;
    const Account* receiving = firstChoice(book);
    if (!receiving) {
        messenger().tell(owner, u8("当期利益を繰り越す資本の勘定科目がありません。勘定科目設定で追加してください。"),
                         MessageIcon::Error);
        return nullptr;
    }
    // A trial run: the book's own fiscal year serves as a filler, since only the error or the
    // profit is used and the carried book is thrown away.
    auto carried = carryForward(book, *receiving, book.info.fiscalYear);
    if (const auto* e = std::get_if<ReportError>(&carried)) {
        messenger().tell(owner, qs(e->message), MessageIcon::Error);
        return nullptr;
    }
    auto* dialog = new CarryForwardDialog(session, windows, std::get<CarriedBook>(carried).profit, owner);
    // Shown without waiting, so the caller goes on while the dialog is open and the book can
    // change beneath it.
    dialog->show();
    return dialog;
}

}  // namespace morivane
