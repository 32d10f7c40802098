// Neutral bodies of classes that are declared but not built yet.

#include "game/content/shop/MileageStoneConfig.h"

namespace vorlane {
void MileageStoneConfig::Apply(const Json&) {}
}  // namespace vorlane

#include "game/content/shop/ShopBlockConfig.h"

namespace vorlane {
void ShopBlockConfig::NotifyChanged() {}
}  // namespace vorlane

#include "game/content/shop/AllGoodsInfoSlot.h"

namespace vorlane {

void AllGoodsInfoSlot::UpdateGoodsCount(GOODS_TYPE goodsType, std::uint64_t count) {}

void AllGoodsInfoSlot::UpdateTicketCount(const TicketData& ticketData) {}

}  // namespace vorlane

#include "game/content/shop/UIPayShop.h"

namespace vorlane {

void UIPayShop::UpdateSlot() {}

}  // namespace vorlane

#include "game/content/shop/UIPassTickey.h"

namespace vorlane {

void UIPassTickey::RefreshRoundData() {}

}  // namespace vorlane

#include "game/content/shop/ShopLimitConfig.h"

namespace vorlane {

int ShopLimitConfig::ClampLimit(int tableLimit) {
    return std::numeric_limits<int>::max();
}

}  // namespace vorlane

#include "game/content/shop/MileageLogger.h"

namespace vorlane {

void MileageLogger::Log(std::int64_t delta, std::int64_t before, std::int64_t after) {}

}  // namespace vorlane

#include "game/content/shop/MonthlyPassManager.h"

namespace vorlane {

void MonthlyPassManager::GrantDailyIfDue() {}

}  // namespace vorlane

#include "game/content/shop/MonthlyPassManager.h"

namespace vorlane {

double MonthlyPassManager::Percent(BUFF_STAT stat, Ref<ObjectControl> target) {
    return 0;
}

}  // namespace vorlane

#include "game/content/shop/ShopSaleConfig.h"

namespace vorlane {

bool ShopSaleConfig::HasOpenEnd(int bmKey) {
    return false;
}

}  // namespace vorlane

#include "game/content/shop/UIPassTickey.h"

namespace vorlane {

void UIPassTickey::DataUpdate(PassTicketTab tab) {}

}  // namespace vorlane
