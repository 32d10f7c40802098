#pragma once

#include <string>

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;
struct OptionData;

namespace Tables {
struct BuffData;
struct Jewel;
}  // namespace Tables

/// The equipment options that act on the hero, or on the whole party, whoever wears them.
class ZrTargetOptions {
public:
    /// An option that anybody may wear, for one receiver.
    static bool SharedOne(const Tables::BuffData* buff);
    /// An enchant option that always goes to the hero.
    static bool IsZrEnchant(const Tables::BuffData* buff);
    /// A gold option, which goes to everybody.
    static bool IsTeamGold(const Tables::BuffData* buff);

    /// A jewel made for the hero's equipment.
    static bool IsZrJewel(const Tables::Jewel* jewel);
    /// Such a jewel, or one with a stat that only the hero has a use for.
    static bool IsZrSocket(const Tables::Jewel* jewel);
    /// Whose table a jewel in the equipment of `wearer` fills.
    static Ref<ObjectControl> SocketOwner(Ref<ObjectControl> wearer, const Tables::Jewel* jewel);
    /// Tells the player that the jewel helps the hero; empty for one that does not.
    static std::string DescLine(const Tables::Jewel* jewel);

    /// Whether a companion's own stats must leave this enchant, gem or rune line out.
    static bool LeavesWearer(const OptionData& line);
};

}  // namespace vorlane
