#pragma once

#include <cstdint>
#include <functional>

#include "game/foundation/tables/TableText.h"

namespace vorlane::Tables {

struct TextKey;

/// Which languages of the game's texts (`TextKey`) are in memory. A player reads one language of the sixteen, so the
/// game's own texts document is loaded with the key, Korean (which logs quote), English (the fallback of every empty
/// cell) and the language in use only; another language's column is read from that document when it is first asked
/// for, which is when the player switches to it, and kept from then on. Rows converted from any other document hold
/// every column they were given.
class TextColumns {
public:
    using Column = TableText TextKey::*;
    /// One bit for each field of a row, by its place in the row's field list.
    using Mask = std::uint32_t;
    static constexpr Mask kEvery = ~Mask{0};

    /// Makes sure the rows hold that column, reading it from the texts document now if they do not. A document that
    /// cannot be read is logged and leaves the column empty, which reads as English. Safe on any thread.
    static void Require(Column column);
    /// Whether the rows hold that column.
    static bool Holds(Column column);

    /// The bit of a column.
    static Mask Bit(Column column);
    /// The columns that a load of the game's own document keeps beside the column of the language in use.
    static Mask AlwaysKept();
    /// Those and the player's language. Defined beside the texts' lookup, which knows each language's column.
    static Mask KeptOnLoad();

    /// While one lives, a load of the texts on this thread keeps only the columns of `keep`.
    class KeepOnly {
    public:
        explicit KeepOnly(Mask keep);
        ~KeepOnly();
        KeepOnly(const KeepOnly&) = delete;
        KeepOnly& operator=(const KeepOnly&) = delete;

    private:
        Mask before;
    };

    /// What a load of the texts on this thread keeps: every column but inside a `KeepOnly`.
    static Mask KeptByThisLoad();
    /// Runs `install`, which makes rows holding the columns of `held` the table's content, and notes what they hold.
    /// A column being read meanwhile is read into the rows before or after, never between.
    static void Installing(Mask held, const std::function<void()>& install);
};

}  // namespace vorlane::Tables
