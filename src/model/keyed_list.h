// A table kept in ascending order of one text field, whose rows keep a stable
// identity across insertions and removals around them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morivane {

using RowId = std::uint64_t;

// What a change tells before it touches the table, for a view that must
// announce it: nothing, by default.
struct NoAnnouncement {
    template <class... Positions>
    void operator()(Positions...) const {}
};

template <class Row, std::string Row::*Key>
class KeyedList {
    // Rows never change once made (a replacement is a new row), so copies of
    // the list share them: a snapshot of a long journal is a copy of pointers.
    struct Slot {
        RowId id;
        std::shared_ptr<const Row> row;
    };

public:
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

    // Positions are 0-based here; the windows and reports count from 1 on top.
    const Row& at(std::size_t pos) const { return *slots_.at(pos).row; }
    RowId idAt(std::size_t pos) const { return slots_.at(pos).id; }

    std::optional<std::size_t> positionOf(RowId id) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].id == id) return i;
        return std::nullopt;
    }
    const Row* find(RowId id) const {
        const auto pos = positionOf(id);
        return pos ? &at(*pos) : nullptr;
    }

    // A row goes after every row with the same key; returns its position,
    // which `announce(pos)` learns just before the row goes in.
    template <class Announce = NoAnnouncement>
    std::size_t insert(Row row, Announce&& announce = {}) {
        const std::size_t pos = insertionPoint(row.*Key);
        announce(pos);
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(pos),
                      Slot{nextId_++, std::make_shared<const Row>(std::move(row))});
        return pos;
    }

    // Where a row with the key goes once the row at `without` is taken out: at
    // `wanted` when the key keeps the order there (so an undone change puts a
    // row back among its equals where it was), else after every row whose key
    // is not greater.
    std::size_t placeFor(const std::string& key, std::optional<std::size_t> wanted = {},
                         std::optional<std::size_t> without = {}) const {
        const std::size_t n = slots_.size() - (without ? 1 : 0);
        const auto keyAt = [&](std::size_t i) -> const std::string& {
            return (*slots_[without && i >= *without ? i + 1 : i].row).*Key;
        };
        if (wanted && *wanted <= n && (*wanted == 0 || keyAt(*wanted - 1) <= key) &&
            (*wanted == n || key <= keyAt(*wanted)))
            return *wanted;
        std::size_t pos = insertionPoint(key);
        if (without && *without < pos) --pos;
        return pos;
    }

    // Puts a row back under the identity it had before it was removed;
    // `announce(pos)` as for insert.
    template <class Announce = NoAnnouncement>
    std::size_t restore(RowId id, Row row, std::optional<std::size_t> wanted, Announce&& announce = {}) {
        const std::size_t pos = placeFor(row.*Key, wanted);
        announce(pos);
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(pos),
                      Slot{id, std::make_shared<const Row>(std::move(row))});
        if (id >= nextId_) nextId_ = id + 1;
        return pos;
    }

    // Replaces a row's content, keeping its identity; it moves to its place by
    // key as a removal and a new insertion would put it. Returns the new
    // position; `announce(from, to)` learns both before the row moves.
    template <class Announce = NoAnnouncement>
    std::optional<std::size_t> replace(RowId id, Row row, std::optional<std::size_t> wanted = {},
                                       Announce&& announce = {}) {
        const auto from = positionOf(id);
        if (!from) return std::nullopt;
        const std::size_t to = placeFor(row.*Key, wanted, *from);
        announce(*from, to);
        Slot slot = std::move(slots_[*from]);
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(*from));
        slot.row = std::make_shared<const Row>(std::move(row));
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(to), std::move(slot));
        return to;
    }

    bool remove(RowId id) {
        const auto pos = positionOf(id);
        if (!pos) return false;
        removeAt(*pos);
        return true;
    }
    void removeAt(std::size_t pos) {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    void clear() { slots_.clear(); }

    // Replaces the whole table at once, in n log n; rows with equal keys keep
    // the order they were given in.
    void assign(std::vector<Row> rows) {
        std::vector<std::shared_ptr<const Row>> made;
        made.reserve(rows.size());
        for (auto& r : rows) made.push_back(std::make_shared<const Row>(std::move(r)));
        adopt(std::move(made));
    }

    // The same for rows already made in the allocations they keep (a reader
    // builds them there, on several threads).
    void adopt(std::vector<std::shared_ptr<const Row>> rows) {
        std::vector<Slot> fresh;
        fresh.reserve(rows.size());
        for (auto& r : rows) fresh.push_back(Slot{nextId_++, std::move(r)});
        const auto byKey = [](const Slot& a, const Slot& b) { return (*a.row).*Key < (*b.row).*Key; };
        // A book saved by us is already in order: loading it stays linear.
        if (!std::is_sorted(fresh.begin(), fresh.end(), byKey)) std::stable_sort(fresh.begin(), fresh.end(), byKey);
        slots_ = std::move(fresh);
    }

    // Replaces the rows change() gives a new content for (nullopt keeps a
    // row), keeping every identity; rows whose key changed take their places
    // by key again, all at once in n log n. Returns how many rows changed.
    template <class Change>
    std::size_t rewrite(Change&& change) {
        std::size_t changed = 0;
        bool keysChanged = false;
        for (Slot& s : slots_) {
            std::optional<Row> row = change(*s.row);
            if (!row) continue;
            ++changed;
            keysChanged = keysChanged || (*row).*Key != (*s.row).*Key;
            s.row = std::make_shared<const Row>(std::move(*row));
        }
        if (keysChanged)
            std::stable_sort(slots_.begin(), slots_.end(),
                             [](const Slot& a, const Slot& b) { return (*a.row).*Key < (*b.row).*Key; });
        return changed;
    }

    std::vector<Row> rows() const {
        std::vector<Row> out;
        out.reserve(slots_.size());
        for (const auto& s : slots_) out.push_back(*s.row);
        return out;
    }

    KeyedList() = default;
    KeyedList(KeyedList&&) noexcept = default;
    KeyedList& operator=(KeyedList&&) noexcept = default;
    // Copies keep the identities, so a working copy can be matched to the original.
    KeyedList(const KeyedList&) = default;
    KeyedList& operator=(const KeyedList&) = default;

    class const_iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = Row;
        const_iterator() = default;
        explicit const_iterator(typename std::vector<Slot>::const_iterator it) : it_(it) {}
        const Row& operator*() const { return *it_->row; }
        const Row* operator->() const { return it_->row.get(); }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto c = *this; ++it_; return c; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    private:
        typename std::vector<Slot>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(slots_.begin()); }
    const_iterator end() const { return const_iterator(slots_.end()); }

private:
    std::size_t insertionPoint(const std::string& key) const {
        const auto it = std::upper_bound(slots_.begin(), slots_.end(), key,
                                         [](const std::string& k, const Slot& s) { return k < (*s.row).*Key; });
        return static_cast<std::size_t>(it - slots_.begin());
    }

    std::vector<Slot> slots_;
    RowId nextId_ = 1;
};

}  // namespace morivane
