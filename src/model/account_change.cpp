#include "model/account_change.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/date.h"

namespace morivane {
namespace {

// The first account of each name, as lookups by name find it.
std::unordered_map<std::string_view, const Account*> owners(const AccountList& chart) {
    std::unordered_map<std::string_view, const Account*> out;
    out.reserve(chart.size());
    for (const Account& a : chart) out.try_emplace(a.name, &a);
    return out;
}

std::unordered_map<RowId, const Account*> byIdentity(const AccountList& chart) {
    std::unordered_map<RowId, const Account*> out;
    out.reserve(chart.size());
    for (std::size_t i = 0; i < chart.size(); ++i) out.emplace(chart.idAt(i), &chart.at(i));
    return out;
}

// What the sort key takes of the debit account: the first three characters
// of its code, nothing for a name no account bears.
std::string keyPart(const std::unordered_map<std::string_view, const Account*>& owner, std::string_view name) {
    const auto it = owner.find(name);
    return it == owner.end() ? std::string() : firstCharacters(it->second->code, 3);
}

}  // namespace

std::size_t entriesUsing(const JournalList& journal, const AccountList& chart, RowId account) {
    const Account* a = chart.find(account);
    if (!a || chart.findByName(a->name) != a) return 0;
    std::size_t n = 0;
    for (const JournalEntry& e : journal)
        if (e.debitAccount == a->name || e.creditAccount == a->name) ++n;
    return n;
}

std::optional<FollowedJournal> journalFollowingChart(const JournalList& journal, const AccountList& before,
                                                     const AccountList& after) {
    const auto ownersBefore = owners(before);
    const auto ownersAfter = owners(after);
    const auto now = byIdentity(after);

    // Former name -> new name, for the accounts the journal's names belong to.
    std::unordered_map<std::string, std::string> renamed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Account& was = before.at(i);
        if (ownersBefore.at(was.name) != &was) continue;
        const auto it = now.find(before.idAt(i));
        if (it != now.end() && it->second->name != was.name) renamed.emplace(was.name, it->second->name);
    }
    // Names whose sort-key part is another now: their account's code
    // changed, or the name belongs to another account. An account added or
    // removed changes nothing for entries already there.
    std::unordered_set<std::string> rekeyed;
    for (const auto& [name, account] : ownersBefore)
        if (keyPart(ownersAfter, name) != firstCharacters(account->code, 3)) rekeyed.emplace(name);
    for (const auto& [from, to] : renamed) rekeyed.emplace(to);
    if (renamed.empty() && rekeyed.empty()) return std::nullopt;

    const auto newName = [&](const std::string& name) -> const std::string* {
        const auto it = renamed.find(name);
        return it == renamed.end() ? nullptr : &it->second;
    };
    FollowedJournal out{journal, 0};
    out.changed = out.journal.rewrite([&](const JournalEntry& e) -> std::optional<JournalEntry> {
        const std::string* debit = newName(e.debitAccount);
        const std::string* credit = newName(e.creditAccount);
        const bool rekey = debit || rekeyed.contains(e.debitAccount);
        if (!debit && !credit && !rekey) return std::nullopt;
        JournalEntry changed = e;
        if (debit) changed.debitAccount = *debit;
        if (credit) changed.creditAccount = *credit;
        // A date no longer read keeps the key it was stored with.
        if (const auto day = Date::parse(e.date); rekey && day)
            changed.sortKey = day->compact() + keyPart(ownersAfter, changed.debitAccount);
        if (changed == e) return std::nullopt;
        return changed;
    });
    if (out.changed == 0) return std::nullopt;
    return out;
}

}  // namespace morivane
