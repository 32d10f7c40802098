#pragma once

#include <memory>
#include <vector>

#include "base/DateTime.h"
#include "base/JsonFields.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

/// A companion slot's own copy of an equipment stack, for a stack that is worn twice.
struct SlotModEntry {
    int Slot = 0;  ///< Index into the companion's `EquipList`.
    std::shared_ptr<InvenItem> Item;

    VORLANE_JSON_FIELDS(Slot, Item);
};

/// An endowment buff of a companion. Nothing grants one; the save format keeps the list.
struct EndowmentEffectBuffData {
    int BuffKey = 0;
    ITEM_OPTION OptionType = ITEM_OPTION::NONE;
    float OptionValue = 0;
    float AddCoefficient = 0;

    VORLANE_JSON_FIELDS(BuffKey, OptionType, OptionValue, AddCoefficient);
};

/// What mercenaries and pets have in common: everything but the name of their key.
struct CompanionInfo {
    static constexpr int kEquipSlots = 6;

    bool isJoined = false;  ///< In the party.
    int Level = 0;
    int PieceCount = 0;
    bool isGet = false;
    int AwakenCount = 0;
    bool isDispatch = false;                                     ///< Away on an expedition.
    std::vector<int> EquipList = std::vector<int>(kEquipSlots);  ///< Item keys; 0 for an empty slot.
    std::vector<SlotModEntry> SlotMods;
    std::vector<EndowmentEffectBuffData> BuffList;
};

/// A mercenary, owned or not yet.
struct MercenaryInfo : CompanionInfo {
    int MercenaryKey = 0;

    /// The `Tables::Party` key, for code that serves both kinds of companion.
    int Key() const { return MercenaryKey; }

    VORLANE_JSON_FIELDS(MercenaryKey, isJoined, Level, PieceCount, isGet, AwakenCount, isDispatch, EquipList, SlotMods,
                        BuffList);
};

/// A pet, owned or not yet.
struct PetInfo : CompanionInfo {
    int PetKey = 0;

    /// The `Tables::Party` key, for code that serves both kinds of companion.
    int Key() const { return PetKey; }

    VORLANE_JSON_FIELDS(PetKey, isJoined, Level, PieceCount, isGet, AwakenCount, isDispatch, EquipList, SlotMods,
                        BuffList);
};

/// A running expedition.
struct DispatchInfo {
    int dispatchKey = 0;  ///< `Tables::DispatchDungeon` key.
    int count = 0;        ///< The ladder's experience at the start.
    std::vector<std::shared_ptr<MercenaryInfo>> mercenaryList;
    std::vector<std::shared_ptr<PetInfo>> petList;
    DateTime time;  ///< The start.
    int dungeonType = 0;
    int dispatchType = 0;

    VORLANE_JSON_FIELDS(dispatchKey, count, mercenaryList, petList, time, dungeonType, dispatchType);
};

}  // namespace vorlane
