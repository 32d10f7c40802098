// The features that take part in changes of the account's holdings, and in the loads, saves and wipes of its files,
// in the order in which they do.

#include "game/foundation/account/AccountHooks.h"
#include "game/foundation/save/SaveHooks.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/actions/ActionViews.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/events/AttendanceEvents.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/ShopLimitConfig.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/records/Enums.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

std::int64_t Negated(std::int64_t amount) {
    return SaturatingSub<std::int64_t>(0, amount);
}

bool CanBeOwed(int goodsKey) {
    const auto goods = static_cast<GOODS_TYPE>(goodsKey);
    return goods == GOODS_TYPE::DIA || goods == GOODS_TYPE::PURIFIED_STONE || goods == GOODS_TYPE::MILEAGE;
}

constexpr AccountHooks::GoodsFilter kGoodsFilters[] = {
    // The counter caps a spending at the balance, so it must see the old one.
    [](int goodsKey, std::int64_t amount) {
        if (amount < 0) UsageCounter::SpendGoods(goodsKey, Negated(amount));
        return amount;
    },
    // A gain of a currency that can be owed repays the debt first, and only the rest reaches the balance.
    [](int goodsKey, std::int64_t amount) {
        return CanBeOwed(goodsKey) ? ClawbackDebt::PayFrom(Concat('g', goodsKey), amount) : amount;
    },
    [](int goodsKey, std::int64_t amount) {
        if (goodsKey == ToInt(GOODS_TYPE::GOLD) && amount <= 0 && GameManager::Instance) {
            GameManager::Instance->AddQuestCount(QUEST_TYPE::USE_GOLD, Negated(amount));
        }
        return amount;
    },
};

constexpr AccountHooks::GoodsListener kGoodsListeners[] = {
    [](const GoodsChange& change) {
        if (change.goodsKey == ToInt(GOODS_TYPE::MILEAGE))
            MileageLogger::Log(change.amount, change.before, change.after);
    },
};

constexpr AccountHooks::TicketFilter kTicketGainFilters[] = {
    [](int ticketKey, int count) { return ClawbackDebt::PayFromDurable(ClawbackDebt::Ticket(ticketKey), count); },
};

constexpr AccountHooks::TicketSpent kTicketSpentListeners[] = {
    [](int ticketKey, int spent) { UsageCounter::SpendKey("t", ticketKey, spent); },
};

constexpr AccountHooks::MaterialAdded kMaterialAddedListeners[] = {
    [](int materialKey, int count) { ImmortalStats::OnMaterialAdded(materialKey, count); },
    // A reward of a companion's or a skill's material may let it grow now, as one brought in by the action service
    // does.
    [](int, int) {
        ActionViews::RefreshCompanionLists();
        ActionViews::RefreshSkillList();
    },
};

constexpr SaveHooks::LimitFilter kSavedLimitFilters[] = {
    // Until the remote overrides are in, no saved count is cut against a limit that one of them may still raise.
    [](int limit) { return ShopLimitConfig::ClampLimit(limit); },
};

constexpr SaveHooks::AccountStep kEquipmentLoaded[] = {
    [](AccountManager& account) { WingCostume::TrimLegacySlots(account); },
};

constexpr SaveHooks::Step kBeforeWholeSave[] = {
    [] { ImmortalStats::Flush(); },
    [] { UsageCounter::Flush(); },
};

constexpr SaveHooks::Step kNewDay[] = {
    [] { MonthlyPassManager::GrantDailyIfDue(); },
};

constexpr SaveHooks::Step kLogoutWipes[] = {
    [] { Preferences::DeleteKey(UIRestReward::KEY_PENDING_MIN); },
    [] { RestPreEntry::Clear(); },
    [] { AuthHelper::ClearEverSocialLinked(); },
};

}  // namespace

std::span<const AccountHooks::GoodsFilter> AccountHooks::GoodsFilters() {
    return kGoodsFilters;
}

std::span<const AccountHooks::GoodsListener> AccountHooks::GoodsListeners() {
    return kGoodsListeners;
}

std::span<const AccountHooks::TicketFilter> AccountHooks::TicketGainFilters() {
    return kTicketGainFilters;
}

std::span<const AccountHooks::TicketSpent> AccountHooks::TicketSpentListeners() {
    return kTicketSpentListeners;
}

std::span<const AccountHooks::MaterialAdded> AccountHooks::MaterialAddedListeners() {
    return kMaterialAddedListeners;
}

std::span<const SaveHooks::LimitFilter> SaveHooks::SavedLimitFilters() {
    return kSavedLimitFilters;
}

std::span<const SaveHooks::AccountStep> SaveHooks::EquipmentLoaded() {
    return kEquipmentLoaded;
}

std::span<const SaveHooks::Step> SaveHooks::BeforeWholeSave() {
    return kBeforeWholeSave;
}

std::span<const SaveHooks::Step> SaveHooks::NewDay() {
    return kNewDay;
}

std::span<const SaveHooks::Step> SaveHooks::LogoutWipes() {
    return kLogoutWipes;
}

int SaveHooks::SpecialAttendanceDays(int shipped) {
    if (!AttendanceEvents::AttendanceScheduled()) return shipped;
    return static_cast<int>(AttendanceEvents::AttendanceRows().size());
}

bool SaveHooks::Playing() {
    return NetworkManager::IsGameDataReady();
}

bool SaveHooks::TellPlayer(const std::string& text) {
    if (UISystem::Instance) {
        UISystem::Instance->SetMsg(text);
    } else if (TitleManager::Instance) {
        TitleManager::Instance->PopSystemMsg(text, true);
    } else {
        return false;
    }
    return true;
}

}  // namespace vorlane
