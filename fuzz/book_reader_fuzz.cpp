// Any bytes given to the book reader: it must never crash, overrun or allocate
// beyond what the bytes hold, and a book it accepts must survive a save and a
// second read unchanged. The same bytes, taken as a description, must come
// back whole from a save when they fit the description's two places, and
// taken as the business year's record, a year they give must be sound and
// survive being written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "model/book_file.h"
#include "model/cp932.h"
#include "model/long_description.h"
#include "model/year_record.h"

namespace {

bool sameRows(const morivane::Book& a, const morivane::Book& b) {
    return a.info == b.info && a.accounts.rows() == b.accounts.rows() && a.journal.rows() == b.journal.rows();
}

// A description of the input's first bytes, saved and read back: whole up to
// the bytes its two places hold, cut at a character boundary beyond them.
void descriptionRoundTrip(std::string_view bytes) {
    const std::string text = morivane::cp932ToUtf8(bytes.substr(0, 80));
    const auto encoded = morivane::utf8ToCp932(text);
    if (!encoded) return;  // invalid bytes became U+FFFD, which the writer refuses
    morivane::Book book;
    morivane::JournalEntry e;
    e.date = "2004/01/10";
    e.description = text;
    e.sortKey = "20040110";
    book.journal.insert(e);
    const auto saved = morivane::bookFileBytes(book);
    const auto reread = morivane::readBookBytes(std::get<std::string>(saved));
    const std::string back = morivane::utf8ToCp932(std::get<morivane::Book>(reread).journal.at(0).description).value();
    const std::size_t head = morivane::cp932CutWithin(*encoded, morivane::kDescriptionWidth);
    std::string expected = encoded->substr(0, head);
    if (encoded->size() > morivane::kDescriptionWidth) {
        const std::string rest = encoded->substr(head);
        expected += rest.substr(0, morivane::cp932CutWithin(rest, morivane::kMaxContinuedBytes));
    } else {
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();  // blanks pad the field
    }
    if (back != expected) std::abort();
}

// The input's record 3 on its own and in a book of no accounts and entries:
// the same year either way, sound, and the same again when written anew.
void yearRecordRoundTrip(std::string_view bytes) {
    constexpr std::size_t at = (morivane::kYearRecord - 1) * morivane::kRecordLength;
    if (bytes.size() < at + morivane::kRecordLength) return;
    const std::string_view record = bytes.substr(at, morivane::kRecordLength);
    const auto year = morivane::readYearRecord(record);
    std::string file(3 * morivane::kRecordLength, ' ');
    file.replace(91, 1, "0");
    file.replace(141, 1, "0");
    file.replace(2 * morivane::kRecordLength, morivane::kRecordLength, record);
    const auto read = morivane::readBookBytes(file);
    if (std::get<morivane::Book>(read).info.year != year) std::abort();
    if (!year) return;
    if (!year->sound()) std::abort();
    char again[morivane::kRecordLength];
    morivane::putYearRecord(again, *year);
    if (morivane::readYearRecord(std::string_view(again, sizeof again)) != year) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    descriptionRoundTrip(bytes);
    yearRecordRoundTrip(bytes);
    auto read = morivane::readBookBytes(bytes);
    const auto* book = std::get_if<morivane::Book>(&read);
    if (!book) return 0;
    // More than the records between the header and the journal hold is never a book.
    if (book->accounts.size() > morivane::kMaxSavedAccounts) std::abort();

    // Texts with U+FFFD (from invalid bytes) or more than 990 accounts are
    // refused by the writer; everything else must come back as it was.
    const auto saved = morivane::bookFileBytes(*book);
    const auto* again = std::get_if<std::string>(&saved);
    if (!again) return 0;
    const auto reread = morivane::readBookBytes(*again);
    const auto* second = std::get_if<morivane::Book>(&reread);
    if (!second || !sameRows(*book, *second)) std::abort();
    return 0;
}
