// Any bytes given to the book reader: it must never crash, overrun or allocate
// beyond what the bytes hold, and a book it accepts must survive a save and a
// second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "model/book_file.h"

namespace {

bool sameRows(const morivane::Book& a, const morivane::Book& b) {
    return a.info == b.info && a.accounts.rows() == b.accounts.rows() && a.journal.rows() == b.journal.rows();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = morivane::readBookBytes(bytes);
    const auto* book = std::get_if<morivane::Book>(&read);
    if (!book) return 0;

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
