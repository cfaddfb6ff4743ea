// The journal model tells its views about each change as the rows it touches,
// never as a whole reset, and stays consistent for Qt's own model checks.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ui/books/book_session.h"
#include "ui/journal/journal_table_model.h"

namespace morivane {
namespace {

// Changes a small journal through the book session and checks what its table model reports: which
// rows were inserted, moved or removed, and where each entry now stands. Entries are ordered by
// sort key, and entry() cuts the date out of the first eight digits of the key, so 20250401101
// gives 2025/04/01. A row is addressed by its identity, looked up with idOf(), because its number
// changes as others come and go. descriptions() reads the resulting order back from the model, and
// Qt's model tester watches it during each test.
JournalEntry entry(const std::string& key, const std::string& description) {
    JournalEntry e;
    e.date = key.substr(0, 4) + "/" + key.substr(4, 2) + "/" + key.substr(6, 2);
    e.debitAccount = "現金";
    e.debitAmount = e.creditAmount = "1,000";
    e.creditAccount = "売上高";
    e.description = description;
    e.sortKey = key;
    return e;
}

// Goes through the model and not the book, so the order is the one a view would show.
std::vector<std::string> descriptions(const JournalTableModel& m) {
    std::vector<std::string> out;
    for (int r = 0; r < m.rowCount(); ++r) out.push_back(m.index(r, 5).data().toString().toStdString());
    return out;
}

class JournalModelTest : public ::testing::Test {
protected:
    // Also called by hand in the replace test, to get the four rows a to d back. The assignment to
    // tester then drops the earlier one and sets up a new one.
    void SetUp() override {
        Book book;
        book.journal.assign({entry("20250401101", "a"), entry("20250402101", "b"), entry("20250403101", "c"),
                             entry("20250404101", "d")});
        session.replaceBook(std::move(book));
        tester = std::make_unique<QAbstractItemModelTester>(
            model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    JournalTableModel* model() { return session.journalModel(); }
    // A missing description is recorded as a failure, and 0 is returned only so that the function
    // has a result. The id is read without a check because r is always an existing row.
    RowId idOf(const std::string& description) {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->index(r, 5).data().toString().toStdString() == description) return *model()->idAt(r);
        ADD_FAILURE() << "no row " << description;
        return 0;
    }

    // Declared before the tester and so destroyed after it: the model is still there when the
    // tester goes.
    BookSession session;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(JournalModelTest, CellsShowTheStoredTextsAlignedByColumnAndCannotBeEdited) {
    // One alignment per column: dates, descriptions and keys to the left, account names centred,
    // amounts to the right.
    const Qt::Alignment horizontal[] = {Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter,
                                        Qt::AlignRight, Qt::AlignLeft,    Qt::AlignLeft};
    ASSERT_EQ(model()->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        const auto align = model()->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The role's value can carry a vertical alignment as well; the mask leaves the horizontal
        // part to compare.
        EXPECT_EQ(align & Qt::AlignHorizontal_Mask, horizontal[c]) << c;
    }
    EXPECT_EQ(model()->index(1, 0).data().toString(), QStringLiteral("2025/04/02"));
    EXPECT_FALSE(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(JournalModelTest, AddInsertsOneRowAtItsPlaceByKey) {
    QSignalSpy inserted(model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model(), &QAbstractItemModel::modelReset);
    struct Case { std::string key; int row; };
    // The cases build on each other. 0331 goes before all four rows, to 0. The key 20250402101
    // equals that of b, now in row 2, and goes behind it, to 3. The last key is greater than all
    // others and goes to the end, row 6 of seven.
    for (const Case& c : {Case{"20250331101", 0}, Case{"20250402101", 3}, Case{"20250499101", 6}}) {
        inserted.clear();
        const std::size_t pos = session.addEntry(entry(c.key, "new" + c.key));
        EXPECT_EQ(pos, static_cast<std::size_t>(c.row)) << c.key;
        ASSERT_EQ(inserted.size(), 1);
        // The arguments of rowsInserted are parent, first and last, so [1] is the first new row.
        EXPECT_EQ(inserted[0][1].toInt(), c.row) << c.key;
        EXPECT_EQ(model()->index(c.row, 5).data().toString().toStdString(), "new" + c.key);
    }
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(JournalModelTest, ReplaceMovesTheRowAndPersistentIndexesFollow) {
    struct Case { const char* which; std::string newKey; std::vector<std::string> order; int movedTo; };
    // Each case starts from a, b, c, d. In the third, a gets the same key as b and goes behind it,
    // to row 1. movedTo is the row after the move, so b moved to the end is in row 3, not 4.
    const Case cases[] = {
        {"b", "20250405101", {"a", "c", "d", "b"}, 3},  // later
        {"c", "20250301101", {"c", "a", "b", "d"}, 0},  // earlier
        {"a", "20250402101", {"b", "a", "c", "d"}, 1},  // after the equal key
        {"c", "20250403101", {"a", "b", "c", "d"}, 2},  // stays
    };
    for (const Case& c : cases) {
        // A fresh book for each case. It comes before the spies, as replacing the book resets the
        // model and would be counted.
        SetUp();
        QSignalSpy moved(model(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        const RowId id = idOf(c.which);
        // Row 3 is d, which no case replaces. Its text must stay reachable through this index
        // while other rows move past it.
        QPersistentModelIndex other(model()->index(c.which == std::string("d") ? 0 : 3, 5));
        const QString otherText = other.data().toString();
        auto pos = session.replaceEntry(id, entry(c.newKey, c.which));
        ASSERT_TRUE(pos);
        EXPECT_EQ(*pos, static_cast<std::size_t>(c.movedTo)) << c.which;
        EXPECT_EQ(descriptions(*model()), c.order) << c.which;
        // The identity stays with the entry through a change of key and row.
        EXPECT_EQ(model()->idAt(c.movedTo), id);
        EXPECT_EQ(other.data().toString(), otherText) << "a persistent index lost its row";
        // A move reported as a removal and an insertion, or as a reset, would make views lose
        // their selection.
        EXPECT_EQ(reset.size() + removed.size(), 0);
    }
}

TEST_F(JournalModelTest, RemoveAndMissingIdentities) {
    QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
    const RowId b = idOf("b");
    EXPECT_TRUE(session.removeEntry(b));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(descriptions(*model()), (std::vector<std::string>{"a", "c", "d"}));
    // The id of a removed row is simply not found: removing it again returns false, replacing it
    // returns nothing, and the row count stays at 3.
    EXPECT_FALSE(session.removeEntry(b));
    EXPECT_FALSE(session.replaceEntry(b, entry("20250401101", "x")));
    EXPECT_EQ(model()->rowCount(), 3);
    // Row 3 is just past the last row, which gives no id.
    EXPECT_FALSE(model()->idAt(3));
}

TEST_F(JournalModelTest, ReplacingTheBookResetsAndSignals) {
    QSignalSpy reset(model(), &QAbstractItemModel::modelReset);
    QSignalSpy replaced(&session, &BookSession::bookReplaced);
    Book other;
    other.journal.assign({entry("20240101101", "z")});
    session.replaceBook(std::move(other));
    // Here the reset is right, as no row of the old book continues in the new one. One swap brings
    // one reset and one bookReplaced.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_EQ(descriptions(*model()), (std::vector<std::string>{"z"}));
}

}  // namespace
}  // namespace morivane
