/*
 * Lays out the search fields and turns them into a JournalFilter whenever filter() is called.
 * Edits reach fieldEdited, which emits changed() unless clearing_ is set, as it is while clear()
 * and fillAccounts() alter the fields themselves. clear() then emits changed() once on its own,
 * while fillAccounts() stays silent because it puts the typed account back.
 */
#include "ui/journal/journal_search_bar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "ui/accounts/account_selector.h"
#include "ui/widgets/half_width_digits.h"
#include "ui/widgets/window_font.h"

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A width of 0 leaves the size to the layout, as for the description text, which spans three
// columns.
QLineEdit* field(int maxLength, int width, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setFont(fieldFont());
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

// Red while the text is there but not readable, so an ignored bound shows.
template <class Read>
auto readField(QLineEdit* edit, Read read) {
    // Trimmed first, so a field of blanks counts as empty: no condition and no red.
    const std::string typed = edit->text().trimmed().toStdString();
    // An empty field yields an empty value of the parser's own result type, which lets dates and
    // amounts share this template.
    auto value = typed.empty() ? decltype(read(typed)){} : read(typed);
    // Setting an empty style also takes the red away once the text is readable or gone.
    edit->setStyleSheet(!typed.empty() && !value ? QStringLiteral("color: #c00000;") : QString());
    return value;
}

}  // namespace

JournalSearchBar::JournalSearchBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchBar"));
    // Room for 平成31年12月31日, as in the entry fields.
    dateFrom = field(11, 104, this);
    dateTo = field(11, 104, this);
    account = new AccountSelector(this);
    account->setMinimumWidth(120);
    side = new QComboBox(this);
    side->setFont(fieldFont());
    side->addItems({u8("借方・貸方"), u8("借方のみ"), u8("貸方のみ")});
    amountFrom = field(20, 96, this);
    amountTo = field(20, 96, this);
    for (QLineEdit* a : {amountFrom, amountTo}) a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* e : {dateFrom, dateTo, amountFrom, amountTo}) takeFullWidthDigits(e);
    text = field(30, 0, this);
    count = new QLabel(this);
    count->setFont(fieldFont());
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for six digits on both sides, so a large journal's count is not clipped.
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(u8("000000 件 / 全 000000 件")) + 8);
    clearButton = new QPushButton(u8("クリア"), this);
    // In a dialog, Enter pressed in a field could otherwise trigger this button and wipe the
    // conditions.
    clearButton->setAutoDefault(false);
    // Reached by Tab but not by clicking, so a click leaves the focus in the field being used.
    clearButton->setFocusPolicy(Qt::TabFocus);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    auto label = [this](const char* caption) { return new QLabel(u8(caption), this); };
    grid->addWidget(label("日付"), 0, 0);
    grid->addWidget(dateFrom, 0, 1);
    grid->addWidget(label("～"), 0, 2);
    grid->addWidget(dateTo, 0, 3);
    grid->addWidget(label("金額"), 0, 4);
    grid->addWidget(amountFrom, 0, 5);
    grid->addWidget(label("～"), 0, 6);
    grid->addWidget(amountTo, 0, 7);
    grid->addWidget(count, 0, 8);
    grid->addWidget(label("科目"), 1, 0);
    grid->addWidget(account, 1, 1, 1, 2);
    grid->addWidget(side, 1, 3);
    grid->addWidget(label("適用"), 1, 4);
    grid->addWidget(text, 1, 5, 1, 3);
    grid->addWidget(clearButton, 1, 8, Qt::AlignRight);
    // The last column takes the spare width, so the fields stay together on the left.
    grid->setColumnStretch(8, 1);
    // Tab follows the two rows as shown. In order of creation, the account and side would come
    // before the amounts.
    setTabOrder(dateFrom, dateTo);
    setTabOrder(dateTo, amountFrom);
    setTabOrder(amountFrom, amountTo);
    setTabOrder(amountTo, account);
    setTabOrder(account, side);
    setTabOrder(side, text);
    setTabOrder(text, clearButton);

    for (QLineEdit* e : {dateFrom, dateTo, amountFrom, amountTo, text})
        connect(e, &QLineEdit::textChanged, this, &JournalSearchBar::fieldEdited);
    // The edit text changes both when a name is typed and when one is picked, whereas the index
    // alone would miss typing.
    connect(account, &QComboBox::editTextChanged, this, &JournalSearchBar::fieldEdited);
    connect(side, &QComboBox::currentIndexChanged, this, &JournalSearchBar::fieldEdited);
    connect(clearButton, &QPushButton::clicked, this, &JournalSearchBar::clear);
    // Anywhere in the window, the list included, while the bar is shown: a
    // hidden bar's shortcut does not fire.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &JournalSearchBar::dismissed,
                                 Qt::WindowShortcut);
    escape->setObjectName(QStringLiteral("searchEscape"));
}

// Reading also recolours the date and amount fields. A bound that cannot be read is left out of
// the filter and shown red.
JournalFilter JournalSearchBar::filter() const {
    JournalFilter f;
    f.from = readField(dateFrom, Date::parse);
    f.to = readField(dateTo, Date::parse);
    f.account = account->currentText().toStdString();
    // The items' order has to match JournalFilter::Side, as the index is converted directly: 0
    // both sides, 1 debit only, 2 credit only. No selection is -1 and becomes 0.
    f.side = static_cast<JournalFilter::Side>(std::max(0, side->currentIndex()));
    f.minAmount = readField(amountFrom, Amount::parse);
    f.maxAmount = readField(amountTo, Amount::parse);
    f.text = text->text().toStdString();
    return f;
}

void JournalSearchBar::clear() {
    // Without the flag each field emptied below would emit changed() with the conditions only half
    // cleared.
    clearing_ = true;
    for (QLineEdit* e : {dateFrom, dateTo, amountFrom, amountTo, text}) e->clear();
    account->setCurrentIndex(-1);
    account->setEditText(QString());
    side->setCurrentIndex(0);
    clearing_ = false;
    emit changed();
}

void JournalSearchBar::fillAccounts(const AccountList& accounts) {
    // The typed account stays a condition across a change of the chart.
    const QString typed = account->currentText();
    clearing_ = true;
    account->fillFrom(accounts);
    // The text ends as it began, so the conditions are the same and changed() is not needed.
    account->setEditText(typed);
    clearing_ = false;
}

void JournalSearchBar::showCount(int shown, int all) {
    count->setText(u8("%1 件 / 全 %2 件").arg(shown).arg(all));
}

void JournalSearchBar::fieldEdited() {
    if (!clearing_) emit changed();
}

}  // namespace morivane
