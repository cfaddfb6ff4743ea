/*
 * Runs real LibreOffice processes: saves the income statement, balance sheet and ledger and reads
 * them back, then provokes refused targets, failed starts, kills and hangs. The saving tests take
 * their rows from Reports, pass them through saveReport and compare the cells from readWorkbook by
 * way of expectRowsAsShown. The failure tests run the work inside messageOf and compare the
 * message in full. Leftovers are looked for with TempFolder::names and officesOfThisProcess; the
 * latter counts by this process's pid, so an OfficeEngine held by the test must be destroyed
 * before a count of 0 can be expected.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/as_user.h"
#include "support/engine_support.h"
#include "export/office_engine.h"
#include "export/report_export.h"
#include "export/report_layouts.h"

namespace morivane {
namespace {

using namespace morivane::test;

// These two messages are compared word for word, so a change of wording in the engine has to be
// made here as well.
const std::string kCannotStart = "表計算エンジン（LibreOffice）を起動できませんでした。";
const std::string kEngineLost = "表計算エンジンが途中で終了したため、出力を完了できませんでした。";

// Catches SpreadsheetError alone; an exception of another type passes through and fails the test.
// Work that throws nothing gives "(no error)", which matches none of the expected messages, so a
// missing failure is noticed too.
std::string messageOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const SpreadsheetError& e) {
        return e.what();
    }
    return "(no error)";
}

// A figure as the reports list it.
ReportCell fig(std::int64_t yen) { return ReportCell::ofAmount(Amount::fromYen(yen)); }

// Sample reports with blank rows, negative figures and texts that look like numbers or formulas.
// The tests rely on the row positions: rows[n] appears on sheet row n + 6, so adding or moving a
// row shifts the fixed row numbers used in the format checks.
struct Reports {
    BookInfo info{"森商事株式会社", "3月", "2024年度"};
    ReportTable pl{"自2024/04/01至2025/03/31（単位：円）", {}, {
        {"売上高", "", "", fig(1200000)},
        {"", "売上", fig(1200000), ""},
        {"", "", "", ""},
        {"当期利益", "", "", fig(-52994)},
    }};
    // Six cells a row, though the sheet shows five columns: the first cell is filled only for a
    // section heading.
    ReportTable bs{"2025/03/31現在", {}, {
        {"資産の部", "", "", "", "", ""},
        {"", "流動資産", "", "", "", ""},
        {"", "", "", "現金", fig(120000), fig(120000)},
        {"", "", "", "", "", ""},
    }};
    // The totals rows are rows[3] and rows[6], which land on sheet rows 9 and 12, where the
    // closing lines are checked. The trailing "111" is expected in the header at row 4, column 4.
    ReportTable ledger{"現金", {}, {
        {"", "", "前期繰越", fig(100000), "", fig(100000)},
        {"2024/04/05", "売上", "店頭売上 ABC-1", fig(50000), "", fig(150000)},
        {"2024/04/30", "", "4月計", fig(50000), fig(0), ""},
        {"", "", "", fig(150000), fig(0), fig(150000)},
        {"2024/12/31", "仕入", "1000", "", "12.5", fig(-52994)},
        {"2024/12/31", "=1+2", "'引用 @SUM(1)", fig(0), "12.5", ""},  // formula-like texts stay texts
        {"", "", "", fig(150000), "12.5", fig(-52994)},
    }, "111"};

    // Any kind other than the income statement and the balance sheet gets the ledger.
    const ReportTable& table(ReportKind k) const {
        return k == ReportKind::IncomeStatement ? pl : k == ReportKind::BalanceSheet ? bs : ledger;
    }
    ReportSource source(ReportKind k) const { return {table(k), info}; }
};

// Row and column are 1-based. The blank cell is static so that the returned reference stays valid
// for a position outside the sheet; any other result points into s and must not outlive it.
const OfficeEngine::ReadCell& cellAt(const OfficeEngine::ReadSheet& s, int row, int column) {
    static const OfficeEngine::ReadCell none;
    const auto r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(column - 1);
    if (r >= s.rows.size() || c >= s.rows[r].size()) return none;
    return s.rows[r][c];
}

// What the sheet must show where the layout puts each report cell.
void expectRowsAsShown(ReportKind kind, const ReportTable& table, const OfficeEngine::ReadSheet& s) {
    for (std::size_t n = 0; n < table.rows.size(); ++n) {
        // The headings end at row 5, so the first report row is on sheet row 6.
        const int r = static_cast<int>(n) + 6;
        const auto& row = table.rows[n];
        std::vector<ReportCell> expected;
        if (kind == ReportKind::IncomeStatement) {
            expected.assign(row.begin(), row.begin() + 4);
        } else if (kind == ReportKind::BalanceSheet) {
            // A section heading stands in column 1 with the rest of its row blank. Other rows drop
            // their empty first cell and move one to the left: 現金, the fourth cell of its row, is
            // expected in column 3.
            if (!row[0].empty()) {
                expected = {row[0], "", "", "", ""};
            } else {
                expected.assign(row.begin() + 1, row.end());
            }
        } else {
            // The ledger splits its date over two columns without leading zeros: "2024/04/05"
            // gives "4" and "5". A row with no date leaves both blank, and the six report cells
            // become seven columns.
            std::string month, day;
            if (!row[0].empty()) {
                month = std::to_string(std::stoi(row[0].text.substr(5, 2)));
                day = std::to_string(std::stoi(row[0].text.substr(8, 2)));
            }
            expected = {month, day, row[1], row[2], row[3], row[4], row[5]};
        }
        for (std::size_t c = 0; c < expected.size(); ++c) {
            const auto& cell = cellAt(s, r, static_cast<int>(c) + 1);
            EXPECT_EQ(cell.shown, expected[c].text) << "row " << r << " column " << c + 1;
            // Every cell of a report row needs a bottom border, blank ones included.
            EXPECT_GT(cell.bottomLine, 0) << "row " << r << " column " << c + 1;
            // Grouped amounts and the date parts are numbers; everything else text.
            const bool datePart = kind == ReportKind::Ledger && c < 2 && !expected[c].empty();
            // The expected type comes from the same Cell::ofReportCell conversion, not from a
            // second rule kept here. Month and day are numbers too, but are left out of the
            // grouped ones so that no "#,##0" format is asked of them.
            const bool grouped = !datePart && Cell::ofReportCell(expected[c]).kind == Cell::Kind::GroupedNumber;
            EXPECT_EQ(cell.numeric, grouped || datePart) << "row " << r << " column " << c + 1;
            if (grouped) {
                EXPECT_EQ(cell.numberFormat, "#,##0") << "row " << r << " column " << c + 1;
            }
        }
    }
}

TEST(OfficeExport, EachReportSavedWithEveryCellWhereTheLayoutPutsIt) {
    const Reports reports;
    TempFolder folder;
    const ReportKind kinds[] = {ReportKind::IncomeStatement, ReportKind::BalanceSheet, ReportKind::Ledger};
    // The templates' bytes are kept from before the saves, to show afterwards that filling a
    // template did not write back to its file.
    std::map<ReportKind, std::string> templatesBefore;
    for (const auto k : kinds) templatesBefore[k] = readBytes(sourceTemplate(std::string(templateFileName(k)).c_str()));

    for (const auto k : kinds) {
        const auto target = folder.path / ("出力" + std::to_string(static_cast<int>(k)) + ".xls");
        saveReport(k, reports.source(k), target);
        EXPECT_TRUE(fs::is_regular_file(target));
        // Each saveReport must have ended its engine by the time it returns.
        EXPECT_EQ(officesOfThisProcess(), 0);
    }
    // The complete list is compared, so a lock or temporary file left beside the targets fails
    // here. The digits are the numeric values of ReportKind; reordering its enumerators changes
    // these names.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"出力0.xls", "出力1.xls", "出力2.xls"}));
    for (const auto k : kinds)
        EXPECT_EQ(readBytes(sourceTemplate(std::string(templateFileName(k)).c_str())), templatesBefore[k]);

    // Started after the office counts above, since this engine carries the pid of this process and
    // would be counted.
    OfficeEngine reader;
    {
        const auto book = reader.readWorkbook(folder.path / "出力0.xls");
        ASSERT_EQ(book.size(), 1u);
        const auto& s = book[0];
        EXPECT_EQ(cellAt(s, 4, 1).shown, "森商事株式会社");
        EXPECT_EQ(cellAt(s, 4, 3).shown, reports.pl.frameCaption);
        EXPECT_EQ(cellAt(s, 5, 1).shown, "項目");  // the template's headings stay
        expectRowsAsShown(ReportKind::IncomeStatement, reports.pl, s);
        // Four report rows from row 6 end at row 9; anything further down would be left over from
        // the template.
        EXPECT_LE(s.rows.size(), 9u);
    }
    {
        const auto book = reader.readWorkbook(folder.path / "出力1.xls");
        const auto& s = book.at(0);
        EXPECT_EQ(cellAt(s, 4, 1).shown, "森商事株式会社");
        EXPECT_EQ(cellAt(s, 4, 4).shown, "2025/03/31現在");
        expectRowsAsShown(ReportKind::BalanceSheet, reports.bs, s);
        // Row 6 comes from a section heading and is merged across; row 7 has an empty first cell
        // and must stay unmerged.
        EXPECT_TRUE(cellAt(s, 6, 1).merged);
        EXPECT_EQ(cellAt(s, 6, 1).horizontal, 2);
        EXPECT_FALSE(cellAt(s, 7, 1).merged);
    }
    {
        const auto book = reader.readWorkbook(folder.path / "出力2.xls");
        ASSERT_EQ(book.size(), 1u) << "a single ledger has no index";
        const auto& s = book[0];
        EXPECT_EQ(cellAt(s, 4, 4).shown, "111");
        EXPECT_EQ(cellAt(s, 4, 1).shown, "森商事株式会社");
        EXPECT_EQ(cellAt(s, 5, 1).shown, "2024年度");
        EXPECT_EQ(cellAt(s, 4, 5).shown, "現金");
        expectRowsAsShown(ReportKind::Ledger, reports.ledger, s);
        // The account name and the counter accounts are distributed, centred
        // vertically and indented; the header cells shrink to fit.
        for (const auto& [r, c] : {std::pair{4, 5}, {6, 3}, {10, 3}}) {
            // Row 6 has a blank counter account and row 10 shows 仕入, so the format is required
            // with and without text.
            const auto& cell = cellAt(s, r, c);
            EXPECT_EQ(cell.horizontal, 4) << r << "," << c;
            EXPECT_EQ(cell.justifyMethod, 1) << r << "," << c;
            EXPECT_EQ(cell.vertical, 2) << r << "," << c;
            EXPECT_GT(cell.indent, 0) << r << "," << c;
        }
        for (const auto& [r, c] : {std::pair{4, 1}, {4, 4}, {5, 1}}) EXPECT_TRUE(cellAt(s, r, c).shrinkToFit) << r << "," << c;
        // A long description shrinks to fit its cell rather than being cut at its edge.
        EXPECT_TRUE(cellAt(s, 7, 4).shrinkToFit);
        // Closing lines under each totals row (rows 9 and 12): thin over E:F,
        // double under E:G and A:B; the rows above keep their hairlines.
        for (const int totals : {9, 12}) {
            // Widths are compared with neighbouring rows instead of fixed values: row 9 with row
            // 8, and row 12 with row 11. Columns C and D must keep the same line as the row above.
            for (const int c : {1, 2, 5, 6, 7})
                EXPECT_GT(cellAt(s, totals, c).bottomLine, cellAt(s, totals - 1, c).bottomLine) << totals << "," << c;
            for (const int c : {3, 4})
                EXPECT_EQ(cellAt(s, totals, c).bottomLine, cellAt(s, totals - 1, c).bottomLine) << totals << "," << c;
            // Top lines are measured against row 7, an ordinary entry. E and F get a heavier one
            // on the totals row, while G stays as it is.
            for (const int c : {5, 6}) EXPECT_GT(cellAt(s, totals, c).topLine, cellAt(s, 7, c).topLine) << totals << "," << c;
            EXPECT_EQ(cellAt(s, totals, 7).topLine, cellAt(s, 7, 7).topLine) << totals;
            // The row above the totals must still match row 7, so a closing line drawn one row too
            // high is caught.
            for (const int c : {1, 2, 5, 6, 7}) EXPECT_EQ(cellAt(s, totals - 1, c).bottomLine, cellAt(s, 7, c).bottomLine);
        }
    }
}

TEST(OfficeExport, ExistingTargetIsReplacedAndOddNamesKept) {
    const Reports reports;
    TempFolder folder;
    const auto target = folder.path / "pl.xls";
    { std::ofstream(target) << "old"; }
    // Mode 0600 differs from what a new file gets under the usual umask, so the check after the
    // save shows whether the replaced file's permissions were carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), target);
    EXPECT_NE(readBytes(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Characters that mean something in a URL are part of the name.
    const std::string odd = "売上 #1 100%?.xls";
    // In a URL, "#" starts the fragment, "?" the query and "%" an escape. If the path were used
    // unescaped, the file would end up under a shortened or different name, which the list of
    // names below would show.
    saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), folder.path / odd);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"pl.xls", odd}));
    // A template in a working directory of such a name is found and read.
    const auto cwd = folder.path / "帳票 #1%";
    fs::create_directory(cwd);
    fs::copy_file(sourceTemplate("plfile.xls"), cwd / "plfile.xls");
    // The working directory belongs to the whole process, so it is put back before the checks go
    // on. The relative target in between must land in cwd, where it is read from further down.
    const auto before = fs::current_path();
    fs::current_path(cwd);
    saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), "from-here.xls");
    fs::current_path(before);
    OfficeEngine reader;
    EXPECT_EQ(cellAt(reader.readWorkbook(folder.path / odd).at(0), 4, 1).shown, "森商事株式会社");
    EXPECT_EQ(cellAt(reader.readWorkbook(cwd / "from-here.xls").at(0), 4, 1).shown, "森商事株式会社");
}

TEST(OfficeExport, UnwritableTargetsGiveTheirMessageAndLeaveNoFile) {
    const Reports reports;
    TempFolder folder;
    // Sets up two of the obstacles: a folder that has the target's own name, and a workbook with
    // another program's lock file, named ".~lock." plus the file name plus "#", beside it.
    fs::create_directory(folder.path / "folder.xls");
    { std::ofstream(folder.path / "locked.xls") << "kept"; }
    { std::ofstream(folder.path / ".~lock.locked.xls#") << "someone"; }
    struct Case {
        fs::path target;
        std::string message;
    };
    // No ordinary file can be created directly in /proc, not even by root, so this case is refused
    // whoever runs the tests.
    const std::string proc = "/proc/morivane.xls";
    const Case cases[] = {
        {folder.path / "folder.xls", "「" + (folder.path / "folder.xls").string() + "」は同じ名前のフォルダがあるため保存できません。"},
        {folder.path / "locked.xls", "「" + (folder.path / "locked.xls").string() + "」は他のプログラムで開かれているため保存できません。"},
        {folder.path / "no" / "such.xls",
         "「" + (folder.path / "no" / "such.xls").string() + "」に保存できませんでした。保存先のフォルダと書き込みの許可を確かめてください。"},
        {proc, "「" + proc + "」に保存できませんでした。保存先のフォルダと書き込みの許可を確かめてください。"},
    };
    // Taken after the set-up, so the obstacles themselves are part of the list that must come out
    // unchanged.
    const auto before = folder.names();
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), c.target); }),
                  c.message);
        EXPECT_EQ(officesOfThisProcess(), 0);
    }
    EXPECT_EQ(folder.names(), before);
    // A refused save must leave the earlier content as it was, not emptied or partly overwritten.
    EXPECT_EQ(readBytes(folder.path / "locked.xls"), "kept");
    EXPECT_TRUE(fs::is_empty(folder.path / "folder.xls"));
}

TEST(OfficeExport, ReadOnlyFolderRefusesTheSave) {
    // Run by an ordinary user in a child of its own: root would write anyway.
    const int result = runAsUser([] {
        // The outcome goes back as an exit number, because a failed expectation recorded in a
        // child process would not reach the parent's test result. The folder is made in here so
        // that it belongs to the user whose save is to be refused.
        const Reports reports;
        TempFolder folder;
        // Read and search without write: the folder can be looked into, but no file can be created
        // in it.
        fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
        const auto target = folder.path / "pl.xls";
        const std::string message =
            messageOf([&] { saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), target); });
        const std::string expected =
            "「" + target.string() + "」に保存できませんでした。保存先のフォルダと書き込みの許可を確かめてください。";
        fs::permissions(folder.path, fs::perms::owner_all);
        if (message != expected) {
            std::fprintf(stderr, "message: %s\n", message.c_str());
            return 1;
        }
        if (!folder.names().empty()) return 2;
        return officesOfThisProcess() == 0 ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1 another message, 2 a file left, 3 an engine left, -1 no child";
}

TEST(OfficeEngineStart, NoEngineGivesItsMessageAndLeavesNothingRunning) {
    TempFolder folder;
    // An engine that never answers: the start gives up after its timeout.
    const auto silent = folder.path / "silent-office";
    { std::ofstream(silent) << "#!/bin/sh\nexec sleep 300\n"; }
    fs::permissions(silent, fs::perms::owner_all);
    // Three ways to fail: a program that does not exist, one that exits at once, and one that
    // keeps running without opening its pipe.
    const struct {
        fs::path program;
        std::chrono::milliseconds timeout;
    } cases[] = {
        {folder.path / "missing" / "soffice.bin", std::chrono::milliseconds(2000)},
        {"/bin/false", std::chrono::milliseconds(5000)},
        {silent, std::chrono::milliseconds(1500)},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(messageOf([&] { OfficeEngine engine({c.program, c.timeout}); }), kCannotStart) << c.program;
        // Five seconds are allowed on top of the limit for cleaning up. For the silent program
        // that makes 6.5 seconds, far less than the 300 it would sleep.
        EXPECT_LT(std::chrono::steady_clock::now() - started, c.timeout + std::chrono::seconds(5)) << c.program;
        EXPECT_EQ(officesOfThisProcess(), 0) << c.program;
    }
    std::error_code ec;
    // With a start position of 0, rfind can match only at the beginning of the name, so npos means
    // that the name does not start with our profile prefix.
    for (const auto& e : fs::directory_iterator("/tmp", ec))
        EXPECT_EQ(e.path().filename().string().rfind("morivane-office-" + std::to_string(::getpid()) + "-", 0),
                  std::string::npos);
}

TEST(OfficeEngineStart, ProfileRemovedAndProcessGoneAfterUse) {
    // Profiles of a process that no longer runs go at the next start; others stay.
    const pid_t gone = ::fork();
    // Uses _exit so that the child runs none of the test program's exit handlers. Once it has been
    // waited for, its pid stands for a process that is gone.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Three profile folders: one with the pid of the ended child, one with our own running pid,
    // and one whose "x" before the digits keeps it from being a pid at all. Only the first may be
    // removed.
    const auto tmp = fs::temp_directory_path();
    const auto abandoned = tmp / ("morivane-office-" + std::to_string(gone) + "-test");
    const auto ours = tmp / ("morivane-office-" + std::to_string(::getpid()) + "-test");
    const auto foreign = tmp / ("morivane-office-x" + std::to_string(gone) + "-test");
    // The inner folder makes each profile non-empty, so a removal that is not recursive would
    // fail.
    for (const auto& d : {abandoned, ours, foreign}) fs::create_directories(d / "user");
    fs::path profile;
    pid_t pid = 0;
    {
        OfficeEngine engine;
        // Checked while the engine is alive: abandoned profiles are cleared as it starts, not when
        // it closes.
        EXPECT_FALSE(fs::exists(abandoned));
        EXPECT_TRUE(fs::exists(ours));
        EXPECT_TRUE(fs::exists(foreign));
        fs::remove_all(ours);
        fs::remove_all(foreign);
        profile = engine.profileFolder();
        pid = engine.processId();
        EXPECT_TRUE(fs::is_directory(profile));
        EXPECT_EQ(officesOfThisProcess(), 1);
    }
    EXPECT_FALSE(fs::exists(profile));
    // Signal 0 sends nothing and only asks whether the pid exists. A child that has ended but was
    // not waited for still exists in this sense, so the engine must be reaped as well as stopped.
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_EQ(officesOfThisProcess(), 0);
    // Nor the socket of its pipe, which the engine does not remove when it is killed.
    const std::string pipes = "OSL_PIPE_" + std::to_string(::getuid()) + "_morivane_" + std::to_string(::getpid()) + "_";
    // Here 0 would mean that the name begins with the prefix of our pipes.
    for (const auto& e : fs::directory_iterator("/tmp"))
        EXPECT_NE(e.path().filename().string().rfind(pipes, 0), 0u) << e.path();
}

TEST(OfficeEngineStart, EngineLeavesNoTemporaryFilesEvenWhenKilled) {
    const Reports reports;
    TempFolder folder;
    // Becomes TMPDIR below, so whatever the engine puts in its temporary directory shows up in a
    // folder that starts empty. TempFolder itself always works under /tmp and is not affected by
    // the variable.
    TempFolder temporary;
    const char* before = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temporary.path.c_str(), 1);
    saveReport(ReportKind::IncomeStatement, reports.source(ReportKind::IncomeStatement), folder.path / "pl.xls");
    EXPECT_EQ(temporary.names(), std::vector<std::string>{});
    {
        OfficeEngine engine;
        // The book is destroyed before the engine, as it was declared later, and by then the
        // process has been killed. Both destructors have to cope with that, and the folder is
        // checked after they have run.
        auto book = engine.openTemplate(sourceTemplate("plfile.xls"));
        ::kill(engine.processId(), SIGKILL);
    }
    EXPECT_EQ(temporary.names(), std::vector<std::string>{});
    // A variable that was not set before is removed again, not left as an empty string, which is a
    // different state for later tests.
    if (before) ::setenv("TMPDIR", kept.c_str(), 1); else ::unsetenv("TMPDIR");
}

TEST(OfficeEngineTemplates, MissingOrNotAWorkbook) {
    TempFolder folder;
    { std::ofstream(folder.path / "text.xls") << "項目,科目\n1,2\n"; }
    {
        std::ofstream bin(folder.path / "binary.xls", std::ios::binary);
        // 7919 leaves 239 when divided by 256, an odd number, so the bytes run 0, 239, 222 and so
        // on through all 256 values before repeating, sixteen times over. The content is binary
        // but the same on every run.
        for (int i = 0; i < 4096; ++i) bin.put(static_cast<char>((i * 7919) & 0xff));
    }
    OfficeEngine engine;
    EXPECT_EQ(messageOf([&] { engine.openTemplate(folder.path / "plfile.xls"); }), "テンプレート「plfile.xls」が見つかりません。");
    // A folder is treated like a missing file, and the message gives its last name instead of the
    // whole path.
    EXPECT_EQ(messageOf([&] { engine.openTemplate(folder.path); }),
              "テンプレート「" + folder.path.filename().string() + "」が見つかりません。");
    // LibreOffice can also open plain text as a sheet, so a load that succeeds is not enough: the
    // comma-separated file must be refused despite its .xls name.
    for (const char* name : {"text.xls", "binary.xls"})
        EXPECT_EQ(messageOf([&] { engine.openTemplate(folder.path / name); }),
                  std::string("テンプレート「") + name + "」は表計算のブックではありません。");
    // The engine still works after refusing them.
    const auto book = engine.openTemplate(sourceTemplate("tmkaprintfile.xls"));
    EXPECT_EQ(book->sheetCount(), 2);
}

TEST(OfficeEngineCrash, KilledEngineIsReportedAndTheNextOutputWorks) {
    const Reports reports;
    TempFolder folder;
    {
        OfficeEngine engine;
        auto book = engine.openTemplate(sourceTemplate("tmkaprintfile.xls"));
        // The sheet is fetched while the engine still runs, so that the failure comes from the
        // layout's writes and not from the lookup.
        Sheet& sheet = book->sheet(2);
        ::kill(engine.processId(), SIGKILL);
        EXPECT_EQ(messageOf([&] { writeLedgerLayout(sheet, reports.ledger, reports.info); }), kEngineLost);
        // A later call on the same book must give the same message, not crash or wait for an
        // answer.
        EXPECT_EQ(messageOf([&] { book->saveAs(folder.path / "lost.xls"); }), kEngineLost);
    }
    EXPECT_EQ(officesOfThisProcess(), 0);
    EXPECT_TRUE(folder.names().empty());
    // A new save starts an engine of its own, so the loss of the earlier one must not affect it.
    saveReport(ReportKind::Ledger, reports.source(ReportKind::Ledger), folder.path / "next.xls");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"next.xls"});
}

TEST(OfficeEngineSheets, CopiesNamesLinksAndClearedRows) {
    TempFolder folder;
    const auto target = folder.path / "book.xls";
    {
        OfficeEngine engine;
        auto book = engine.openTemplate(sourceTemplate("tmkaprintfile.xls"));
        Sheet& form = book->sheet(2);
        // One write goes at the row where clearing begins and the next one above it:
        // clearRowsFrom(6) must empty row 6 and leave row 3 alone.
        form.write(6, 1, {{Cell::ofText("消える"), Cell::ofGroupedNumber(5)}});
        form.write(3, 9, {{Cell::ofText("残る")}});
        form.clearRowsFrom(6);
        Sheet& copy = book->copySheetAfter(2, "普通預金");
        EXPECT_EQ(book->sheetCount(), 3);
        // The copy goes straight after sheet 2 and becomes number 3. Looking it up by number must
        // give the very object that copySheetAfter returned, so both references act on one sheet.
        EXPECT_EQ(&book->sheet(3), &copy);
        form.rename("現金");
        // Characters a sheet name may not contain, an empty name, a leading apostrophe, and 現金,
        // which the form took just above. Each must be refused, and the copy must still have its
        // old name afterwards.
        for (const char* bad : {"a/b", "x:y", "[z]", "", "'q", "現金"})
            EXPECT_EQ(messageOf([&] { copy.rename(bad); }), std::string("シート名「") + bad + "」を付けられませんでした。") << bad;
        EXPECT_EQ(copy.name(), "普通預金");
        // Written after the copy was made and read back from the third sheet, at the same
        // position.
        copy.write(6, 4, {{Cell::ofText("コピー")}});
        book->sheet(1).addSheetLink(4, 1, "現金", "現金");
        book->sheet(1).addSheetLink(5, 1, "普通預金", "普通預金");
        book->saveAs(target);
        const auto read = engine.readWorkbook(target);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[1].name, "現金");
        EXPECT_EQ(read[2].name, "普通預金");
        EXPECT_EQ(cellAt(read[1], 6, 1).shown, "");
        EXPECT_EQ(cellAt(read[1], 6, 2).shown, "");
        EXPECT_EQ(cellAt(read[1], 3, 9).shown, "残る");
        EXPECT_EQ(cellAt(read[2], 6, 4).shown, "コピー");
        EXPECT_EQ(cellAt(read[2], 3, 1).shown, "月");  // a copy of the form
        EXPECT_EQ(cellAt(read[0], 4, 1).shown, "現金");
        // Looks for the sheet name within the link, leaving the rest of the link's form open.
        EXPECT_NE(cellAt(read[0], 4, 1).link.find("現金"), std::string::npos);
        EXPECT_NE(cellAt(read[0], 5, 1).link.find("普通預金"), std::string::npos);
    }
    EXPECT_EQ(officesOfThisProcess(), 0);
}

TEST(OfficePrint, NoPrinterGivesItsMessage) {
    TempFolder folder;
    // A CUPS server that does not exist: the engine sees no printer at all.
    ::setenv("CUPS_SERVER", (folder.path / "no-cups.sock").c_str(), 1);
    const Reports reports;
    // The environment is handed to a process when it starts, so CUPS_SERVER has to be set before
    // this call.
    EXPECT_EQ(messageOf([&] { printReport(ReportKind::Ledger, reports.source(ReportKind::Ledger)); }),
              "印刷できませんでした。使えるプリンタがありません。");
    EXPECT_EQ(officesOfThisProcess(), 0);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace morivane

namespace morivane {
namespace {

TEST(OfficeEngineHang, StoppedEngineIsEndedAfterTheCallTimeout) {
    using namespace morivane::test;
    TempFolder folder;
    OfficeEngineOptions options;
    // Shorter than usual waits keep the test quick; the stopped engine must be given up after
    // about this long.
    options.callTimeout = std::chrono::milliseconds(3000);
    {
        OfficeEngine engine(options);
        auto book = engine.openTemplate(sourceTemplate("plfile.xls"));
        ::kill(engine.processId(), SIGSTOP);
        // A stopped process keeps its connection open and does not answer, so unlike a killed one
        // it can be noticed only by a time limit. The 20 seconds below leave room for ending it
        // after the 3 seconds have passed.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(messageOf([&] { book->saveAs(folder.path / "hung.xls"); }),
                  "表計算エンジンが応答しなくなったため、出力を中止しました。");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    }
    EXPECT_EQ(officesOfThisProcess(), 0);
    EXPECT_TRUE(folder.names().empty());
}

// An engine ended in the middle of a save, once its files appear beside the
// target: killed, or stopped until the call's limit ends it.
TEST(OfficeEngineHang, EngineEndedDuringASaveLeavesNothingBesideTheTarget) {
    using namespace morivane::test;
    const struct {
        int signal;
        std::string message;
    } cases[] = {
        {SIGKILL, kEngineLost},
        {SIGSTOP, "表計算エンジンが応答しなくなったため、出力を中止しました。"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        OfficeEngineOptions options;
        options.callTimeout = std::chrono::milliseconds(2000);
        options.timePerThousandCells = std::chrono::milliseconds(10);
        // Written by the watcher thread and read after its join, so it needs no lock.
        std::string seen;
        {
            OfficeEngine engine(options);
            auto book = engine.openTemplate(sourceTemplate("tmkaprintfile.xls"));
            // 30,000 rows of five cells make 150,000 cells, so that the save lasts long enough for
            // a watcher polling every millisecond to catch the lock file.
            const CellBlock rows(30000, std::vector<Cell>{Cell::ofText("行"), Cell::ofGroupedNumber(1234), Cell::ofText("摘要"),
                                                          Cell::ofGroupedNumber(5678), Cell::ofGroupedNumber(9)});
            book->sheet(2).write(6, 1, rows);
            std::atomic<bool> done{false};
            // saveAs blocks the test's own thread, so a second one has to send the signal. It
            // refers to engine, folder and done, and must be joined before they are destroyed.
            std::thread watcher([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!done && std::chrono::steady_clock::now() < until) {
                    for (const auto& name : folder.names())
                        if (name.rfind(".~lock.", 0) == 0) {
                            seen = name;
                            ::kill(engine.processId(), c.signal);
                            return;
                        }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            EXPECT_EQ(messageOf([&] { book->saveAs(folder.path / "大きい.xls"); }), c.message) << c.signal;
            // Lets the watcher finish if no lock file ever appeared; otherwise the join would wait
            // out its 60 seconds.
            done = true;
            watcher.join();
        }
        // Shows that the signal was sent during the save; without this, an engine that failed
        // earlier could pass the checks on files.
        EXPECT_NE(seen, "") << "the engine's lock file while it saves, " << c.signal;
        // Looked at after the engine's destructor has run, so the lock and temporary files of the
        // broken save must be gone by then.
        EXPECT_EQ(folder.names(), std::vector<std::string>{}) << c.signal;
        EXPECT_EQ(officesOfThisProcess(), 0);
    }
}

}  // namespace
}  // namespace morivane
