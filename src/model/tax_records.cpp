/*
 * Moves tax data between the model and fixed places in the book file's records. Reading takes one
 * record at a time, while writing patches blocks into a file text whose account and entry records
 * are already laid out. The blocks are placed by counting through the book's lists, so the records
 * must stand in the same order.
 */
#include "model/tax_records.h"


namespace morivane {

void readEntryTax(std::string_view record, JournalEntry& e) {
    const std::string_view block = record.substr(kTaxBlockOffset, kTaxBlockWidth);
    e.tax = decodeTaxBlock(block);
    // Tells a block that carries the mark but does not decode from a record that has no block.
    e.taxUnreadable = !e.tax && hasTaxMark(block);
}

void readAccountTax(std::string_view record, Account& a) {
    a.taxDefault = decodeTaxDefault(record.substr(kTaxDefaultOffset, kTaxDefaultWidth));
}

std::optional<TaxSettings> readTaxSettingsRecord(std::string_view record) { return decodeTaxSettings(record); }

namespace {

constexpr std::size_t kRecord = kRecordLength;
// Account 1 goes to index 10 and entry 1 to index 1000, which leaves room for 990 accounts between
// them.
constexpr std::size_t kFirstAccount = 10;  // 0-based record of account 1
constexpr std::size_t kFirstEntry = 1000;

template <class Value>
bool putBlock(std::string& file, std::size_t record, std::size_t offset, const std::optional<Value>& value,
              std::optional<std::string> (*encode)(const Value&)) {
    if (!value) return true;
    const auto block = encode(*value);
    if (!block) return false;
    // Overwrites as many bytes as the block has, so the records behind it keep their places.
    file.replace(record * kRecord + offset, block->size(), *block);
    return true;
}

}  // namespace

// Blocks are written as they are encoded, so after a failure `file` already holds the earlier ones
// and should not be saved.
std::optional<BookFileError> putTaxData(std::string& file, const Book& book) {
    const auto unstorable = [](const std::string& place) {
        return BookFileError{BookFileError::Kind::Unencodable, "保存に失敗しました。",
                             place + "の消費税の情報は保存できません。"};
    };
    if (book.taxSettings) {
        const auto settings = encodeTaxSettings(*book.taxSettings);
        if (!settings) return unstorable("基本情報");
        // Grown with blanks before the settings go in, since a short file might not reach their
        // record; a longer one is not cut.
        if (file.size() < kRecordsWithTaxSettings * kRecord) file.resize(kRecordsWithTaxSettings * kRecord, ' ');
        // The record number counts from 1, the byte position from 0.
        file.replace((kTaxSettingsRecord - 1) * kRecord, settings->size(), *settings);
    }
    std::size_t i = 0;
    for (const Account& a : book.accounts) {
        if (!putBlock(file, kFirstAccount + i, kTaxDefaultOffset, a.taxDefault, encodeTaxDefault))
            return unstorable("勘定科目 " + std::to_string(i + 1) + " 行目");
        ++i;
    }
    i = 0;
    for (const JournalEntry& e : book.journal) {
        if (!putBlock(file, kFirstEntry + i, kTaxBlockOffset, e.tax, encodeTaxBlock))
            return unstorable("仕訳帳 " + std::to_string(i + 1) + " 行目");
        ++i;
    }
    return std::nullopt;
}

}  // namespace morivane
