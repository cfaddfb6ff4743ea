/*
 * Checks that books survive being written to fixed-length records and read back, and that bad
 * books, bad files and refused saves are reported without harming what is on disk. Record 1 holds
 * the book's details and the two counts, accounts start at record 11 and journal entries at record
 * 1001. RawFile builds such files without the writer, so reader and writer are each tested against
 * an independent layout. The fixture gives every test a folder of its own, and saves that depend
 * on permissions run in a process with an ordinary user's rights.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/book_file.h"
#include "model/cp932.h"
#include "support/as_user.h"

using namespace morivane;
namespace fs = std::filesystem;

namespace {

Account account(std::string code, std::string name, std::string category = "資産", std::string balance = "0") {
    Account a;
    a.code = std::move(code);
    a.name = std::move(name);
    a.category = std::move(category);
    a.section = "流動資産";
    a.subsection = "当座資産";
    a.openingBalance = std::move(balance);
    return a;
}

// The key is stored as given, not built from the date or account, so a test can use keys that
// disagree with both.
JournalEntry entry(std::string date, std::string description, std::string key) {
    JournalEntry e;
    e.date = std::move(date);
    e.debitAccount = "現金";
    e.debitAmount = "1,000";
    e.creditAccount = "売上高";
    e.creditAmount = "1,000";
    e.description = std::move(description);
    e.sortKey = std::move(key);
    return e;
}

// Account codes count up from 100, and all entries share one date and one key, so they differ only
// in their numbered descriptions. Either count may be 0.
Book sampleBook(std::size_t accounts, std::size_t entries) {
    Book b;
    b.info = {"サンプル商事", "3月期末", "2004年度"};
    std::vector<Account> a;
    for (std::size_t i = 0; i < accounts; ++i) a.push_back(account(std::to_string(100 + i), "科目" + std::to_string(i)));
    b.accounts.assign(std::move(a));
    std::vector<JournalEntry> e;
    for (std::size_t j = 0; j < entries; ++j) e.push_back(entry("2004/01/10", "摘要" + std::to_string(j), "20040110100"));
    b.journal.assign(std::move(e));
    return b;
}

// A book file put together byte by byte, as another program would write it.
class RawFile {
public:
    // Starts as blanks throughout, the counts included. A file on which counts() was not called is
    // therefore refused by the reader.
    explicit RawFile(std::size_t records) : bytes_(records * kRecordLength, ' ') {}
    // Text given in UTF-8 is stored in code page 932; the caller keeps it within the width.
    RawFile& put(std::size_t record, std::size_t offset, const std::string& utf8) {
        const std::string b = *utf8ToCp932(utf8);
        // Records count from 1 and offsets from 0, so record 11, offset 141 is byte 10 *
        // kRecordLength + 141. Replacing exactly as many bytes as the text has keeps every later
        // record in its place.
        bytes_.replace((record - 1) * kRecordLength + offset, b.size(), b);
        return *this;
    }
    // Skips the conversion, for byte sequences that no UTF-8 text would produce.
    RawFile& putBytes(std::size_t record, std::size_t offset, const std::string& b) {
        bytes_.replace((record - 1) * kRecordLength + offset, b.size(), b);
        return *this;
    }
    // Takes text rather than numbers so that a test can store letters, signs or padding where the
    // digits belong.
    RawFile& counts(const std::string& accounts, const std::string& entries) {
        return put(1, 91, accounts).put(1, 141, entries);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Owns a temporary folder for one test. The helpers read and write whole files in it, and path()
// without a name is the book that the helpers save and load.
class BookFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "morivane-book-XXXXXX").string();
        // mkdtemp replaces the X's inside tmpl itself, so the folder's name can be taken from it
        // only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // A test may leave the folder read-only, and an ordinary user could then not remove the
        // files in it.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name = "book.tmka") const { return (dir_ / name).string(); }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void store(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Sorted because a directory is listed in no fixed order. Tests compare the full list to catch
    // temporary files left behind.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Returns a value, so it cannot use the ASSERT macros, which return from a void function. A
    // failed read is recorded as a test failure and an empty book is handed back for the caller's
    // checks to go on with.
    Book saveAndRead(const Book& b) {
        const auto failure = writeBookFile(b, path());
        EXPECT_FALSE(failure) << failure->message;
        auto read = readBookFile(path());
        if (auto* e = std::get_if<BookFileError>(&read)) {
            ADD_FAILURE() << e->message << " " << e->detail;
            return {};
        }
        return std::get<Book>(std::move(read));
    }

    // Puts the given bytes at path() and expects the reader to accept them; failures are handled
    // as in saveAndRead.
    Book readOk(const std::string& bytes) {
        store(path(), bytes);
        auto read = readBookFile(path());
        if (auto* e = std::get_if<BookFileError>(&read)) {
            ADD_FAILURE() << e->message << " " << e->detail;
            return {};
        }
        return std::get<Book>(std::move(read));
    }

    fs::path dir_;
};

// Keeps the rows in list order, so comparing the result checks the sorting as well as the content.
std::vector<std::string> codes(const Book& b) {
    std::vector<std::string> out;
    for (const auto& a : b.accounts) out.push_back(a.code);
    return out;
}

std::vector<std::string> descriptions(const Book& b) {
    std::vector<std::string> out;
    for (const auto& e : b.journal) out.push_back(e.description);
    return out;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST_F(BookFileTest, FileRunsToTheLastRecordWritten) {
    const struct {
        // The last record in use sets the length: three accounts end at 10 + 3 = 13, and two
        // entries at 1000 + 2 = 1002. As soon as there is an entry, the whole account area is
        // written, even with no accounts in it.
        std::size_t accounts, entries, records;
    } cases[] = {
        {0, 0, 1}, {3, 0, 13}, {990, 0, 1000}, {3, 1, 1001}, {0, 2, 1002}, {990, 5, 1005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.accounts) + " accounts, " + std::to_string(c.entries) + " entries");
        ASSERT_FALSE(writeBookFile(sampleBook(c.accounts, c.entries), path()));
        EXPECT_EQ(fs::file_size(path()), c.records * kRecordLength);
    }
}

TEST_F(BookFileTest, EveryFieldAtItsOffset) {
    Book b;
    b.info = {"会社", "3月期末", "2004年度"};
    b.accounts.insert(account("1010", "現金", "資産", "1,000"));
    // The two amounts differ, so swapped debit and credit fields would show.
    JournalEntry e{"2004/01/10", "現金", "500", "売上", "501", "お茶", "20040110101"};
    b.journal.insert(e);
    ASSERT_FALSE(writeBookFile(b, path()));

    // Comparing whole files also checks that every byte outside the named fields is a blank,
    // including the unused records between the account and the entry.
    RawFile expected(1001);
    expected.put(1, 11, "3月期末").counts("1", "1").put(1, 111, "2004年度").put(1, 152, "会社");
    expected.put(11, 11, "資産").put(11, 41, "1,000").put(11, 61, "流動資産").put(11, 111, "当座資産");
    expected.put(11, 141, "1010").put(11, 152, "現金");
    expected.put(1001, 0, "2004/01/10").put(1001, 11, "現金").put(1001, 41, "500").put(1001, 61, "売上");
    expected.put(1001, 91, "501").put(1001, 111, "お茶").put(1001, 141, "20040110101");
    EXPECT_EQ(contents(path()), expected.bytes());
}

TEST_F(BookFileTest, LoadingOrdersRowsAndKeepsStoredKeys) {
    RawFile f(1004);
    f.counts("3", "4").put(1, 152, "サンプル商事");
    // Codes are ordered as text, not as numbers: "100" comes before "20", and "20" before "3".
    f.put(11, 141, "3").put(12, 141, "100").put(13, 141, "20");
    // Keys out of order, two equal ones, and one that no account would give.
    f.put(1001, 111, "b").put(1001, 141, "20040110101");
    f.put(1002, 111, "a").put(1002, 141, "20040105");
    f.put(1003, 111, "c").put(1003, 141, "20040110101");
    f.put(1004, 111, "z").put(1004, 141, "2004011099X");
    const Book b = readOk(f.bytes());
    EXPECT_EQ(codes(b), (std::vector<std::string>{"100", "20", "3"}));
    // b and c have equal keys and stay in file order. z comes last because its key has a 9 where
    // theirs have a 1.
    EXPECT_EQ(descriptions(b), (std::vector<std::string>{"a", "b", "c", "z"}));
    // The key comes from the file; rebuilding it from date and account would lose the X.
    EXPECT_EQ(b.journal.at(3).sortKey, "2004011099X");
    EXPECT_EQ(b.info.companyName, "サンプル商事");
    EXPECT_EQ(b.path, path());
}

TEST_F(BookFileTest, CountsWithBlanksAndTextsWithoutTrailingBlanks) {
    RawFile f(1002);
    // A count may have blanks on either side. Text loses its trailing blanks only, so the two in
    // front of the company name stay.
    f.put(1, 91, "2                   ").put(1, 141, " 2").put(1, 152, "  商事　 ");
    f.put(11, 141, "1").put(11, 152, " 現金  ").put(12, 141, "2");
    f.put(1001, 111, "　摘要　").put(1002, 111, "x");
    // Eleven bytes fill the date field up to the account name at offset 11, so the tab is the
    // field's last byte.
    f.putBytes(1001, 0, std::string("2004/01/10\t", 11));  // only blanks are trimmed
    const Book b = readOk(f.bytes());
    EXPECT_EQ(b.info.companyName, "  商事　");  // the ideographic space is text
    EXPECT_EQ(b.accounts.size(), 2u);
    EXPECT_EQ(b.accounts.at(0).name, " 現金");
    EXPECT_EQ(b.journal.size(), 2u);
    EXPECT_EQ(b.journal.at(0).description, "　摘要　");
    EXPECT_EQ(b.journal.at(0).date, "2004/01/10\t");
}

TEST_F(BookFileTest, LongDescriptionsKeepTheirFirstBytesWhereThePlainFormatHasThem) {
    const struct {
        // The plain field has 30 bytes at offset 111. Twenty two-byte characters need 40, so 15 of
        // them go there; "a" and fifteen such characters need 31, so the cut falls after 29 bytes.
        // The full text must still come back on reading.
        std::string written, plainField;
    } cases[] = {
        {repeat("あ", 20), repeat("あ", 15)},
        {"a" + repeat("あ", 15), "a" + repeat("あ", 14)},
        {repeat("x", 31), repeat("x", 30)},
        {"ｱ" + repeat("あ", 15), "ｱ" + repeat("あ", 14)},  // half-width kana is one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Book b;
        b.journal.insert(entry("2004/01/10", c.written, "20040110"));
        const Book back = saveAndRead(b);
        ASSERT_EQ(back.journal.size(), 1u);
        EXPECT_EQ(back.journal.at(0).description, c.written);
        // The byte left over by an odd cut is a blank, not half a character.
        EXPECT_EQ(contents(path()).substr(1000 * kRecordLength + 111, 30),
                  *utf8ToCp932(c.plainField) + std::string(30 - utf8ToCp932(c.plainField)->size(), ' '));
    }
}

TEST_F(BookFileTest, WholeBookRoundTrips) {
    Book b;
    // Some of these characters are extensions of code page 932, and others are mapped differently
    // by plain Shift_JIS tables, so a converter for the wrong variant would change them.
    b.info = {"①髙～∥－\\商事", "2月20日", "平成16年度"};
    // Codes and dates are inserted out of order. The comparisons below hold only if the lists in
    // memory keep the same order that loading gives.
    b.accounts.insert(account("5", "現金"));
    b.accounts.insert(account("100", "売上高", "収益"));
    b.accounts.insert(account("20", "ｶﾝﾏ, 預金", "資産", "-1,234.5"));
    b.journal.insert(entry("2004/01/10", "①～∥－髙\\", "200401105"));
    b.journal.insert(entry("2004/01/09", "前日", "20040109"));
    b.journal.insert(entry("2004/01/10", "同じ日", "200401105"));
    const Book back = saveAndRead(b);
    EXPECT_EQ(back.info, b.info);
    EXPECT_EQ(back.accounts.rows(), b.accounts.rows());
    EXPECT_EQ(back.journal.rows(), b.journal.rows());
}

// A journal large enough to be read in slices on several threads comes back
// whole and in order, from the file and from its bytes alike.
TEST_F(BookFileTest, LargeJournalsRoundTripAcrossSlices) {
    Book b;
    b.info = {"商事", "3月期末", "2004年度"};
    b.accounts.insert(account("5", "現金"));
    std::vector<JournalEntry> entries;
    for (int i = 0; i < 40001; ++i) {
        // The two digits run from 00 (1001) to 30 (1300), so only 31 different keys are spread
        // over the whole journal. Equal keys turn up in every part of it, and joining the slices
        // must keep their order.
        const std::string key = "2004" + std::to_string(1001 + i % 300).substr(1, 2) + "01";
        // The repeated character adds up to 48 bytes, so many descriptions outgrow the 30-byte
        // plain field while others fit. Half-width kana mixes one-byte characters into the text.
        entries.push_back(entry("2004/01/01", "摘要ﾃｷﾖｳ" + std::to_string(i) + repeat("長", i % 25), key));
    }
    b.journal.assign(std::move(entries));
    const Book back = saveAndRead(b);
    EXPECT_EQ(back.journal.rows(), b.journal.rows());
    auto fromBytes = readBookBytes(contents(path()));
    ASSERT_TRUE(std::holds_alternative<Book>(fromBytes));
    EXPECT_EQ(std::get<Book>(fromBytes).journal.rows(), b.journal.rows());
}

TEST_F(BookFileTest, MoreThan990AccountsAreRefusedBeforeWriting) {
    // Not a valid book, but enough to show that the refused save did not touch the file.
    store(path(), "old");
    // Account 991 would need record 1001, which belongs to the first journal entry.
    const auto failure = writeBookFile(sampleBook(991, 1), path());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, BookFileError::Kind::TooManyAccounts);
    EXPECT_EQ(failure->message, "勘定科目数が多いので削除してから保存してください。");
    EXPECT_EQ(contents(path()), "old");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"book.tmka"});
}

TEST_F(BookFileTest, UnencodableTextWritesNothingAndSaysWhere) {
    const auto withDescription = [](std::string d) {
        Book b = sampleBook(2, 0);
        // Three entries with equal keys keep their order, so the one changed below is row 2,
        // counting from 1 as the message does.
        std::vector<JournalEntry> e(3, entry("2004/01/10", "摘要", "20040110100"));
        e[1].description = std::move(d);
        b.journal.assign(std::move(e));
        return b;
    };
    const auto withAccountName = [](std::string n) {
        Book b;
        b.accounts.assign({account("100", "現金"), account("101", std::move(n))});
        return b;
    };
    const struct {
        Book book;
        std::vector<std::string> named;  // what the message must show
    } cases[] = {
        {withDescription("お茶😀代"), {"仕訳帳 2 行目", "適用", "「お茶😀代」", "「😀」"}},
        {withAccountName("Café"), {"勘定科目 2 行目", "コード 101", "勘定科目名", "「Café」", "「é」"}},
        {[] { Book b; b.info.companyName = "€商事"; return b; }(), {"会社名", "「€商事」", "「€」"}},
    };
    // A valid empty book, restored before each case so that any change comes from that save alone.
    const std::string old = RawFile(1).counts("0", "0").bytes();
    for (const auto& c : cases) {
        store(path(), old);
        const auto failure = writeBookFile(c.book, path());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, BookFileError::Kind::Unencodable);
        // The message must name the place and the field, quote the whole text, and quote the
        // character that cannot be stored by itself.
        for (const auto& part : c.named) EXPECT_NE(failure->message.find(part), std::string::npos) << failure->message;
        EXPECT_EQ(contents(path()), old);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"book.tmka"});
    }
}

TEST_F(BookFileTest, SavingOverALongerFileLeavesNoOldRecords) {
    ASSERT_FALSE(writeBookFile(sampleBook(1, 5), path()));
    ASSERT_FALSE(writeBookFile(sampleBook(1, 2), path()));
    // Five entries made 1005 records. If the file were not cut to 1002, the last three old entries
    // would still be in it.
    EXPECT_EQ(fs::file_size(path()), 1002 * kRecordLength);
    EXPECT_EQ(saveAndRead(sampleBook(1, 2)).journal.size(), 2u);
}

TEST_F(BookFileTest, SavingKeepsThePermissionsOfTheFileItReplaces) {
    // The mask belongs to the whole process. It is fixed so that a new file gets 0644 whatever the
    // caller's setting, and put back before anything else is checked.
    const mode_t mask = umask(022);
    ASSERT_FALSE(writeBookFile(sampleBook(1, 1), path()));
    umask(mask);
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // 0640 is not what the mask would give a new file, so a save that failed to carry the old mode
    // over would show.
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(writeBookFile(sampleBook(2, 1), path()));
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

namespace {

// Runs a save as an ordinary user (root writes anywhere) and tells whether it
// failed as a write failure (or, with expectFailure false, succeeded);
// nullopt when privileges cannot be dropped here.
std::optional<bool> saveFailsAsUser(const Book& book, const std::string& path, const std::string& workingFolder,
                                    bool expectFailure = true) {
    // The callback gives 0 when the save went as expected and 1 when it did not. A negative status
    // means it could not be run as another user.
    const int status = test::runAsUser([&] {
        const auto failure = writeBookFile(book, path, workingFolder);
        if (!expectFailure) return failure ? 1 : 0;
        // A refused save must have the right kind, the fixed message for the user and some detail
        // about the cause.
        return failure && failure->kind == BookFileError::Kind::WriteFailed &&
                       failure->message == "保存に失敗しました。" && !failure->detail.empty()
                   ? 0
                   : 1;
    });
    if (status < 0) return std::nullopt;
    return status == 0;
}

// The cases that need root (to own the book while another user saves) cannot
// run for anyone else: they are named as skipped once the others have run.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

TEST_F(BookFileTest, FailedSavesLeaveTheOldFileAndNoTemporaryFile) {
    ASSERT_FALSE(writeBookFile(sampleBook(2, 2), path()));
    const std::string old = contents(path());
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const struct {
        const char* what;
        fs::perms folder, book;
        bool needsRoot;  // to own the old book while the save runs as another user
    } cases[] = {
        // The folder would let the book be replaced, the book says no.
        {"read-only book", fs::perms::all, readOnly, true},
        {"read-only book in a read-only folder", rx, readOnly, false},
        {"read-only book in a sticky shared folder", fs::perms::all | fs::perms::sticky_bit, readOnly, true},
    };
    std::vector<std::string> needRoot;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GTEST_SKIP would leave the whole test at once, so the case is only noted here and the
        // others still run.
        if (c.needsRoot && geteuid() != 0) {
            needRoot.push_back(c.what);
            continue;
        }
        fs::permissions(dir_, c.folder);
        fs::permissions(path(), c.book);
        // The working folder is only named, not created. The file list below also shows that a
        // refused save leaves none behind.
        const auto failed = saveFailsAsUser(sampleBook(1, 1), path(), path("work"));
        if (!failed) GTEST_SKIP() << "cannot save as an ordinary user here";
        EXPECT_TRUE(*failed);
        EXPECT_EQ(contents(path()), old);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"book.tmka"});
    }
    if (!needRoot.empty()) GTEST_SKIP() << "only root can run: " << joined(needRoot);
}

// A folder that refuses the file beside the book or the rename, over a book
// the user may write: the book is written in place, owner and links kept.
TEST_F(BookFileTest, WhereTheFolderRefusesTheBookIsWrittenInPlace) {
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* what;
        fs::perms folder;
        bool needsRoot;  // to own the book while the save runs as another user
    } cases[] = {
        // No temporary file can be made.
        {"read-only folder", rx, false},
        // The temporary file is written in full, but the rename over another
        // user's file is refused: it is removed again.
        {"sticky shared folder", fs::perms::all | fs::perms::sticky_bit, true},
    };
    std::vector<std::string> needRoot;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) {
            needRoot.push_back(c.what);
            continue;
        }
        // The case before may have left the folder closed to writing, and the cleanup and set-up
        // below need to write in it.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(path("link"));
        fs::remove_all(path("work"));
        // Longer than the book saved over it, 1009 records against 1002, so writing in place must
        // also cut off the end.
        ASSERT_FALSE(writeBookFile(sampleBook(2, 9), path()));
        // Where the copy of the old book is kept while the book is written.
        fs::create_directory(path("work"));
        // Open to everyone, because the save runs as another user when the test itself runs as
        // root.
        fs::permissions(path("work"), fs::perms::all);
        fs::create_directory(path("link"));
        // A second name for the same file. If the save put a new file in place of the old one,
        // this name would still show the old content.
        fs::create_hard_link(path(), path("link/same.tmka"));
        fs::permissions(path(), fs::perms::all);
        struct stat before {};
        ASSERT_EQ(stat(path().c_str(), &before), 0);
        // Comes last, since the steps above could not create anything in a closed folder.
        fs::permissions(dir_, c.folder);

        const Book book = sampleBook(1, 2);
        const auto saved = saveFailsAsUser(book, path(), path("work"), false);
        if (!saved) GTEST_SKIP() << "cannot save as an ordinary user here";
        EXPECT_TRUE(*saved);
        const std::string expected = std::get<std::string>(bookFileBytes(book));
        EXPECT_EQ(contents(path()), expected) << "shortened to the new book";
        EXPECT_EQ(contents(path("link/same.tmka")), expected);
        struct stat after {};
        ASSERT_EQ(stat(path().c_str(), &after), 0);
        // The same inode shows that the old file was written to rather than replaced; a rename
        // would have brought in a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"book.tmka", "link", "work"}));
        EXPECT_TRUE(fs::is_empty(path("work"))) << "the copy of the old book is gone once the new one is verified";
    }
    if (!needRoot.empty()) GTEST_SKIP() << "only root can run: " << joined(needRoot);
}

TEST_F(BookFileTest, SavingOverSomethingElseThanAFileFails) {
    // A folder with something in it stands where the book should go, so no file can be renamed
    // over it.
    fs::create_directory(path("taken.tmka"));
    store(path("taken.tmka") + "/inside", "x");
    const auto failure = writeBookFile(sampleBook(1, 1), path("taken.tmka"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, BookFileError::Kind::WriteFailed);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"taken.tmka"});
    EXPECT_EQ(contents(path("taken.tmka") + "/inside"), "x");

    const auto noFolder = writeBookFile(sampleBook(1, 1), path("missing/book.tmka"));
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->kind, BookFileError::Kind::WriteFailed);
}

TEST_F(BookFileTest, BadFilesFailTheReadSayingWhy) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20040110);
    std::string noise(5000, '\0');
    for (char& ch : noise) ch = static_cast<char>(random());
    // Every record there: the count alone is wrong.
    const auto withAccountRecords = [](const std::string& count, std::size_t records) {
        RawFile f(records);
        // No entries are claimed and every counted account has its record, which leaves the limit
        // of 990 as the only reason to refuse.
        f.counts(count, "0");
        for (std::size_t r = 11; r <= records; ++r) f.put(r, 141, std::to_string(r));
        return f.bytes();
    };
    const struct {
        const char* what;
        std::string bytes;
        // An empty reason matches any detail, for noise whose first fault is not worth fixing in
        // the test. The control byte must appear escaped, so that it cannot act on a terminal
        // showing the message.
        const char* reason;  // part of the detail
    } cases[] = {
        {"letters for a count", RawFile(1).counts("abc", "0").bytes(), "勘定科目数「abc」が数字ではありません"},
        {"a sign", RawFile(1).counts("0", "+1").bytes(), "仕訳数「+1」が数字ではありません"},
        {"a negative count", RawFile(1).counts("-1", "0").bytes(), "数字ではありません"},
        {"digits with a blank inside", RawFile(1002).counts("0", "1 2").bytes(), "数字ではありません"},
        {"a decimal point", RawFile(11).counts("1.0", "0").bytes(), "数字ではありません"},
        {"a control byte in a count", RawFile(1).counts("1\x1B[2J", "0").bytes(), "「1\\x1B[2J」"},
        {"blank counts", RawFile(1).bytes(), "数字ではありません"},
        {"fewer account records than counted", RawFile(12).counts("3", "0").bytes(), "短すぎます"},
        {"fewer journal records than counted", RawFile(1001).counts("0", "2").bytes(), "短すぎます"},
        {"a huge count in one record", RawFile(1).counts("0", "999999999").bytes(), "短すぎます"},
        {"10^8 entries claimed", RawFile(1002).counts("0", "100000000").bytes(), "短すぎます"},
        {"twenty nines", RawFile(1).counts("99999999999999999999", "0").bytes(), "990"},
        // Their records would run into the journal's, wherever the file ends.
        {"991 accounts with their records", withAccountRecords("991", 1001), "勘定科目数 991"},
        {"995 accounts and entries", withAccountRecords("995", 1005), "990 を超えています"},
        {"a file cut inside a record", RawFile(13).counts("3", "0").bytes().substr(0, 13 * 252 - 1), "短すぎます"},
        {"a file shorter than a record", std::string(100, ' '), "短すぎます（100 バイト）"},
        {"an empty file", "", "短すぎます（0 バイト）"},
        {"random bytes", noise, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(path(), c.bytes);
        // Reading from a path and from bytes in memory must refuse the same input with the same
        // kind, message and reason.
        for (auto read : {readBookFile(path()), readBookBytes(c.bytes)}) {
            ASSERT_TRUE(std::holds_alternative<BookFileError>(read));
            const auto& e = std::get<BookFileError>(read);
            EXPECT_EQ(e.kind, BookFileError::Kind::Unreadable);
            EXPECT_EQ(e.message, "ファイルを開けませんでした。");
            EXPECT_FALSE(e.detail.empty());
            EXPECT_NE(e.detail.find(c.reason), std::string::npos) << e.detail;
        }
    }
}

// A file as long as its counts say, with more rows than memory holds: a
// refusal, not the end of the program.
TEST_F(BookFileTest, ABookLargerThanMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets";
#else
    constexpr std::uint64_t kEntries = 20'000'000;  // 5 GB of records, all holes
    {
        std::ofstream out(path(), std::ios::binary);
        out << RawFile(1).counts("0", std::to_string(kEntries)).bytes();
    }
    // Only the header is written; the rest becomes a hole that takes up no disk space. The length
    // matches the count exactly, so the reader cannot refuse the file as too short and has to try
    // to load it.
    fs::resize_file(path(), (1000 + kEntries) * kRecordLength);
    // The memory limit would hold for the rest of the process, so it is set in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 2^29 bytes is 512 MiB of address space, about a tenth of what the records take up.
        const rlimit limit{std::uint64_t{1} << 29, std::uint64_t{1} << 29};
        setrlimit(RLIMIT_AS, &limit);
        auto read = readBookFile(path());
        const auto* e = std::get_if<BookFileError>(&read);
        // _exit leaves without running the exit handlers or flushing the output buffers that the
        // child inherited from the test program.
        _exit(e && e->kind == BookFileError::Kind::Unreadable && e->detail.find("メモリが足りません") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An uncaught std::bad_alloc would abort the child, which shows up here as a signal instead of
    // an exit status.
    ASSERT_TRUE(WIFEXITED(status)) << "the reader ended the program (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST_F(BookFileTest, MissingAndUnopenablePaths) {
    auto missing = readBookFile(path("none.tmka"));
    ASSERT_TRUE(std::holds_alternative<BookFileError>(missing));
    EXPECT_EQ(std::get<BookFileError>(missing).kind, BookFileError::Kind::NotFound);
    EXPECT_EQ(std::get<BookFileError>(missing).message, "ファイルが存在しません。ファイル名を確認してください。");

    // A folder does exist, so the error is Unreadable and not NotFound.
    auto folder = readBookFile(dir_.string());
    ASSERT_TRUE(std::holds_alternative<BookFileError>(folder));
    EXPECT_EQ(std::get<BookFileError>(folder).kind, BookFileError::Kind::Unreadable);
    EXPECT_EQ(std::get<BookFileError>(folder).message, "ファイルを開けませんでした。");
}

TEST_F(BookFileTest, InvalidBytesOpenAsReplacementCharactersButDoNotSave) {
    RawFile f(11);
    // 83 54 is one character, while 80 and FF are none and become one replacement each. The last
    // byte of the account name, 81, starts a two-byte character, but the blank after it cannot
    // complete one.
    f.counts("1", "0").putBytes(1, 152, "\x83\x54\x80\xFF").putBytes(11, 152, "\x8C\xBB\x8B\xE0\x81");
    const Book b = readOk(f.bytes());
    EXPECT_EQ(b.info.companyName, "サ\uFFFD\uFFFD");
    ASSERT_EQ(b.accounts.size(), 1u);
    EXPECT_EQ(b.accounts.at(0).name, "現金\uFFFD");

    // Saving it back would turn the unknown bytes into something else: refused, named.
    const auto failure = writeBookFile(b, path("copy.tmka"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, BookFileError::Kind::Unencodable);
    EXPECT_FALSE(fs::exists(path("copy.tmka")));
}

TEST_F(BookFileTest, RecordsBeyondTheCountsAreIgnored) {
    RawFile f(1005);
    // Record 12 holds a filled account although only one is counted, as records 1003 to 1005 hold
    // entries beyond the two counted.
    f.counts("1", "2").put(11, 141, "1").put(12, 141, "2");
    for (std::size_t r = 1001; r <= 1005; ++r) f.put(r, 111, std::to_string(r));
    const Book b = readOk(f.bytes());
    EXPECT_EQ(codes(b), std::vector<std::string>{"1"});
    EXPECT_EQ(descriptions(b), (std::vector<std::string>{"1001", "1002"}));
}

// A file cut short keeps the records it holds in full; anything else is no
// cut-short book.
TEST_F(BookFileTest, WhatABookFileCutShortStillHolds) {
    // Accounts fill records 11 to 13 and entries records 1001 to 1004, so each cut below can be
    // matched to the last record it leaves whole.
    const std::string whole = std::get<std::string>(bookFileBytes(sampleBook(3, 4)));
    const struct {
        const char* what;
        // 1002 records and 9 bytes keep two entries, and 11 records and 251 bytes end one byte
        // short of the second account.
        std::string bytes;
        std::optional<std::pair<std::size_t, std::size_t>> held;  // accounts, entries
    } cases[] = {
        {"cut inside the third entry", whole.substr(0, 1002 * kRecordLength + 9), std::pair{3u, 2u}},
        {"cut after the last account", whole.substr(0, 13 * kRecordLength), std::pair{3u, 0u}},
        {"cut inside the second account", whole.substr(0, 11 * kRecordLength + 251), std::pair{1u, 0u}},
        {"the header alone", whole.substr(0, kRecordLength), std::pair{0u, 0u}},
        {"complete", whole, std::nullopt},
        {"cut inside the header", whole.substr(0, kRecordLength - 1), std::nullopt},
        {"counts that are not numbers", RawFile(1002).counts("x", "3").bytes(), std::nullopt},
        {"more accounts than their records hold", RawFile(1002).counts("991", "3").bytes(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(path(), c.bytes);
        const auto t = readTruncatedBookFile(path());
        ASSERT_EQ(t.has_value(), c.held.has_value());
        if (!t) continue;
        // The counts are the header's claim, not what was found, so the difference from the rows
        // below is what the cut has cost.
        EXPECT_EQ(t->countedAccounts, 3u);
        EXPECT_EQ(t->countedEntries, 4u);
        EXPECT_EQ(t->book.accounts.size(), c.held->first);
        EXPECT_EQ(t->book.journal.size(), c.held->second);
        EXPECT_EQ(t->book.info.companyName, "サンプル商事");
        // A full read sets the path, but this partial book is not tied to the file it came from.
        EXPECT_EQ(t->book.path, "");
        // The full read still refuses the file, as the command line does.
        EXPECT_TRUE(std::holds_alternative<BookFileError>(readBookFile(path())));
    }
}
