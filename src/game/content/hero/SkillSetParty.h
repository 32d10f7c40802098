#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/JsonFields.h"

namespace vorlane {

/// Remembers the companions that were in the party when each skill set was left, and brings them back with it.
/// Nothing is kept in memory: every call works on the file.
class SkillSetParty {
public:
    static constexpr const char* FILE_NAME = "skillsetparty.json";

    struct Entry {
        int set = 0;
        int mer = 0;  ///< With 0, as for the pet, whoever is in the party stays.
        int pet = 0;
        std::optional<std::vector<int>> merGear;  ///< Item keys by slot.

        VORLANE_JSON_FIELDS(set, mer, pet, merGear);
    };

    struct FileData {
        int v = 1;
        std::vector<Entry> sets;

        VORLANE_JSON_FIELDS(v, sets);
    };

    /// Stores the party with the set that is left, and swaps in that of the set entered. The two may be the same.
    static void OnSetApplied(int left, int entered);
    /// A blank entry for a set that was never used.
    static Entry Get(int set);

    static FileData Load();
    static void Save(const FileData& data);
};

}  // namespace vorlane
