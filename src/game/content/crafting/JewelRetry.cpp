// The jewel crafting panel's offers to roll failed crafts again, and the free retry itself.

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

// Limit, in seconds of unscaled time, on how long the free retry waits for a running craft; after
// that it rolls even if isManufacturing is still set.
constexpr float kMostWaitForCraft = 30;

void Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

/// The failure text: what the craft used up, under the product's name.
std::string FailText(const CraftRetry& record) {
    std::string material;
    // Only the first material key is named, even when the recipe takes several. For a jewel record
    // the key is tried as a jewel and then as a material; otherwise it is looked up as a material
    // straight away. If nothing matches, material stays empty and the text without a material is
    // used.
    if (record.item && !record.item->MaterialKey.empty()) {
        const int key = record.item->MaterialKey[0];
        const Tables::Jewel* jewel = record.jewel ? Tables::Jewel::Get(key) : nullptr;
        if (jewel) {
            material = UiManager::GetText(jewel->JewelName);
        } else if (const Tables::Material* row = Tables::Material::Get(key)) {
            material = UiManager::GetText(row->MaterialName);
        }
    }
    const std::string text = material.empty() ? UiManager::GetText("UI_Craft_FailDescNoMat")
                                              : Utility::FmtSafe(UiManager::GetText("UI_Craft_FailDesc"), material);
    return CraftBusyGate::Named(record.item, text);
}

}  // namespace

// The recipe and tab are read from the panel here, when the offer is made, and not when the player
// answers it.
std::shared_ptr<UIManufacturingJewel::JewelRetry> UIManufacturingJewel::NewRetry(int count) {
    return CraftRetryRules::NewRetry(count, targetProductionItemTb, currentTabIndex != 0);
}

bool UIManufacturingJewel::BlockForPendingRetry() {
    return CraftRetryRules::BlockForPendingRetry(pendingRetry);
}

void UIManufacturingJewel::OfferAdRetry() {
    OpenManufacturingFailObj();
    const std::shared_ptr<JewelRetry> record = NewRetry(manufacturingCount);
    // Set before the popup routine starts, so BlockForPendingRetry already gets the record during
    // the RETRY_ARM_SEC delay.
    if (CraftRetryRules::HoldsNextCraft(*record)) pendingRetry = record;
    Start(ShowFailAdRetryPopup(record));
}

// Only the failed part is offered again: of 10 crafts with 7 successes, the record gets a count of
// 3. With no failures there is nothing to offer.
void UIManufacturingJewel::OfferPartialRetry(int successes, int failures) {
    if (failures <= 0 || !AccountManager::Instance()) return;
    const std::shared_ptr<JewelRetry> record = NewRetry(failures);
    if (CraftRetryRules::OwnsAdFree()) pendingRetry = record;
    Start(ShowPartialRetryPopup(successes, record));
}

// The record is taken by value, so the coroutine shares ownership of it across its waits, even if
// pendingRetry changes.
Routine UIManufacturingJewel::ShowFailAdRetryPopup(std::shared_ptr<JewelRetry> record) {
    co_await RealSeconds(RETRY_ARM_SEC);
    SetShown(failPanel, false);
    co_await CraftRetryRules::OfferFailedRetry(Ref<UIManufacturingJewel>(this), record, FailText(*record), Busy(),
                                               FreeRetry());
}

Routine UIManufacturingJewel::ShowPartialRetryPopup(int successes, std::shared_ptr<JewelRetry> record) {
    co_await RealSeconds(RETRY_ARM_SEC);
    // record->count is the number of failures handed to OfferPartialRetry, so the text gets
    // successes first and failures second.
    const std::string text = CraftBusyGate::Named(
        record->item,
        Utility::FmtSafe(UiManager::GetText("UI_BlacksmithShop_Results_Information"), successes, record->count));
    co_await CraftRetryRules::OfferPartialRetry(record, text, Busy(), FreeRetry());
}

CraftRetryRules::Test UIManufacturingJewel::Busy() {
    // The Ref is tested on each call, so without a panel the answer is "not busy".
    return [self = Ref<UIManufacturingJewel>(this)] { return self && self->isManufacturing; };
}

CraftRetryRules::RetryAction UIManufacturingJewel::FreeRetry() {
    return [self = Ref<UIManufacturingJewel>(this)](std::shared_ptr<JewelRetry> chosen) {
        if (self) self->RetryManufactureFree(std::move(chosen));
    };
}

void UIManufacturingJewel::RetryManufactureFree(std::shared_ptr<JewelRetry> record) {
    if (!record || record->used || record->closed || record->count < 1 || !record->item) return;
    // Marked before the routine starts, so a second call with the same record stops at the check
    // above. The routine gets plain values and no longer needs the record.
    record->used = true;
    Start(RetryManufactureFreeRoutine(record->count, record->item, record->jewel));
}

Routine UIManufacturingJewel::RetryManufactureFreeRoutine(int count, const Tables::ProductionItem* recipe, bool jewel) {
    const double until = Time::Unscaled() + kMostWaitForCraft;
    while (isManufacturing && Time::Unscaled() < until) co_await NextFrame();

    // Raised before the one-second pause, so Busy() answers true and reforge rows ignore clicks
    // until the result is known. Each way out below has to lower it again.
    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    co_await RealSeconds(1);

    // Checked after the waits, since the recipe may have closed in the meantime.
    if (!IsOpenRecipe(recipe)) {
        isManufacturing = false;
        Toast(MythicOpenConfig::LockedMsg());
        co_return;
    }
    int successes = 0;
    // Every attempt is rolled on its own: a count of 3 that rolls hit, miss, hit gives 2
    // successes.
    for (int attempt = 0; attempt < count; ++attempt) successes += RateEvent::CraftRoll(recipe) ? 1 : 0;

    NetworkManager& net = *NetworkManager::Instance();
    if (successes == 0) {
        isManufacturing = false;
        OpenManufacturingFailObj(recipe);
        net.SaveLog("제작", "광고 재도전 실패", "", "");
        co_return;
    }
    // Handed to the grant call as its callback. On the success path isManufacturing is lowered
    // only here, so the panel stays busy until this runs. The checkpoint comes last, after the
    // panel, badges and list are updated.
    const auto granted = [this, successes, count, recipe] {
        isManufacturing = false;
        SetSuccessInfoPanel(successes, count - successes, recipe);
        CheckNotiImg();
        MainMenuNotiImg();
        recipeList->Refresh();
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        SaveCheckpoint::Commit("craft-retry");
    };
    // The flag kept in the record, not the tab now open, decides which inventory receives the
    // items.
    if (jewel) {
        net.AddJewel({recipe->ResultItem}, {successes}, "광고재도전", granted);
    } else {
        net.AddMaterial({recipe->ResultItem}, {successes}, "광고재도전", granted);
    }
    net.SaveLog("제작", "광고 재도전 성공", "", Format("[성공 개수 : {0}]", successes));
}

}  // namespace vorlane
