#pragma once

// The records that screens hand to a RecyclingGrid, one for each row. The collections' are in CollectionCellData.h.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/records/ProgressEnums.h"
#include "widgets/IReuseCellData.h"

namespace vorlane {

class ItemSlot;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;
struct MercenaryInfo;
struct PetInfo;
struct RankerInfo;
struct SkillInfo;
struct TicketData;

namespace Tables {
struct Collection_title;
struct DispatchDungeon;
struct Dungeon;
struct Item;
struct Jewel;
struct Material;
struct Monster;
struct Stage;
struct UseItem;
}  // namespace Tables

/// A row of a crafting list.
struct ManufacturingCellData : IReuseCellData {
    int Key = 0;
    bool IsReforge = false;
    int ReforgeNav = 0;  ///< Which reforge view the row opens.
    int NavValue = 0;    ///< The value that view starts from.
};

/// A row of the relic enhancement list.
struct RelicEnhancementCellData : IReuseCellData {
    int Key = 0;
};

/// A row of a leaderboard.
struct RankingCellData : IReuseCellData {
    std::string Pid;
    RANKING_TYPE Type = RANKING_TYPE::POWER;
    int Rank = 0;
    std::int64_t Score = 0;
    std::uint64_t Exp = 0;
    std::string Nickname;
    std::shared_ptr<RankerInfo> info;
};

/// A cell of the inventory. `type` tells which of the records it shows.
struct InvenCellData : IReuseCellData {
    INFOTYPE type = INFOTYPE::ITEM;
    std::shared_ptr<InvenItem> item;
    std::shared_ptr<InvenJewel> jewel;
    std::shared_ptr<InvenMaterial> material;
    std::shared_ptr<InvenPiece> piece;
    std::shared_ptr<InvenUseItem> useItem;
    std::shared_ptr<SkillInfo> skillInfo;
    std::shared_ptr<MercenaryInfo> merInfo;
    std::shared_ptr<PetInfo> petInfo;
    std::shared_ptr<TicketData> ticketData;
    std::shared_ptr<InvenCostume> costume;

    /// Stores a record of any of the ten kinds in its field, and leaves the other fields alone.
    template <class Record>
    void ValueChange(std::shared_ptr<Record> record, INFOTYPE shownAs) {
        auto fields = std::tie(item, jewel, material, piece, useItem, skillInfo, merInfo, petInfo, ticketData, costume);
        std::get<std::shared_ptr<Record>&>(fields) = std::move(record);
        type = shownAs;
    }

    void Clear() override;
};

/// A floor in the dungeon lobby.
struct StageCellData : IReuseCellData {
    bool isSelect = false;
    const Tables::Dungeon* Dungeon = nullptr;

    void Clear() override { Dungeon = nullptr; }
};

/// A row of the world map's stage list.
struct WorldStageCellData : IReuseCellData {
    bool isSelect = false;
    bool isMonsterInfo = false;  ///< The row shows the stage's monsters.
    const Tables::Stage* stage = nullptr;
    bool isStageSlot = true;  ///< False for the monster rows.

    void Clear() override { stage = nullptr; }
};

/// A monster or a drop of a stage on the world map. The cell shows the first row that is set.
struct WorldStageRewardCellData : IReuseCellData {
    int count = 1;
    const Tables::Monster* monster = nullptr;
    const Tables::Jewel* jewel = nullptr;
    const Tables::Material* material = nullptr;
    const Tables::Item* item = nullptr;
    const Tables::UseItem* useItem = nullptr;

    /// Shows a use item or a material. Any other key sets only the count.
    void Set(int itemKey, int itemCount);
    void Set(const Tables::Monster* row);

    void Clear() override { Set(nullptr); }
};

/// A monster in the dungeon lobby.
struct MonsterSlotCellData : IReuseCellData {
    bool isSelect = false;
    int key = 0;
    std::int64_t Lv = 0;
    bool isType3 = false;  ///< The dungeon is a party training.
};

/// An expedition area.
struct DisPatchCellData : IReuseCellData {
    bool isSelect = false;
    const Tables::DispatchDungeon* dungeon = nullptr;

    void Clear() override { dungeon = nullptr; }
};

/// A tier of the season pass.
struct PassTicketCellData : IReuseCellData {
    int m_ChildCount = 0;  ///< Position within its tab.
    bool isGetItem = false;
    bool isAchieveGoal = false;
    int itamAmount = 0;  ///< The quantity shown.
    int needValue = 0;   ///< The goal, scaled by the pass's round.

    /// Shows one diamond in `itemslot`.
    void InitData(ItemSlot& itemslot) const;
};

/// A title in the character panel.
struct CharInfoTitleListCellData : IReuseCellData {
    const Tables::Collection_title* titleTb = nullptr;
};

}  // namespace vorlane
