#pragma once

#include <string>

namespace vorlane {

namespace Tables {
struct Define;
}

/// Tells which enhancement count opens each option line, socket, rune line and gem line of an item.
/// Slots are counted from 0.
class EquipSlotUnlock {
public:
    enum class Kind { Option = 0, Socket = 1, Rune = 2, Gem = 3 };

    /// The slots that every kind had from the start. They never lock again.
    static constexpr int LEGACY_SLOTS = 3;

    /// The name of the slot's `Define` row.
    static std::string KeyName(Kind kind, int slot);

    /// That row, or null for a slot that never opens.
    static const Tables::Define* Def(Kind kind, int slot);

    /// The enhancement count that opens the slot; the largest int without a row.
    static int NeedLevel(Kind kind, int slot);

    static bool IsOpen(Kind kind, int slot, int enhanceCount) { return enhanceCount >= NeedLevel(kind, slot); }
};

}  // namespace vorlane
