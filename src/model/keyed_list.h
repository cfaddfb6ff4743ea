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

template <class Row, std::string Row::*Key>
class KeyedList {
    struct Slot {
        RowId id;
        std::unique_ptr<Row> row;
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

    // A row goes after every row with the same key; returns its position.
    std::size_t insert(Row row) {
        const std::size_t pos = insertionPoint(row.*Key);
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(pos),
                      Slot{nextId_++, std::make_unique<Row>(std::move(row))});
        return pos;
    }

    // Replaces a row's content, keeping its identity; it moves to its place by
    // key as a removal and a new insertion would put it. Returns the new position.
    std::optional<std::size_t> replace(RowId id, Row row) {
        const auto from = positionOf(id);
        if (!from) return std::nullopt;
        Slot slot = std::move(slots_[*from]);
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(*from));
        *slot.row = std::move(row);
        const std::size_t to = insertionPoint((*slot.row).*Key);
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
        std::vector<Slot> fresh;
        fresh.reserve(rows.size());
        for (auto& r : rows) fresh.push_back(Slot{nextId_++, std::make_unique<Row>(std::move(r))});
        const auto byKey = [](const Slot& a, const Slot& b) { return (*a.row).*Key < (*b.row).*Key; };
        // A book saved by us is already in order: loading it stays linear.
        if (!std::is_sorted(fresh.begin(), fresh.end(), byKey)) std::stable_sort(fresh.begin(), fresh.end(), byKey);
        slots_ = std::move(fresh);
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
    KeyedList(const KeyedList& other) : nextId_(other.nextId_) {
        slots_.reserve(other.slots_.size());
        for (const auto& s : other.slots_) slots_.push_back(Slot{s.id, std::make_unique<Row>(*s.row)});
    }
    KeyedList& operator=(const KeyedList& other) {
        if (this != &other) {
            KeyedList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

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
