/*
 * Looks up what a skill's next step costs and checks it against the level cap, the materials or
 * pieces held and the gold balance. CanLevelUp and CanAwaken build on the price lookups. Nothing
 * here spends or changes a skill; the caller does that after asking.
 */
#include "game/content/hero/SkillGrowth.h"

#include "base/Format.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/talents/SkillLevelExt.h"

namespace vorlane {

int SkillGrowth::LevelCap(const SkillInfo& skill) {
    // A skill awakened twice is capped at 10 * (2 + 1) = 30.
    return kLevelsPerAwakening * (skill.AwakenCount + 1);
}

const Tables::InGamePrice* SkillGrowth::LevelPrice(const SkillInfo& skill) {
    const Tables::Skill* row = Tables::Skill::Get(skill.key);
    if (!row) return nullptr;
    DataTableLoader::EnsureInGamePriceLoaded();
    // The key uses the level being left: a tier 3 skill at level 7 reads "SkillLvCost_Rank3_7".
    const auto* price = Tables::InGamePrice::Get(Format("SkillLvCost_Rank{0}_{1}", row->SkillTier, skill.level));
    // A row whose goods quantity is zero counts as no price.
    return price && price->demandGoodsQty != 0 ? price : nullptr;
}

const Tables::InGamePrice* SkillGrowth::AwakenPrice(const SkillInfo& skill) {
    DataTableLoader::EnsureInGamePriceLoaded();
    return Tables::InGamePrice::Get(Concat("SkillAwakeCost_", skill.AwakenCount + 1));
}

bool SkillGrowth::CanLevelUp(const SkillInfo& skill) {
    const Tables::InGamePrice* price = LevelPrice(skill);
    // LevelPrice ignores the cap, so a skill waiting for an awakening can have a price and still
    // be refused here.
    if (!price || !skill.isGet || skill.level >= LevelCap(skill)) return false;
    for (std::size_t i = 0; i < price->demandItemKey.size(); ++i) {
        if (UIInventory::MaterialHeld(price->demandItemKey[i]) < ValueAt(price->demandItemQty, i)) return false;
    }
    return Growth::CanPay(ToInt(GOODS_TYPE::GOLD), SkillLevelExt::GoldOf(price));
}

bool SkillGrowth::CanAwaken(const SkillInfo& skill) {
    const Tables::InGamePrice* price = AwakenPrice(skill);
    return price && skill.isGet && skill.Piece >= price->demandPieceQty &&
           Growth::CanPay(ToInt(GOODS_TYPE::GOLD), price->demandGoodsQty);
}

}  // namespace vorlane
