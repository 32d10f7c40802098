#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/JsonFields.h"
#include "base/RunState.h"

namespace vorlane::Tables {

/// Finds the position of a row by its key. A table uses either the integer or the text half.
class KeyIndex {
public:
    KeyIndex();
    ~KeyIndex();

    /// The position stored for the key, or -1.
    int Find(int key) const;
    int Find(std::string_view key) const;

    /// Stores `position` for a new key. Returns the key's position, which for a known key is its old one.
    int Insert(int key, int position);
    int Insert(std::string_view key, int position);

private:
    struct Maps;
    std::unique_ptr<Maps> maps;
};

/// The rows of one table in the order of its document. A row never moves, so pointers to it stay valid.
template <class Row, class Key>
class TableRows {
public:
    auto begin() { return rows.begin(); }
    auto end() { return rows.end(); }
    std::size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }

    /// The row at a position in table order.
    Row& at(std::size_t position) { return rows.at(position); }

    /// The position of a key in table order, or -1.
    int IndexOf(Key key) const { return index.Find(key); }

    bool contains(Key key) const { return IndexOf(key) >= 0; }

    Row* Find(Key key) {
        const int position = IndexOf(key);
        return position < 0 ? nullptr : &rows[position];
    }

    /// Appends a blank row with this key. A key that is already listed keeps its position and is blanked.
    Row& Put(Key key) {
        const int end = static_cast<int>(rows.size());
        const int position = index.Insert(key, end);
        Row& row = position == end ? rows.emplace_back() : (rows[position] = Row{});
        row.key = key;
        return row;
    }

private:
    std::deque<Row> rows;
    KeyIndex index;
};

/// Keeps a set of rows until the process ends: the game holds plain pointers to rows, also across a reload.
void KeepForProcess(std::shared_ptr<void> rows);

/// Loads the document that `pending` names, once, for the table's first read, and returns what `read` then finds; a
/// reader on another thread waits for it. Both happen under the guard that leaving a table takes too, so the table is
/// then either loaded, named for its load, or never named.
void* LoadPendingAndRead(std::atomic<const char*>& pending, void* (*read)());
/// Names the document in `pending` and then lets `empty` take the table's rows away, never while a first read loads
/// the table: one that came in between would take the name away after the rows, and leave the table empty for good.
void LeavePending(std::atomic<const char*>& pending, const char* name, void (*empty)());

/// Base of every row class: the table's rows and the lookup by key.
/// Loader threads replace the rows as a whole, so a reader sees the old set or the new one, never a part.
template <class Row, class Key = int>
class Table {
public:
    using KeyType = Key;
    using Rows = TableRows<Row, Key>;

    /// The row stored under the key, or null.
    static Row* Get(Key key) { return data().Find(key); }

    /// Every row. Empty until the table's document is loaded.
    static Rows& data() {
        if (Rows* rows = installed.load(std::memory_order_acquire)) return *rows;
        return FirstRead();
    }

    /// Makes `rows` the table's content.
    static void Install(std::shared_ptr<Rows> rows = std::make_shared<Rows>()) {
        static_cast<void>(kKept);
        KeepForProcess(rows);
        installed.store(rows.get(), std::memory_order_release);
    }

    /// Empties the table until it is next read, when the document of that name (a literal) is loaded again. Rows
    /// read before stay where they are.
    static void LoadOnFirstRead(const char* name) {
        static_cast<void>(kKept);
        // Named first, so that a reader never finds the table empty with nothing to load.
        LeavePending(pending, name, [] { installed.store(nullptr, std::memory_order_release); });
    }

private:
    static Rows& FirstRead() {
        // Read under the guard: outside it another thread may have loaded the rows and a third left them again
        // between a look at the rows and a look at the name, and the table would be read as empty.
        void* rows = LoadPendingAndRead(pending, []() -> void* { return installed.load(std::memory_order_acquire); });
        if (rows) return *static_cast<Rows*>(rows);
        static Rows notLoaded;
        return notLoaded;
    }

    static constinit inline std::atomic<Rows*> installed{nullptr};
    static constinit inline std::atomic<const char*> pending{nullptr};
    /// A new run loads its own tables. The rows of the last one stay where they are.
    static inline const bool kKept = RunState::Keep(installed, pending);
};

/// Base of the row classes whose keys are texts.
template <class Row>
using NamedTable = Table<Row, std::string_view>;

}  // namespace vorlane::Tables
