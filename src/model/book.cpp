/*
 * Finds accounts by name and builds the text keys that sort journal entries by date, then by debit
 * account code.
 */
#include "model/book.h"

namespace morivane {

const Account* AccountList::findByName(std::string_view name) const {
    for (const Account& a : *this)
        if (a.name == name) return &a;
    return nullptr;
}

std::string firstCharacters(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) {
        // Steps over a lead byte, then its continuation bytes (10xxxxxx), so the cut never splits
        // a character.
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return std::string(text.substr(0, pos));
}

std::string buildSortKey(std::string_view compactDate, std::string_view debitAccountName,
                         const AccountList& accounts) {
    std::string key(compactDate);
    if (const Account* a = accounts.findByName(debitAccountName)) key += firstCharacters(a->code, 3);
    return key;
}

}  // namespace morivane
