/*
 * Produces the opening state of the following year from a finished one. carryForward gathers the
 * whole journal's movements, closes the asset, liability and capital accounts, and derives the
 * profit as assets minus the other two. It gives that profit to the receiving account, and only
 * then writes the balances as new opening texts. The receiving account can come from
 * defaultProfitAccount or capitalAccountNamed, and the new year's label from nextFiscalYear, which
 * works on the text alone.
 */
#include "reports/carry_forward.h"

#include <vector>

#include "model/classification.h"
#include "reports/account_movements.h"
#include "reports/exact_sum.h"
#include "reports/report_period.h"

namespace morivane {
namespace {

constexpr std::string_view kFullWidthZero = "０";  // U+FF10..U+FF19 share their first two bytes

// The digit at byte i and its width: 1 for 0-9, 3 for ０-９; 0 when none.
std::size_t digitAt(std::string_view s, std::size_t i, int& value) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') {
        value = c - '0';
        return 1;
    }
    // The length test comes first so that s[i + 2] is never read past the end of a cut-off
    // character.
    if (i + 3 <= s.size() && s.substr(i, 2) == kFullWidthZero.substr(0, 2)) {
        const unsigned char last = static_cast<unsigned char>(s[i + 2]);
        const unsigned char zero = static_cast<unsigned char>(kFullWidthZero[2]);
        if (last >= zero && last <= zero + 9) {
            value = last - zero;
            return 3;
        }
    }
    return 0;
}

// The inverse of digitAt: width 1 gives an ASCII digit and any other width a full-width one. The
// value must be 0 to 9, so that adding it to the third byte stays within the ten digits.
std::string digitText(int value, std::size_t width) {
    if (width == 1) return std::string(1, static_cast<char>('0' + value));
    std::string d(kFullWidthZero);
    d[2] = static_cast<char>(d[2] + value);
    return d;
}

bool carriesOpening(std::string_view category) {
    return category == kAsset || category == kLiability || category == kCapital;
}

}  // namespace

const Account* defaultProfitAccount(const Book& book) {
    for (const Account& a : book.accounts)
        if (a.category == kCapital && a.subsection == "繰越利益") return &a;
    return nullptr;
}

const Account* capitalAccountNamed(const Book& book, std::string_view name) {
    const Account* a = book.accounts.findByName(name);
    // Only the account findByName returns is tested, so a capital account hidden behind another of
    // the same name is not found.
    return a && a->category == kCapital ? a : nullptr;
}

std::string nextFiscalYear(std::string_view text) {
    // The digits of the text, by byte position and width, left to right.
    struct Digit {
        std::size_t at, width;
        int value;
    };
    std::vector<Digit> digits;
    for (std::size_t i = 0; i < text.size();) {
        int value = 0;
        const std::size_t w = digitAt(text, i, value);
        if (w == 0) {
            // Stepping by one byte cannot hit a false digit inside another character, because in
            // UTF-8 neither ASCII bytes nor lead bytes occur as continuation bytes.
            ++i;
            continue;
        }
        digits.push_back({i, w, value});
        i += w;
    }
    if (digits.empty()) return std::string(text);
    // The last run: adjacent digits of the same width.
    std::size_t begin = digits.size() - 1;
    // A change of width or a gap ends the run, so 2025-26 counts up only the 26 and becomes
    // 2025-27.
    while (begin > 0 && digits[begin - 1].width == digits[begin].width &&
           digits[begin - 1].at + digits[begin - 1].width == digits[begin].at)
        --begin;
    const std::size_t width = digits.back().width;
    std::string run;
    bool carry = true;
    // Goes from the last digit to the first, carrying like hand addition: in 2029 the 9 becomes 0
    // and the 2 before it 3, giving 2030.
    for (std::size_t k = digits.size(); k-- > begin;) {
        int v = digits[k].value + (carry ? 1 : 0);
        carry = v == 10;
        if (carry) v = 0;
        run.insert(0, digitText(v, width));
    }
    // A carry left over lengthens the run by one digit of the same kind, so 99 becomes 100.
    if (carry) run.insert(0, digitText(1, width));
    const std::size_t from = digits[begin].at, to = digits.back().at + width;
    return std::string(text.substr(0, from)) + run + std::string(text.substr(to));
}

ReportResult<CarriedBook> carryForward(const Book& book, const Account& receiving, std::string fiscalYear) {
    // With an empty journal this stays 0 and no row is walked.
    std::size_t endRow = 0;
    if (!book.journal.empty()) {
        auto whole = wholeJournal(book.journal);
        if (auto* e = std::get_if<ReportError>(&whole)) return *e;
        endRow = std::get<PeriodRange>(whole).endRow;
    }
    MovementsByName movements;
    for (const Account& a : book.accounts)
        if (carriesOpening(a.category)) movements.try_emplace(a.name);
    if (auto e = collectMovements(book.journal, 0, endRow, movements)) return *e;

    // Closing balances of the balance sheet accounts, then the profit they leave.
    std::vector<Account> accounts;
    std::vector<Amount> balances;
    accounts.reserve(book.accounts.size());
    balances.reserve(book.accounts.size());
    ExactSum profit;
    // One past the last index stands for not met yet.
    std::size_t receivingAt = book.accounts.size();
    for (const Account& a : book.accounts) {
        // The receiving account is recognised by its address and not its name, so a copy of it
        // would not match.
        if (&a == &receiving) receivingAt = accounts.size();
        accounts.push_back(a);
        // Adds a zero balance even for accounts that carry nothing, so that balances and accounts
        // keep the same indexes.
        balances.emplace_back();
        if (!carriesOpening(a.category)) {
            if (openingBalanceFixedAtZero(a.category)) accounts.back().openingBalance = "0";
            continue;
        }
        auto opening = readOpeningBalance(a);
        if (auto* e = std::get_if<ReportError>(&opening)) return *e;
        const int sign = balanceSign(a.category, PostingSide::Debit);
        const auto balance = movements.at(a.name).applyTo(std::get<Amount>(opening), sign);
        if (!balance) return sumOutOfRange(a.name);
        balances.back() = *balance;
        // Closing assets of 100, liabilities of 60 and capital of 25 leave a profit of 15. Given
        // to a capital account, it raises capital to 40, and the new openings balance at 100.
        profit.add(*balance, a.category == kAsset ? 1 : -1);
    }
    const auto p = profit.amount();
    if (!p) return ReportError{"当期利益が計算できる範囲を超えました。"};
    if (receivingAt < balances.size()) {
        // The profit may be negative, in which case this lowers the receiving balance.
        const auto given = balances[receivingAt].plus(*p);
        if (!given) return sumOutOfRange(receiving.name);
        balances[receivingAt] = *given;
    }
    // The texts are written in a second pass because the receiving account's balance is final only
    // after all accounts have been summed.
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (carriesOpening(accounts[i].category)) accounts[i].openingBalance = balances[i].format();

    CarriedBook next;
    std::optional<BusinessYear> year;
    if (book.info.year) year = book.info.year->following();
    next.book.info = BookInfo{book.info.companyName, book.info.closingPeriod, std::move(fiscalYear), year};
    next.book.accounts.assign(std::move(accounts));
    next.profit = *p;
    return next;
}

}  // namespace morivane
