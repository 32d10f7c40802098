#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Tasks.h"

namespace vorlane {

class Json;

/// Fills the `Tables::` classes from their documents, `{"name": table, "value": {key: row}}`.
///
/// The title's texts come first, the full set on a worker, and the deferred tables after it or on first use. The
/// tables that a battle does not read are only checked by the full load, and loaded when they are first read.
/// A document that cannot be read or converted, or one asked for by name that is missing, is logged and leaves its
/// table as it was. Only the full load fails for it, at its end, since the game is not played without its tables; a
/// broken deferred table is noted in `BrokenTables`, for the loading scene to stop at.
class DataTableLoader {
public:
    /// Large or seldom needed tables, which the full load leaves out.
    static constexpr std::array<std::string_view, 3> DeferredTables = {"InGamePrice", "ProhibitedWords_Nick",
                                                                       "ProhibitedWords_Chat"};

    /// Tables that a battle does not read. The full load checks their documents, reporting a broken one as it does any
    /// other, and leaves their rows out of memory until the table is first read.
    static constexpr std::array<std::string_view, 17> FirstReadTables = {"Ability",
                                                                         "Advent",
                                                                         "CharacterProfile",
                                                                         "Collection_Combination",
                                                                         "Condition",
                                                                         "Crystal",
                                                                         "EnchantCost",
                                                                         "EnhancementData",
                                                                         "Gacha",
                                                                         "JewelCost",
                                                                         "Job",
                                                                         "Piece",
                                                                         "PopUpStore",
                                                                         "PropertyCounter",
                                                                         "TipGuide",
                                                                         "ProhibitedWords_Nick",
                                                                         "ProhibitedWords_Chat"};

    static constinit inline std::atomic<bool> Loaded = false;
    static constinit inline std::atomic<bool> LoadedTitleSceneTable = false;
    static constinit inline std::atomic<bool> DeferredLoaded = false;
    static inline const bool kLoadedKept = RunState::Keep(Loaded, LoadedTitleSceneTable, DeferredLoaded);

    /// Replaces the table that the document names; an unknown name is ignored. Safe on any thread.
    /// @param error receives the reason when the rows do not convert, which gives false.
    static bool FromJsonConvert(const Json& document, std::string* error = nullptr);
    /// The same from the document's text, and much faster for a generated one.
    static bool FromTextConvert(std::string_view text, std::string* error = nullptr);
    /// Reads one column of the texts, by its place in a row, from a texts document into the rows that `TextKey` holds.
    static bool FromTextColumn(std::string_view text, int column);
    /// Reads that column from the game's own texts document, whose load left it out (`Tables::TextColumns`).
    static void LoadTextColumn(int column);
    /// Whether the document's rows convert, as FromTextConvert would take them, with no table changed.
    static bool FromTextCheck(std::string_view text, std::string* error = nullptr);
    /// The image of the rows that FromTextConvert makes of the document's text (`Tables::RowImage`), or none for a
    /// document that does not stream into rows.
    static std::optional<std::string> RowImageOf(std::string_view text);
    /// Loads the rows from an image, as FromTextConvert would from `text`; false, with no table changed, for an image
    /// that was not made of this very text by rows of this build's fields, or is damaged.
    static bool FromRowImageConvert(std::string_view image, std::string_view text);
    /// Reads one column of the texts from the image of the texts document `text`, as FromTextColumn would; false, with
    /// no row changed, where the image was not made of that text or is damaged.
    static bool FromRowImageColumn(std::string_view image, std::string_view text, int column);
    /// Whether the image was made of this text by rows of this build's fields: the text then converts.
    static bool FromRowImageCheck(std::string_view image, std::string_view text);
    /// Empties the named table until it is next read, when its document is loaded again.
    static void LeaveForFirstRead(std::string_view name);
    /// Loads a table that was left for its first read, which is now. Safe on any thread.
    static void LoadOnFirstRead(std::string_view name);

    /// Loads the title scene's tables, then sets `LoadedTitleSceneTable`.
    static void LoadTitleSceneTable();

    /// Runs first in the full load, on its worker, for tests and scripted runs: what it throws fails the load.
    static inline std::function<void()> FullLoadFault;
    static inline const bool kKept = RunState::Keep(FullLoadFault);

    /// Loads every table but the deferred ones, then sets `Loaded`; throws, naming them, when any of them broke.
    static void LoadAllFromResources();
    static Task LoadAllFromResourcesAsync();

    /// Loads the deferred tables, then sets `DeferredLoaded`. One that breaks is left in `BrokenTables`.
    static void LoadDeferred();
    static Task LoadDeferredAsync();

    /// Loads one table now, unless the deferred load has finished.
    static void EnsureDeferredTable(std::string_view name);

    /// Loads the prices now if the table is empty.
    static void EnsureInGamePriceLoaded();

    /// Loads one table now. A missing document is logged once and skipped, and so is one that broke before, until the
    /// full or the deferred load reads it again.
    static void LoadTableByName(std::string_view name);

    /// The tables whose documents broke when they were last read, sorted by name.
    static std::vector<std::string> BrokenTables();
};

}  // namespace vorlane
