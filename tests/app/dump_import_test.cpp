/*
 * Runs import and dump as a user would and compares exit status, both output streams and the files
 * left on disk. The central rule is the round trip: text goes through import into a book file, and
 * dump must give it back with rows in the tables' order. Around it stand the refusals, which must
 * write nothing and name the line at fault, and the books that cannot be read. Books that import
 * could not produce, with tabs or control bytes in their texts, are written through the model or
 * as raw bytes. Some tests change state of the whole process, such as the current folder or an
 * environment variable, and put it back before their checks of the output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "support/as_user.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "model/book_file.h"
#include "model/interrupted_save.h"

using namespace morivane;
namespace fs = std::filesystem;

namespace {

using test::ToolRun;
ToolRun tool(std::vector<std::string> args, const std::string& input = "") {
    return test::runTool(std::move(args), input);
}

class DumpImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        book_ = (dir_ / "book.tmka").string();
    }

    test::TempFolder folder_{"morivane-cli"};
    // A reference into folder_, which must therefore stay declared above it.
    const fs::path& dir_ = folder_.path;
    std::string book_;
};

// In the tables' orders, so that a dump gives it back line for line.
const std::string kDump =
    "BOOK\tサンプル商事\t3月期末\t2004年度\n"
    "ACCOUNT\t100\t現金\t資産\t流動資産\t当座資産\t1,000\n"
    "ACCOUNT\t20\t売上高\t収益\t営業収益\t\t0\n"
    "ACCOUNT\t3\t①髙～∥－\\\t資本\t資本金\t\t-5\n"
    "ENTRY\t2004/01/09\t不明\t5\t現金\t5\tｶﾝﾏ, 全角　\t20040109\n"
    "ENTRY\t2004/01/10\t現金\t1,234\t売上高\t1,234\tお茶代\t20040110100\n"
    "ENTRY\t2004/01/10\t現金\t1\t売上高\t1\t同じ鍵の二つ目\t20040110100\n"
    "ENTRY\t2004/01/11\t現金\t1\t売上高\t1\t三十五文字まで入る適用の例、全角で七十バイトの文字列がそのまま入ります\t20040111100\n";

}  // namespace

// The input has cases a conversion could easily lose: characters such as ①, 髙 and ～, half-width
// kana, a full-width space at the end of a text, two entries with the same key, and a description
// of 35 full-width characters, which fills the 70 bytes allowed.
TEST_F(DumpImportTest, DumpAfterImportGivesTheInputBack) {
    const ToolRun imported = tool({"import", book_}, kDump);
    ASSERT_EQ(imported.status, cli::kOk) << imported.err;
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.err, "");
    const ToolRun dumped = tool({"dump", book_});
    EXPECT_EQ(dumped.status, cli::kOk) << dumped.err;
    EXPECT_EQ(dumped.out, kDump);
}

TEST_F(DumpImportTest, ImportPutsRowsInTheirPlacesAndTakesKeysAsGiven) {
    const std::string input =
        "ACCOUNT\t3\tc\t\t\t\t\n"
        "ENTRY\t2004/02/01\tc\t1\tc\t1\tlater\t20040201\n"
        "BOOK\t商事\t\t\n"
        "ACCOUNT\t100\ta\t\t\t\t\n"
        "ENTRY\t2004/01/01\ta\t1\tc\t1\tfirst\t2004010199\r\n";  // key not what the account gives
    // The rows arrive out of order and with BOOK in the middle. Accounts are sorted by code as
    // text, so 100 comes before 3, and entries by key. The CR at the end of the last line is
    // dropped.
    ASSERT_EQ(tool({"import", book_}, input).status, cli::kOk);
    EXPECT_EQ(tool({"dump", book_}).out,
              "BOOK\t商事\t\t\n"
              "ACCOUNT\t100\ta\t\t\t\t\n"
              "ACCOUNT\t3\tc\t\t\t\t\n"
              "ENTRY\t2004/01/01\ta\t1\tc\t1\tfirst\t2004010199\n"
              "ENTRY\t2004/02/01\tc\t1\tc\t1\tlater\t20040201\n");
}

// "dump missing.tmka | import book.tmka": the failed dump gives no lines,
// and the book must not become an empty one.
TEST_F(DumpImportTest, AnInputWithoutABookLineChangesNothing) {
    ASSERT_EQ(tool({"import", book_}, kDump).status, cli::kOk);
    // The bytes are compared, not a dump, so that even a rewrite that changes nothing visible
    // would be noticed.
    const std::string before = test::readBytes(book_);
    for (const std::string& input : {std::string(""), std::string("ACCOUNT\t100\ta\t\t\t\t\n")}) {
        const ToolRun r = tool({"import", book_}, input);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.err, "入力に BOOK の行がありません。帳簿には何も書いていません。\n");
        EXPECT_EQ(test::readBytes(book_), before);
    }
    // No temporary file may be left beside the book either.
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"book.tmka"});
}

TEST_F(DumpImportTest, RefusedImportsWriteNothing) {
    std::string tooMany = "BOOK\ta\tb\tc\n";
    // Codes 0 to 990 make 991 accounts, one more than a book holds.
    for (int i = 0; i < 991; ++i) tooMany += "ACCOUNT\t" + std::to_string(i) + "\tn" + std::to_string(i) + "\t\t\t\t0\n";
    const struct {
        const char* what;
        std::string input;
        std::string err;
    } cases[] = {
        {"unknown first cell", "BOOK\ta\tb\tc\nACCOUNTS\t1\t2\t3\t4\t5\t6\n",
         "2 行目: 行の種類「ACCOUNTS」が分かりません。BOOK、ACCOUNT、ENTRY のどれかで始めてください。\n"},
        {"empty line", "BOOK\ta\tb\tc\n\n", "2 行目: 行の種類「」が分かりません。BOOK、ACCOUNT、ENTRY のどれかで始めてください。\n"},
        {"too few cells", "ACCOUNT\t1\t2\t3\t4\t5\n", "1 行目: ACCOUNT の行には項目が 6 個必要ですが、5 個あります。\n"},
        {"too many cells", "BOOK\ta\tb\tc\nENTRY\t1\t2\t3\t4\t5\t6\t7\t8\n",
         "2 行目: ENTRY の行には項目が 7 個必要ですが、8 個あります。\n"},
        {"two book lines", "BOOK\ta\tb\tc\nACCOUNT\t1\t2\t3\t4\t5\t6\nBOOK\td\te\tf\n",
         "3 行目: BOOK の行は 1 つだけにしてください（1 行目にもあります）。\n"},
        {"an emoji", "BOOK\ta\tb\tc\nENTRY\t2004/01/10\t現金\t1\t売上\t1\tお茶😀\t20040110\n",
         "2 行目の適用「お茶😀」に、保存できない文字「😀」が含まれています。\n"},
        {"a euro sign", "BOOK\t€商事\tb\tc\n", "1 行目の会社名「€商事」に、保存できない文字「€」が含まれています。\n"},
        {"not UTF-8", "BOOK\ta\tb\tc\nACCOUNT\t1\t\x8C\xBB\x8B\xE0\t3\t4\t5\t6\n",
         "2 行目: UTF-8 として読めない文字があります。\n"},
        {"991 accounts", tooMany, "勘定科目数が多いので削除してから保存してください。\n"},
        {"a description longer than a book keeps",
         "BOOK\ta\tb\tc\nENTRY\t2004/01/10\t現金\t1\t売上\t1\t" + std::string(70, 'x') + "\t20040110\n" +
             "ENTRY\t2004/01/10\t現金\t1\t売上\t1\t" + std::string(71, 'x') + "\t20040110\n",
         "3 行目の適用「" + std::string(71, 'x') + "」は長すぎます。適用は 70 バイト（全角で 35 文字）までです。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = tool({"import", book_}, c.input);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(book_));
        // The folder as a whole must be empty, which also rules out temporary files.
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

// The reader's reason comes on a line of its own, in Japanese.
TEST_F(DumpImportTest, BooksThatCannotBeReadSayWhy) {
    // Writes raw bytes past the model, since it would not produce such files. The stream is closed
    // before the path is returned.
    const auto stored = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    };
    std::string many(1001 * kRecordLength, ' ');
    // Puts 995 where the reader looks for the number of accounts, above the limit of 990.
    many.replace(91, 3, "995");
    many.replace(141, 1, "0");
    const struct {
        std::string path;
        std::string err;
    } cases[] = {
        {(dir_ / "none.tmka").string(), "ファイルが存在しません。ファイル名を確認してください。\n"},
        {stored("short.tmka", "abc"), "ファイルを開けませんでした。\nファイルが短すぎます（3 バイト）。\n"},
        {stored("letters.tmka", std::string(252, 'x')),
         "ファイルを開けませんでした。\n勘定科目数「xxxxxxxxxxxxxxxxxxxx」が数字ではありません。\n"},
        {stored("many.tmka", many), "ファイルを開けませんでした。\n勘定科目数 995 が、ファイルに入る 990 を超えています。\n"},
        {dir_.string(), "ファイルを開けませんでした。\n" + dir_.string() + " は通常のファイルではありません。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The three commands must explain an unreadable book in the same words.
        for (const char* command : {"dump", "check", "journal"}) {
            const ToolRun r = tool({command, c.path});
            EXPECT_EQ(r.status, cli::kFailed);
            EXPECT_EQ(r.err, c.err) << command;
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(DumpImportTest, ABookThatMayNotBeReadSaysSo) {
    ASSERT_EQ(tool({"import", book_}, kDump).status, cli::kOk);
    // Replaces all the permissions, so that nobody is left with the right to read.
    fs::permissions(book_, fs::perms::owner_write);
    // Root reads a file whatever its permissions, so the command has to run as an ordinary user.
    // The result comes back as a number, 0 if both checks hold.
    const int status = test::runAsUser([&] {
        const ToolRun r = tool({"dump", book_});
        return r.status == cli::kFailed && r.err == "ファイルを開けませんでした。\n" + book_ + " を読む許可がありません。\n"
                   ? 0
                   : 1;
    });
    // Tells a machine on which the user cannot be changed, -1, from a wrong answer of the tool, 1.
    ASSERT_NE(status, -1) << "cannot run as an ordinary user here";
    EXPECT_EQ(status, 0);
}

TEST_F(DumpImportTest, ImportThatCannotWriteSaysSo) {
    const ToolRun r = tool({"import", (dir_ / "missing" / "book.tmka").string()}, kDump);
    EXPECT_EQ(r.status, cli::kFailed);
    // Only the first line is fixed; the reason that follows it is left open.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "保存に失敗しました。\n");
    EXPECT_EQ(r.err.back(), '\n');
}

TEST_F(DumpImportTest, SeparatorsInsideTextsDoNotBreakTheLines) {
    // Tabs and line breaks are valid bytes in a book file's texts.
    Book b;
    // Written through the model because import splits its lines at tabs and could not take such a
    // text.
    JournalEntry e{"2004/01/10", "a\tb", "1", "c", "1", "x\r\ny", "20040110"};
    b.journal.insert(e);
    ASSERT_FALSE(writeBookFile(b, book_));
    // Each separator becomes one space, so CR LF turns into two, and the entry stays on one line
    // with its seven cells.
    EXPECT_EQ(tool({"dump", book_}).out, "BOOK\t\t\t\nENTRY\t2004/01/10\ta b\t1\tc\t1\tx  y\t20040110\n");
}

// A control byte from a book never reaches the terminal as itself.
TEST_F(DumpImportTest, ControlBytesFromABookAreShownByTheirCodes) {
    Book b;
    b.info.companyName = "商事\x1B]0;title\x07";
    b.accounts.insert({"100", "現金\x1B[2J", "資産", "流動資産", "", "0"});
    b.accounts.insert({"400", "売上", "収益", "営業収益", "", "0"});
    // The length must be given, as the text would otherwise end at the NUL byte: two characters of
    // 3 bytes, the NUL and one more character make 10.
    b.journal.insert({"2004/01/10", "現金\x1B[2J", "1", "不明\x1B[K", "1", std::string("お茶\0代", 10), "20040110100"});
    ASSERT_FALSE(writeBookFile(b, book_));
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"dump", book_}, "ENTRY\t2004/01/10\t現金\\x1B[2J\t1\t不明\\x1B[K\t1\tお茶\\x00代\t20040110100\n"},
        {{"dump", book_}, "BOOK\t商事\\x1B]0;title\\x07\t"},
        {{"journal", book_}, "\t現金\\x1B[2J\t1\t不明\\x1B[K\t1\tお茶\\x00代\n"},
        {{"journal", book_, "--csv"}, ",現金\\x1B[2J,1,不明\\x1B[K,1,お茶\\x00代\r\n"},
        {{"ledger", book_, "現金\x1B[2J"}, "現金\\x1B[2J\n"},
        {{"check", book_}, "不明\\x1B[K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun r = tool(c.args);
        // Only a part of the output is looked for, but the two checks after it cover all of
        // standard output: no raw ESC or NUL may occur anywhere in it.
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
        EXPECT_EQ(r.out.find('\0'), std::string::npos);
    }
}

// A book whose in-place save was interrupted still reads (it may be torn
// or not); the command says where the copy of the book before it waits.
TEST_F(DumpImportTest, ACopyLeftByAnInterruptedSaveIsNamed) {
    ASSERT_EQ(tool({"import", book_}, kDump).status, cli::kOk);
    const fs::path work = dir_ / "work";
    // Set before the fork so that the copy is kept in the folder where the command later looks for
    // it.
    setenv("MORIVANE_HOME", work.c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        // Kept, and never removed: the save ended before it could.
        auto kept = KeptCopy::keep(work.string(), fs::canonical(book_).string(), test::readBytes(book_));
        // _exit ends the child without running destructors, so the kept copy stays on disk as it
        // would after a crash. The status tells the parent whether it was made.
        _exit(std::holds_alternative<KeptCopy>(kept) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    const auto copies = interruptedSaves(work.string());
    // Fatal, because copies[0] is read below.
    ASSERT_EQ(copies.size(), 1u);
    const ToolRun r = tool({"dump", book_});
    unsetenv("MORIVANE_HOME");
    EXPECT_EQ(r.status, cli::kOk);
    // The notice goes to standard error alone, so the dump stays complete and can still be piped
    // into an import.
    EXPECT_EQ(r.out, kDump);
    EXPECT_EQ(r.err, book_ + " の上書き保存は前回途中で止まりました。保存する前の帳簿が " + copies[0].copyPath() +
                         " に残っています。\n");
}

// "--" ends the options, so a book may be named like one.
TEST_F(DumpImportTest, ABookNamedLikeAnOptionAfterTheEndOfOptions) {
    const std::string odd = (dir_ / "--x.tmka").string();
    const fs::path here = fs::current_path();
    // The name has to be given relative to the folder, since a full path would not begin with
    // dashes.
    fs::current_path(dir_);
    const ToolRun imported = tool({"import", "--", "--x.tmka"}, kDump);
    const ToolRun dumped = tool({"dump", "--", "--x.tmka"});
    const ToolRun journal = tool({"journal", "--", "--x.tmka", "--csv"});
    const ToolRun asOption = tool({"dump", "--x.tmka"});
    // Back to the old folder before the checks, so a failing one cannot leave the process in the
    // test's folder.
    fs::current_path(here);
    EXPECT_EQ(imported.status, cli::kOk) << imported.err;
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_EQ(dumped.out, kDump);
    EXPECT_EQ(journal.status, cli::kUsage) << "after --, --csv is a second operand";
    EXPECT_EQ(asOption.status, cli::kUsage);
}

TEST_F(DumpImportTest, WrongArgumentsShowTheUsage) {
    // One argument too few and one too many for each command. The books do not exist, yet the
    // usage is shown and no message about a file: the arguments are counted first.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"dump"}, {"dump", "a.tmka", "b.tmka"}, {"import"}, {"import", "a.tmka", "extra"}}) {
        SCOPED_TRACE(args.size());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kUsage);
        EXPECT_NE(r.err.find("使い方"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}
