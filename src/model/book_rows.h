// The rows of a book: basic information, accounts and journal entries, all text.
#pragma once

#include <string>

namespace morivane {

struct BookInfo {
    std::string companyName;
    std::string closingPeriod;
    std::string fiscalYear;

    friend bool operator==(const BookInfo&, const BookInfo&) = default;
};

// Column numbers: 0 code, 1 name, 2 class1, 3 class2, 4 class3, 5 openingBalance.
struct Account {
    static constexpr int kColumns = 6;

    std::string code;
    std::string name;
    std::string class1;
    std::string class2;
    std::string class3;
    std::string openingBalance;

    const std::string& column(int c) const;
    std::string& column(int c);

    friend bool operator==(const Account&, const Account&) = default;
};

// Column numbers: 0 date, 1 debitAccount, 2 debitAmount, 3 creditAccount,
// 4 creditAmount, 5 description, 6 sortKey.
struct JournalEntry {
    static constexpr int kColumns = 7;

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
