#pragma once

// What the player owns. The account, worn slots and list cells share these records by `std::shared_ptr`.
// The field names are the member names of the save files.

#include <cstdint>
#include <vector>

#include "base/JsonFields.h"
#include "base/OrderedMap.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class Json;
struct JsonError;
template <class T>
struct JsonCodec;

/// An option line's key or a socket's value while the slot is still locked.
inline constexpr int kLockedSlot = -1;
/// An option line's key or a socket's value while the slot is open and holds nothing.
inline constexpr int kEmptySlot = 0;

/// One enchant, rune or gem line of an equipment item.
struct OptionData {
    int OptionKey = kEmptySlot;  ///< The option's row, `kEmptySlot` or `kLockedSlot`.
    OrderedMap<BUFF_STAT, float> OptionDic;

    void Clear() { *this = {}; }
};

/// Reads `OptionDic` tolerantly, so that one odd entry never costs the player a whole inventory:
/// an unknown stat is skipped, and a value that is no number counts as 0.
template <>
struct JsonCodec<OptionData> {
    static Json Write(const OptionData& value);
    static bool Read(const Json& json, OptionData& out, JsonError& error);
};

/// A stack of one equipment item. Copying it copies its option lines too.
struct InvenItem {
    int ItemKey = 0;
    int Count = 0;
    std::vector<int> AbilityList;
    std::vector<OptionData> OptionList;
    std::vector<OptionData> GemOptionList;
    std::vector<OptionData> RuneOptionList;
    std::vector<int> SocketList;  ///< Jewel keys, `kEmptySlot` or `kLockedSlot`.
    int EnhanceCount = 0;
    int AwakenCount = 0;

    /// An ability (an ITEM_ABILITY code) after enhancement and awakening; 0 when the item lacks it.
    double GetAbility(int abilityKey) const;

    VORLANE_JSON_FIELDS(ItemKey, Count, AbilityList, OptionList, GemOptionList, RuneOptionList, SocketList,
                        EnhanceCount, AwakenCount);
};

/// A costume that the player knows of or owns.
struct InvenCostume {
    int key = 0;
    int enhanceCount = 0;
    bool isGet = false;

    /// An ability (an ITEM_ABILITY code) after enhancement; 0 when the costume lacks it.
    float GetAbility(int abilityKey) const;

    VORLANE_JSON_FIELDS(key, enhanceCount, isGet);
};

/// A stack of one material.
struct InvenMaterial {
    int MaterialKey = 0;
    int Count = 0;
    int UID = 0;

    VORLANE_JSON_FIELDS(MaterialKey, Count, UID);
};

/// A stack of one jewel, gem or rune.
struct InvenJewel {
    int JewelKey = 0;
    int Count = 0;
    int UID = 0;

    VORLANE_JSON_FIELDS(JewelKey, Count, UID);
};

/// A stack of one kind of piece.
struct InvenPiece {
    int PieceKey = 0;
    int Count = 0;
    int UID = 0;

    VORLANE_JSON_FIELDS(PieceKey, Count, UID);
};

/// A stack of one box or coupon.
struct InvenUseItem {
    int UseItemKey = 0;
    int Count = 0;
    int UID = 0;

    VORLANE_JSON_FIELDS(UseItemKey, Count, UID);
};

/// A relic, with the buffs rolled for it when it was crafted.
struct InvenRelic {
    int RelicKey = 0;
    int Count = 0;
    int EnhancementCount = 0;
    std::vector<int> BuffList;

    VORLANE_JSON_FIELDS(RelicKey, Count, EnhancementCount, BuffList);
};

/// The tickets held of one key.
struct TicketData {
    int TicketKey = 0;
    int TicketCount = 0;
    int FreeCount = 0;  ///< How many of `TicketCount` came from the daily refill.

    VORLANE_JSON_FIELDS(TicketKey, TicketCount, FreeCount);
};

/// A skill, owned or not yet.
struct SkillInfo {
    int key = 0;
    int level = 0;
    int AwakenCount = 0;
    int Piece = 0;
    bool isGet = false;

    VORLANE_JSON_FIELDS(key, level, AwakenCount, Piece, isGet);
};

/// An amount before and after a spending, for the goods-change log.
struct LogInfo {
    std::uint64_t Before = 0;
    std::uint64_t After = 0;

    void LoginfoSet(std::uint64_t before, std::uint64_t change) {
        Before = before;
        After = before - change;
    }

    VORLANE_JSON_FIELDS(Before, After);
};

}  // namespace vorlane
