// The rows of a book: basic information, accounts and journal entries, all text.
#pragma once

#include <optional>
#include <string>

#include "model/business_year.h"

namespace morivane {

struct BookInfo {
    std::string companyName;
    std::string closingPeriod;
    std::string fiscalYear;
    // The year as dates; none in a book that has never been given one.
    std::optional<BusinessYear> year;

    friend bool operator==(const BookInfo&, const BookInfo&) = default;
};

// Column numbers: 0 code, 1 name, 2 category, 3 section, 4 subsection, 5 openingBalance.
struct Account {
    static constexpr int kColumns = 6;
    // The columns' names in book files, dumps and messages about a field.
    static constexpr const char* kHeadings[kColumns] = {"コード", "勘定科目名", "所属１", "所属2", "所属3", "期首残高"};

    std::string code;
    std::string name;
    std::string category;
    std::string section;
    std::string subsection;
    std::string openingBalance;

    const std::string& column(int c) const;
    std::string& column(int c);

    friend bool operator==(const Account&, const Account&) = default;
};

// Column numbers: 0 date, 1 debitAccount, 2 debitAmount, 3 creditAccount,
// 4 creditAmount, 5 description, 6 sortKey.
struct JournalEntry {
    static constexpr int kColumns = 7;
    // The columns' names in book files, dumps and messages about a field.
    static constexpr const char* kHeadings[kColumns] = {"日付",     "借方", "借方金額", "貸方",
                                                        "貸方金額", "適用", "優先番号"};

    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;
    std::string description;
    std::string sortKey;

    const std::string& column(int c) const;
    std::string& column(int c);

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

}  // namespace morivane
