// Any bytes as a book file, through every command that reads one: none may
// crash, overrun or hang; each ends with a status of its own (0, 1 or 2), and
// nothing it prints holds a control byte but its own line breaks and tabs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"

namespace {

namespace fs = std::filesystem;
using namespace morivane;

const fs::path& folder() {
    static const fs::path f = [] {
        std::string name = (fs::temp_directory_path() / "morivane-commands-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        return fs::path(name);
    }();
    return f;
}

void store(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes a terminal would act on: anything below a blank but the line breaks
// and tabs the commands write themselves, DEL, and C1 in UTF-8.
bool holdsControl(std::string_view s, bool tabs) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == '\n' || (tabs && (b == '\t' || b == '\r'))) continue;
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

int run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "morivane-report");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::runReportTool(args, {in, out, err});
    if (status < 0 || status > 2) std::abort();
    if (holdsControl(out.str(), true) || holdsControl(err.str(), false)) {
        std::fprintf(stderr, "control byte from %s\n", args[1].c_str());
        std::abort();
    }
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string book = (folder() / "book.tmka").string();
    const std::string next = (folder() / "next.tmka").string();
    store(book, bytes);
    fs::remove(next);

    auto read = readBookFile(book);
    const Book* b = std::get_if<Book>(&read);
    const std::string account = b && !b->accounts.empty() ? b->accounts.at(0).name : "現金";
    const std::string statement = (folder() / "s.csv").string(), rules = (folder() / "r.tsv").string();
    if (!fs::exists(statement)) {
        store(statement, "日付,摘要,お引出し,お預入れ\n2024/4/1,ﾃﾞﾝｷ,100,\n");
        store(rules, "ﾃﾞﾝｷ\t" + std::string("現金") + "\n");
    }
    const std::vector<std::vector<std::string>> commands = {
        {"dump", book},
        {"check", book},
        {"check", book, "--csv"},
        {"journal", book},
        {"journal", book, "--csv", "--from", "2004/01/01", "--to", "2004/12/31"},
        {"pl", book},
        {"bs", book, "--csv"},
        {"tb", book},
        {"trend", book, "--csv"},
        {"ledger", book, account},
        {"ledger", book, account, "--csv", "--to", "2004/03/31"},
        {"balance", book, account, "2004/12/31"},
        {"carry", book, next},
        {"ledgers", book, "--save", (folder() / "out.xls").string()},
        {"import-csv", book, statement, "--account", account, "--rules", rules, "--dry-run"},
    };
    for (const auto& c : commands) {
        const int status = run(c);
        // A book that cannot be read is refused by every command alike.
        if (!b && status != 1) std::abort();
    }
    // The same bytes as the text an import reads.
    run({"import", next}, std::string(bytes));
    fs::remove(next);
    return 0;
}
