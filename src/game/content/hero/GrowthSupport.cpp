/*
 * Gives the growth screens shared helpers for held buttons, spend logs, balances, icons, guide
 * missions and sounds, and keeps no state beyond the button or log it is given.
 */
#include "game/content/hero/GrowthSupport.h"

#include "engine/Time.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {

bool Growth::HeldButton::Step() {
    if (!pressed) return false;
    // Time builds up only while pressed. With steps of 0.25 seconds the fourth reaches exactly 1
    // and returns false, and the fifth is the first to repeat.
    seconds += Time::FixedDelta();
    return IsRepeating();
}

void Growth::RecordSpend(SpendLog& log, int key, std::uint64_t held, std::uint64_t amount) {
    if (log.contains(key)) {
        log[key].After -= amount;
    } else {
        log[key].LoginfoSet(held, amount);
    }
}

std::uint64_t Growth::Balance(int goodsKey) {
    const bool isPriced = goodsKey >= ToInt(GOODS_TYPE::GOLD) && goodsKey <= ToInt(GOODS_TYPE::PURIFIED_STONE);
    return isPriced ? AccountManager::Instance()->GoodsBalance(goodsKey) : 0;
}

bool Growth::CanPay(int goodsKey, std::int64_t price) {
    // A plain >= would turn a negative price into a huge unsigned number; this compares the true
    // values, so a price of 0 or below can always be paid.
    return std::cmp_greater_equal(Balance(goodsKey), price);
}

std::string_view Growth::GoodsIcon(int goodsKey) {
    const Tables::Goods* goods = Tables::Goods::Get(goodsKey);
    return goods ? std::string_view(goods->GoodsIcon) : std::string_view();
}

void Growth::CountGuideMission(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->UpdateGuideMissionCount(type, subType, count);
}

void Growth::Play(SOUND_EFFECT effect) {
    SoundManager::Instance()->PlayEffect(effect);
}

}  // namespace vorlane
