#include "model/book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "model/cp932.h"
#include "model/file_descriptor.h"
#include "model/long_description.h"
#include "model/visible_text.h"
#include "model/year_record.h"

namespace morivane {
namespace {

constexpr const char* kNotFoundMessage = "ファイルが存在しません。ファイル名を確認してください。";
constexpr const char* kUnreadableMessage = "ファイルを開けませんでした。";
constexpr const char* kTooManyAccountsMessage = "勘定科目数が多いので削除してから保存してください。";

// A field of a record: its offset and width in bytes. The three kinds of
// record share the eight places of a record; each names what it keeps there.
struct Field {
    std::size_t offset;
    std::size_t width;
};

// Header record.
constexpr Field kClosingPeriod{11, 30};
constexpr Field kAccountCount{91, 20};
constexpr Field kFiscalYear{111, 30};
constexpr Field kEntryCount{141, 11};
constexpr Field kCompanyName{152, 100};

// Account records.
constexpr Field kCategory{11, 30};
constexpr Field kOpeningBalance{41, 20};
constexpr Field kSection{61, 30};
constexpr Field kSubsection{111, 30};
constexpr Field kCode{141, 11};
constexpr Field kAccountName{152, 100};
// By column: code, name, category, section, subsection, openingBalance.
constexpr Field kAccountFields[Account::kColumns] = {kCode,    kAccountName, kCategory,
                                                     kSection, kSubsection,  kOpeningBalance};

// Journal records.
constexpr Field kDate{0, 11};
constexpr Field kDebitAccount{11, 30};
constexpr Field kDebitAmount{41, 20};
constexpr Field kCreditAccount{61, 30};
constexpr Field kCreditAmount{91, 20};
constexpr Field kDescription{111, 30};
constexpr Field kSortKey{141, 11};
// By column: date, debitAccount, debitAmount, creditAccount, creditAmount,
// description, sortKey.
constexpr Field kEntryFields[JournalEntry::kColumns] = {kDate,         kDebitAccount, kDebitAmount, kCreditAccount,
                                                        kCreditAmount, kDescription,  kSortKey};
static_assert(kDescription.offset == kDescriptionOffset && kDescription.width == kDescriptionWidth);
// Left unused by the format: the rest of a long description goes here.
constexpr Field kEntryUnused{152, 100};
static_assert(kEntryUnused.offset == kContinuationOffset && kEntryUnused.width >= kContinuationWidth);

constexpr std::uint64_t kFirstAccountRecord = 11;  // record numbers count from 1
constexpr std::uint64_t kFirstEntryRecord = 1001;

BookFileError error(BookFileError::Kind kind, const char* message, std::string detail = {}) {
    return BookFileError{kind, message, std::move(detail)};
}

// ---- Reading ----

std::string_view rawField(std::string_view record, Field f) {
    std::string_view s = record.substr(f.offset, f.width);
    // Only blanks are padding. 0x20 is never the second byte of a pair, so
    // trimming bytes cannot split a character.
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string textField(std::string_view record, Field f) { return cp932ToUtf8(rawField(record, f)); }

// Counts are decimal digits; blanks around them are allowed, nothing else.
// Values too large for any file saturate and then fail the size check.
std::optional<std::uint64_t> countField(std::string_view record, Field f) {
    std::string_view s = rawField(record, f);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 50;
    std::uint64_t value = 0;
    for (const char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        if (value > kSaturated) value = kSaturated;
    }
    return value;
}

struct Counts {
    std::uint64_t accounts;
    std::uint64_t entries;
    std::uint64_t records;  // how many records the file must hold
};

std::variant<Counts, BookFileError> readCounts(std::string_view header) {
    const auto accounts = countField(header, kAccountCount);
    if (!accounts)
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                     "勘定科目数「" + visibleText(textField(header, kAccountCount)) + "」が数字ではありません。");
    // Their records would run into the journal's.
    if (*accounts > kMaxSavedAccounts)
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                     "勘定科目数 " + std::to_string(*accounts) + " が、ファイルに入る " +
                         std::to_string(kMaxSavedAccounts) + " を超えています。");
    const auto entries = countField(header, kEntryCount);
    if (!entries)
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                     "仕訳数「" + visibleText(textField(header, kEntryCount)) + "」が数字ではありません。");
    std::uint64_t records = 1;
    if (*accounts > 0) records = std::max(records, kFirstAccountRecord - 1 + *accounts);
    if (*entries > 0) records = std::max(records, kFirstEntryRecord - 1 + *entries);
    return Counts{*accounts, *entries, records};
}

std::optional<BookFileError> checkLength(std::uint64_t length, const Counts& c) {
    if (length / kRecordLength >= c.records) return std::nullopt;
    return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                 "ファイルが短すぎます（勘定科目 " + std::to_string(c.accounts) + " 件、仕訳 " +
                     std::to_string(c.entries) + " 件には " + std::to_string(c.records * kRecordLength) +
                     " バイト必要ですが " + std::to_string(length) + " バイトしかありません）。");
}

std::string_view record(std::string_view bytes, std::uint64_t number) {
    return bytes.substr(static_cast<std::size_t>((number - 1) * kRecordLength), kRecordLength);
}

// The rows as read, before they take their places in the tables. Entries are
// made in the allocations they keep in the journal.
struct BookRows {
    BookInfo info;
    std::vector<Account> accounts;
    std::vector<std::shared_ptr<const JournalEntry>> entries;
};

void readEntry(std::string_view r, JournalEntry& e) {
    for (int col = 0; col < JournalEntry::kColumns; ++col) e.column(col) = textField(r, kEntryFields[col]);
    if (auto whole = continuedDescription(r)) e.description = cp932ToUtf8(*whole);
}

// Where the entry records come from: n records from entry `first` on, as one
// view; scratch is the caller's to read them into. False when they cannot be read.
using EntryRecords = std::function<bool(std::uint64_t first, std::uint64_t n, std::string& scratch,
                                        std::string_view& records)>;

// Entry records are independent of each other: a large journal is decoded in
// slices on several threads. Below this many entries a slice is not worth a thread.
// (A fuzz build lowers it, so that small inputs reach the threads too.)
#ifndef MORIVANE_ENTRIES_PER_THREAD
#define MORIVANE_ENTRIES_PER_THREAD 16384
#endif
constexpr std::uint64_t kEntriesPerThread = MORIVANE_ENTRIES_PER_THREAD;
constexpr unsigned kMaxThreads = 8;
// Records fetched at a time: small enough to stay in the cache while decoded.
constexpr std::uint64_t kRecordsPerFetch = 512;

// A slice's entries share one allocation, held by each of them, instead of
// one each: a journal of many entries costs far fewer allocations to load.
bool readEntrySlice(const EntryRecords& fetch, std::uint64_t from, std::uint64_t to,
                    std::vector<std::shared_ptr<const JournalEntry>>& out) {
    if (from >= to) return true;
    auto block = std::make_shared<std::vector<JournalEntry>>(static_cast<std::size_t>(to - from));
    std::string scratch;
    for (std::uint64_t j = from; j < to; j += kRecordsPerFetch) {
        const std::uint64_t n = std::min(kRecordsPerFetch, to - j);
        std::string_view records;
        if (!fetch(j, n, scratch, records)) return false;
        for (std::uint64_t k = 0; k < n; ++k) {
            JournalEntry& e = (*block)[static_cast<std::size_t>(j + k - from)];
            readEntry(records.substr(static_cast<std::size_t>(k * kRecordLength), kRecordLength), e);
            out[static_cast<std::size_t>(j + k)] = std::shared_ptr<const JournalEntry>(block, &e);
        }
    }
    return true;
}

bool readEntries(const EntryRecords& fetch, std::uint64_t count,
                 std::vector<std::shared_ptr<const JournalEntry>>& out) {
    out.resize(static_cast<std::size_t>(count));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(std::max<std::uint64_t>(
        1, std::min<std::uint64_t>({cores, kMaxThreads, count / kEntriesPerThread})));
    if (threads == 1) return readEntrySlice(fetch, 0, count, out);

    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failures(threads);
    std::vector<char> done(threads, 0);
    const std::uint64_t step = (count + threads - 1) / threads;
    const auto run = [&](unsigned t) {
        try {
            done[t] = readEntrySlice(fetch, std::min(count, t * step), std::min(count, (t + 1) * step), out);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(run, t);
    run(0);
    for (std::thread& h : helpers) h.join();
    for (const auto& f : failures)
        if (f) std::rethrow_exception(f);
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

// The records of the bytes given; the caller has checked that they hold every
// record the counts name.
EntryRecords recordsIn(std::string_view bytes) {
    return [bytes](std::uint64_t first, std::uint64_t n, std::string&, std::string_view& records) {
        records = bytes.substr(static_cast<std::size_t>((kFirstEntryRecord - 1 + first) * kRecordLength),
                               static_cast<std::size_t>(n * kRecordLength));
        return true;
    };
}

void readHeadRows(std::string_view bytes, const Counts& c, BookRows& rows) {
    const std::string_view header = record(bytes, 1);
    rows.info.closingPeriod = textField(header, kClosingPeriod);
    rows.info.fiscalYear = textField(header, kFiscalYear);
    rows.info.companyName = textField(header, kCompanyName);
    // The year's record lies in the gap before the accounts: a file without
    // accounts and entries may hold it or end before it.
    if (bytes.size() >= kYearRecord * kRecordLength) rows.info.year = readYearRecord(record(bytes, kYearRecord));

    rows.accounts.reserve(static_cast<std::size_t>(c.accounts));
    for (std::uint64_t i = 0; i < c.accounts; ++i) {
        const std::string_view r = record(bytes, kFirstAccountRecord + i);
        Account& a = rows.accounts.emplace_back();
        for (int col = 0; col < Account::kColumns; ++col) a.column(col) = textField(r, kAccountFields[col]);
    }
}

// The caller has checked that the bytes hold every record the counts name.
BookRows readRows(std::string_view bytes, const Counts& c) {
    BookRows rows;
    readHeadRows(bytes, c, rows);
    readEntries(recordsIn(bytes), c.entries, rows.entries);
    return rows;
}

Book bookFrom(BookRows rows) {
    Book book;
    book.info = std::move(rows.info);
    book.accounts.assign(std::move(rows.accounts));
    book.journal.adopt(std::move(rows.entries));
    return book;
}

// Why the file could not be read, in the user's words.
std::string readFailure(const std::string& path, int err) {
    switch (err) {
    case EACCES:
    case EPERM: return path + " を読む許可がありません。";
    case ELOOP: return path + " はたどれないシンボリックリンクです。";
    case ENAMETOOLONG: return path + " は名前が長すぎます。";
    case EIO: return path + " を読む途中で装置のエラーが起きました。";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎるため " + path + " を開けません。";
    case ENOMEM: return "メモリが足りないため " + path + " を読めません。";
    case 0: return path + " は読んでいる途中で短くなりました。";
    default: return path + " を読めませんでした（" + std::strerror(err) + "）。";
    }
}

BookFileError tooLargeForMemory(std::uint64_t entries) {
    return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                 "仕訳 " + std::to_string(entries) + " 件を読み込むにはメモリが足りません。");
}

// ---- Writing ----

void putBytes(std::string& out, std::uint64_t recordNumber, Field f, std::string_view cp932) {
    // Cut at the width without splitting a pair; the rest stays blank.
    const std::size_t n = cp932CutWithin(cp932, f.width);
    const std::size_t at = static_cast<std::size_t>((recordNumber - 1) * kRecordLength) + f.offset;
    out.replace(at, n, cp932.substr(0, n));
}

BookFileError unencodable(const std::string& text, const std::string& where) {
    return BookFileError{BookFileError::Kind::Unencodable,
                         where + "「" + text + "」に、保存できない文字「" + firstUnencodableCharacter(text) +
                             "」が含まれています。この文字を削除するか別の文字に替えてから保存してください。",
                         {}};
}

// Encodes the text into its field, or names the text and its place when it cannot be held.
template <class Where>
std::optional<BookFileError> putText(std::string& out, std::uint64_t recordNumber, Field f,
                                     const std::string& text, Where&& where) {
    const auto bytes = utf8ToCp932(text);
    if (!bytes) return unencodable(text, where());
    putBytes(out, recordNumber, f, *bytes);
    return std::nullopt;
}

std::string entryPlace(std::size_t position, const JournalEntry& e, int col) {
    std::string s = "仕訳帳 " + std::to_string(position) + " 行目";
    if (col != 0 && utf8ToCp932(e.date)) s += "（" + e.date + "）";
    return s + "の" + JournalEntry::kHeadings[col];
}

std::string accountPlace(std::size_t position, const Account& a, int col) {
    std::string s = "勘定科目 " + std::to_string(position) + " 行目";
    if (col != 0 && utf8ToCp932(a.code)) s += "（コード " + a.code + "）";
    return s + "の" + Account::kHeadings[col];
}

std::variant<Book, BookFileError> readWholeBytes(std::string_view bytes, Counts& c) {
    if (bytes.size() < kRecordLength)
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                     "ファイルが短すぎます（" + std::to_string(bytes.size()) + " バイト）。");
    auto counts = readCounts(record(bytes, 1));
    if (auto* e = std::get_if<BookFileError>(&counts)) return std::move(*e);
    c = std::get<Counts>(counts);
    if (auto e = checkLength(bytes.size(), c)) return std::move(*e);
    return bookFrom(readRows(bytes, c));
}

std::variant<Book, BookFileError> readWholeFile(const std::string& path, Counts& c) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.open()) {
        if (errno == ENOENT || errno == ENOTDIR) return error(BookFileError::Kind::NotFound, kNotFoundMessage);
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage, readFailure(path, errno));
    }
    struct stat st {};
    if (fstat(fd.get(), &st) != 0)
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage, readFailure(path, errno));
    if (!S_ISREG(st.st_mode))
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage, path + " は通常のファイルではありません。");
    const auto length = static_cast<std::uint64_t>(st.st_size);

    // The counts say how much to read; check them against the file's length
    // before anything that size is allocated.
    std::string header(kRecordLength, ' ');
    if (length < kRecordLength || !readAt(fd.get(), header.data(), kRecordLength, 0))
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage,
                     "ファイルが短すぎます（" + std::to_string(length) + " バイト）。");
    auto counts = readCounts(header);
    if (auto* e = std::get_if<BookFileError>(&counts)) return std::move(*e);
    c = std::get<Counts>(counts);
    if (auto e = checkLength(length, c)) return std::move(*e);

    // The header, the accounts and the gap before the journal in one read;
    // the entries a piece at a time by the threads that decode them, so the
    // whole file never lies in memory beside its rows.
    std::uint64_t head = std::min(c.records, kFirstEntryRecord - 1);
    if (head < kYearRecord && length / kRecordLength >= kYearRecord) head = kYearRecord;
    std::string headBytes(static_cast<std::size_t>(head * kRecordLength), '\0');
    if (!readAt(fd.get(), headBytes.data(), headBytes.size(), 0))
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage, readFailure(path, errno));
    BookRows rows;
    readHeadRows(headBytes, Counts{c.accounts, 0, head}, rows);
    const int file = fd.get();
    std::atomic<int> readError{0};  // errno belongs to the thread that failed; 0 for a file cut short
    const EntryRecords fromFile = [file, &readError](std::uint64_t first, std::uint64_t n, std::string& scratch,
                                                     std::string_view& records) {
        scratch.resize(static_cast<std::size_t>(n * kRecordLength));
        const auto offset = static_cast<off_t>((kFirstEntryRecord - 1 + first) * kRecordLength);
        if (!readAt(file, scratch.data(), scratch.size(), offset)) {
            readError = errno;
            return false;
        }
        records = scratch;
        return true;
    };
    if (!readEntries(fromFile, c.entries, rows.entries))
        return error(BookFileError::Kind::Unreadable, kUnreadableMessage, readFailure(path, readError));
    fd.close();
    Book book = bookFrom(std::move(rows));
    book.path = path;
    return book;
}

// A file may be as long as its counts say and still hold more rows than
// memory can: a refusal, not an end of the program.
template <class Read>
std::variant<Book, BookFileError> withinMemory(Read&& read) {
    Counts c{0, 0, 0};
    try {
        return read(c);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return tooLargeForMemory(c.entries);
}

}  // namespace

std::variant<Book, BookFileError> readBookBytes(std::string_view bytes) {
    return withinMemory([&](Counts& c) { return readWholeBytes(bytes, c); });
}

std::variant<Book, BookFileError> readBookFile(const std::string& path) {
    return withinMemory([&](Counts& c) { return readWholeFile(path, c); });
}

std::optional<TruncatedBook> readTruncatedBookFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.open() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto length = static_cast<std::uint64_t>(st.st_size);
    std::string header(kRecordLength, ' ');
    if (length < kRecordLength || !readAt(fd.get(), header.data(), kRecordLength, 0)) return std::nullopt;
    auto counts = readCounts(header);
    const auto* c = std::get_if<Counts>(&counts);
    // More accounts than their records hold is no book of ours, cut or not.
    if (!c || c->accounts > kMaxSavedAccounts || length / kRecordLength >= c->records) return std::nullopt;

    // Only whole records count; the file is shorter than the counts, so this
    // reads no more than it holds.
    const std::uint64_t whole = length / kRecordLength;
    const auto held = [whole](std::uint64_t first, std::uint64_t counted) {
        return whole < first ? 0 : std::min(counted, whole - first + 1);
    };
    const Counts present{held(kFirstAccountRecord, c->accounts), held(kFirstEntryRecord, c->entries), whole};
    std::string bytes(static_cast<std::size_t>(whole * kRecordLength), '\0');
    if (!readAt(fd.get(), bytes.data(), bytes.size(), 0)) return std::nullopt;
    return TruncatedBook{bookFrom(readRows(bytes, present)), c->accounts, c->entries};
}

std::variant<std::string, BookFileError> bookFileBytes(const Book& book) {
    const std::size_t accounts = book.accounts.size();
    const std::size_t entries = book.journal.size();
    if (accounts > kMaxSavedAccounts) return error(BookFileError::Kind::TooManyAccounts, kTooManyAccountsMessage);

    const bool withYear = book.info.year && book.info.year->sound();
    std::uint64_t records = withYear ? kYearRecord : 1;
    if (accounts > 0) records = kFirstAccountRecord - 1 + accounts;
    if (entries > 0) records = kFirstEntryRecord - 1 + entries;
    // Records 2 and 4 to 10, the gap before the journal and every unused field stay blank.
    std::string out(static_cast<std::size_t>(records * kRecordLength), ' ');

    const auto infoPlace = [](const char* field) { return [field] { return std::string("基本情報の") + field; }; };
    if (auto e = putText(out, 1, kClosingPeriod, book.info.closingPeriod, infoPlace("決算期"))) return std::move(*e);
    if (auto e = putText(out, 1, kFiscalYear, book.info.fiscalYear, infoPlace("年度"))) return std::move(*e);
    if (auto e = putText(out, 1, kCompanyName, book.info.companyName, infoPlace("会社名"))) return std::move(*e);
    putBytes(out, 1, kAccountCount, std::to_string(accounts));
    putBytes(out, 1, kEntryCount, std::to_string(entries));
    if (withYear) putYearRecord(out.data() + (kYearRecord - 1) * kRecordLength, *book.info.year);

    std::uint64_t number = kFirstAccountRecord;
    std::size_t position = 1;
    for (const Account& a : book.accounts) {
        for (int col = 0; col < Account::kColumns; ++col)
            if (auto e = putText(out, number, kAccountFields[col], a.column(col),
                                 [&] { return accountPlace(position, a, col); }))
                return std::move(*e);
        ++number;
        ++position;
    }
    number = kFirstEntryRecord;
    position = 1;
    for (const JournalEntry& en : book.journal) {
        for (int col = 0; col < JournalEntry::kColumns; ++col)
            if (auto e = putText(out, number, kEntryFields[col], en.column(col),
                                 [&] { return entryPlace(position, en, col); }))
                return std::move(*e);
        // Never more bytes than characters in UTF-8, so most descriptions need no second look.
        if (en.description.size() > kDescriptionWidth)
            putContinuation(out.data() + (number - 1) * kRecordLength, *utf8ToCp932(en.description));
        ++number;
        ++position;
    }
    return out;
}

}  // namespace morivane
