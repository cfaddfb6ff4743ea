// Small books with consumption tax data for the tests of the report, the
// command line and the book check.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/book.h"

namespace morivane::test {

struct TaxLine {
    std::string date;
    std::string debit;
    std::string credit;
    std::string amount;
    std::string tax;  // the block's fields as a dump shows them; empty: none
};

// A taxable individual's 2026: 原則課税, 税込, main type 5, a 基準期間 of 10 million,
// taxable by the invoice registration, the four tax accounts named.
inline TaxSettings sampleTaxSettings() {
    TaxSettings s;
    s.status = TaxpayerStatus::Taxable;
    s.taxpayer = TaxpayerKind::Individual;
    s.periodStart = {2026, 1, 1};
    s.periodEnd = {2026, 12, 31};
    s.mainBusinessType = 5;
    s.baseSales = "10000000";
    s.registrationOnly = true;
    s.receivedTaxAccount = "仮受消費税";
    s.paidTaxAccount = "仮払消費税";
    s.payableTaxAccount = "未払消費税";
    s.taxesAccount = "租税公課";
    return s;
}

// Every account the worked cases name; 売掛金 defaults to 対象外, 売上高 to 課税売上 10 %.
inline std::vector<Account> taxChart() {
    std::vector<Account> a;
    int code = 100;
    for (const auto& [name, category, section] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"普通預金", "資産", "流動資産"},   {"売掛金", "資産", "流動資産"},
             {"仮払消費税", "資産", "流動資産"}, {"買掛金", "負債", "流動負債"},
             {"仮受消費税", "負債", "流動負債"}, {"未払消費税", "負債", "流動負債"},
             {"売上高", "収益", "売上高"},       {"受取利息", "収益", "営業外収益"},
             {"受取家賃", "収益", "営業外収益"}, {"雑収入", "収益", "営業外収益"},
             {"仕入高", "費用", "売上原価"},     {"外注費", "費用", "販売費および一般管理費"},
             {"給料賃金", "費用", "販売費および一般管理費"}, {"消耗品費", "費用", "販売費および一般管理費"},
             {"修繕費", "費用", "販売費および一般管理費"},   {"租税公課", "費用", "販売費および一般管理費"},
             {"雑損失", "費用", "営業外費用"}}) {
        Account& account = a.emplace_back(Account{std::to_string(code++), name, category, section, "", "0"});
        if (name == "売掛金") account.taxDefault = TaxDefault{.kind = TaxKind::OutOfScope};
        if (name == "売上高") account.taxDefault = TaxDefault{.kind = TaxKind::Sale, .rate = 10};
    }
    return a;
}

inline Book taxBook(const std::vector<TaxLine>& lines, std::optional<TaxSettings> settings = sampleTaxSettings()) {
    Book b;
    b.info = {"個人商店", "12月期末", "2026年度"};
    b.accounts.assign(taxChart());
    std::vector<JournalEntry> entries;
    for (const TaxLine& l : lines) {
        JournalEntry e{l.date, l.debit, l.amount, l.credit, l.amount, "摘要", {}};
        e.sortKey = buildSortKey(Date::parse(l.date)->compact(), l.debit, b.accounts);
        if (!l.tax.empty()) e.tax = taxCategoryFromFields(l.tax);
        entries.push_back(std::move(e));
    }
    b.journal.assign(std::move(entries));
    b.taxSettings = std::move(settings);
    return b;
}

// The first worked case: an individual's year, 税込, one rate.
inline std::vector<TaxLine> taxCaseA(const std::string& year = "2026") {
    return {
        {year + "/03/31", "売掛金", "売上高", "11,000,000", "TX1CS10     G"},
        {year + "/04/30", "仕入高", "買掛金", "3,300,000", "TX1DP10100  G"},
        {year + "/05/31", "外注費", "普通預金", "1,100,000", "TX1DP10100  G"},
        {year + "/06/30", "給料賃金", "普通預金", "1,000,000", "TX1DO00     G"},
        {year + "/12/31", "普通預金", "受取利息", "1,000", "TX1CX00     G"},
    };
}

}  // namespace morivane::test
