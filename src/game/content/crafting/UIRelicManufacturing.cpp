/*
 * Runs relic crafting: it lists the relic recipes, shows what the picked one needs, sends a batch
 * through NetworkManager and presents the result. A pick goes through SetManufacturingInfo to
 * SetMaterialCountTxt, which recomputes the shortage flag that the buttons obey.
 * OnClickManufaturing raises isManufacturing; the reply or FailManufacturingRelic lowers it,
 * settles the goods and refreshes the view. Failed attempts may then be offered as a free retry,
 * which RetryRelicFreeRoutine rolls here instead of sending. Callbacks hold a Ref to the panel and
 * test it, since it may be gone when they run.
 */
#include "game/content/crafting/UIRelicManufacturing.h"

#include <algorithm>
#include <optional>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/ManufactureTabMemory.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using Recipe = Tables::ProductionItem;

// Indexed by grade minus one, so it needs an entry for each grade that the craft's reply accepts,
// 1 to 5; grade 3 reads "rare_1".
constexpr std::array kPlaces = {"common_1", "advanced_1", "rare_1", "unique_1", "epic_1"};
// Seconds of unscaled time that a free retry waits for a running craft before it goes ahead
// anyway.
constexpr float kMostWaitForCraft = 30;

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

/// What the player owns of a material line: pieces from key 100000, materials from 1000; none for other keys.
std::optional<int> Owned(int key) {
    const AccountManager* account = AccountManager::Instance().Get();
    if (!account) return std::nullopt;
    if (key > 99999) {
        // A key that the table does not know gives nullopt, while a known one without a record
        // gives 0. CanManufactureOnce skips the first and fails on the second.
        if (!Tables::Piece::Get(key)) return std::nullopt;
        const auto piece = FindRecord(account->PieceList, &InvenPiece::PieceKey, key);
        return piece ? std::max(piece->Count, 0) : 0;
    }
    if (key >= 1000) {
        if (!Tables::Material::Get(key)) return std::nullopt;
        const auto material = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, key);
        return material ? std::max(material->Count, 0) : 0;
    }
    return std::nullopt;
}

std::string GradeLine(const Tables::Hallows& relic) {
    return Format(
        "[d8a35f]{0} : {1}[-]", Text("Production_Grade"),
        UiManager::GetGradeColor(
            relic.Hallows_Grade,
            Utility::FmtSafe(Text(Concat("UI_INVENTORY_ITEM_GRADE_", relic.Hallows_Grade)), relic.Hallows_Grade)));
}

/// Adds relics that the player made, saves them and files them in the collection.
void GrantRelics(const Tables::Hallows& relic, int count) {
    AccountManager& account = *AccountManager::Instance();
    std::shared_ptr<InvenRelic> owned = FindRecord(account.RelicList, &InvenRelic::RelicKey, relic.key);
    if (!owned) {
        owned = std::make_shared<InvenRelic>();
        owned->RelicKey = relic.key;
        account.RelicList.push_back(owned);
    }
    // Added in 64 bits and capped, so a count near the int limit stays there instead of wrapping
    // to a negative one.
    owned->Count = std::min<std::int64_t>(std::int64_t{owned->Count} + count, std::numeric_limits<int>::max());
    account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::RELIC);
    LocalDataManager::Instance()->SaveRelics();
}

}  // namespace

// ---- Life ----

void UIRelicManufacturing::OnStart() {
    RelicGrid->SetCellFactory(ManufacturingSlot::Make);
    SetShown(ResultEffectObj, false);
    if (const Ref<ScrollView> view = RelicGrid->View()) originScrollViewSize = UiElement::Of(view->node)->Size();
    SetRelicList();
    RefreshDots();
}

// Late, and once as it opens, so that a popup opened after the screen changed while it was closed is drawn fitted.
void UIRelicManufacturing::OnOpenLateFrame() {
    ArrangeDetail(node->Find("Detail"));
    const Ref<ScrollView> view = RelicGrid ? RelicGrid->View() : nullptr;
    if (!view) return;
    const Vec2 size = UiElement::Of(view->node)->Size();
    if (size == originScrollViewSize) return;
    originScrollViewSize = size;
    for (const Ref<RecyclingCell>& cell : RelicGrid->Cells()) {
        if (const Ref<ManufacturingSlot> slot = cell->node->Get<ManufacturingSlot>())
            slot->RorrespondResolution(size.x);
    }
    RelicGrid->Refresh();
}

void UIRelicManufacturing::RefreshDots() {
    const bool craftable = CheckRelicInfoNoti();
    SetShown(NotiImage, craftable);
    CheckRelicTabNotiImg(craftable);
    // The jewel dot is copied from the other panel's present state, not computed again; while that
    // panel does not exist, its tab's mark is left as it was.
    if (const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance) {
        CheckJewelTabNotiImg(jewel->JewelTabNotiImg && jewel->JewelTabNotiImg->ActiveSelf());
    }
    MainMenuNotiImg();
}

void UIRelicManufacturing::PopupOpen() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::RELIC_MANUFACTURING;
    SetActiveChildObj(true);
    for (const Ref<Node>& view : {SuccessPanel, FailPanel}) SetShown(view, false);
    SetShown(ResultEffectObj, false);
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
    const Ref<UIRelicManufacturing> self(this);
    // The list is filled again once the inventory has arrived, so that counts and dots rest on
    // fresh holdings. The panel may be gone by then, hence the test of self.
    NetworkManager::Instance()->InitInventory([self] {
        if (!self) return;
        SetShown(self->NotEnoughObj, false);
        self->SetRelicList();
        if (UIGuideMisstion::Instance) {
            UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 13, 1);
        }
        self->RefreshDots();
        if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(Ref<UIPopup>(self));
    });
}

void UIRelicManufacturing::PopupClose() {
    // Saved first, while the grid and the pick still stand as the player left them;
    // SelectFirstLater tries to restore them at the next opening.
    ManufactureTabMemory::SaveRelic(RelicGrid, targetProductionItemTb);
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    OnClickCloseResult(SuccessPanel);
    OnClickCloseResult(FailPanel);
    SetActiveChildObj(false);
}

bool UIRelicManufacturing::StepBack() {
    // One shown result is closed per step, success before fail. True tells the caller that the
    // step is used up, so OnTouchBack then leaves the panel open.
    for (const Ref<Node>& view : {SuccessPanel, FailPanel}) {
        if (IsPanelShown(view)) {
            OnClickCloseResult(view);
            return true;
        }
    }
    return false;
}

void UIRelicManufacturing::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// ---- The list and the pick ----

void UIRelicManufacturing::SetRelicList() {
    RelicGrid->Clear();
    int index = 0;
    for (const Recipe& recipe : Recipe::data()) {
        if (recipe.ProductionClassification != static_cast<int>(PRODUCTITEM::RELIC)) continue;
        auto record = std::make_shared<ManufacturingCellData>();
        record->m_Index = index++;
        record->Key = recipe.key;
        RelicGrid->Add(record);
    }
    RelicGrid->Refresh();
    // Restart replaces a selection still waiting, so filling the list twice in a row, as OnStart
    // and PopupOpen can do, ends in one pick.
    Restart(firstSelection, SelectFirstLater());
}

Routine UIRelicManufacturing::SelectFirstLater() {
    // Gives the grid a frame to build its cells. The routine then holds back during a craft,
    // because a new pick would change the recipe and count by which the result is charged and a
    // retry is recorded.
    co_await NextFrame();
    while (isManufacturing) co_await NextFrame();
    if (ManufactureTabMemory::TryRestoreRelic(RelicGrid, Ref<UIRelicManufacturing>(this))) co_return;
    const Ref<RecyclingCell> first = RelicGrid->Count() > 0 ? RelicGrid->CellOf(0) : nullptr;
    if (!first) co_return;
    if (const Ref<ManufacturingSlot> slot = first->node->Get<ManufacturingSlot>()) {
        slot->OnClickSlot();
        SetShown(slot->SelectObj, true);
    }
}

void UIRelicManufacturing::SetManufacturingInfo(const Recipe* recipe) {
    if (!recipe) return;
    manufacturingCount = 1;
    targetProductionItemTb = recipe;
    const Tables::Hallows* relic = Tables::Hallows::Get(recipe->ResultItem);
    if (!relic) return;
    TargetItemSlot->SetSlotInfo(relic->key, 1);
    ResultItemSlot->SetSlotInfo(relic->key, 1);
    TargetNameTxt->SetText(Text(relic->Hallows_Name));
    TargetTypeTxt->SetText(Format("[d8a35f]{0} : [f3e2b9]{1}[-]", Text("Ui_Hallows_Kind"), Text("UI_Hallows_TITLE")));
    TargetGradeTxt->SetText(GradeLine(*relic));
    TargetRetentionEffectTxt->SetText(UIRelicEnhancement::GetItemOptionInfoTxt(relic, 0));
    TargetMaunfacturingPercentageTxt->SetText(RateEvent::CraftProbText(recipe));
    SetMaterialCountTxt();
}

void UIRelicManufacturing::RefreshRateText() {
    if (targetProductionItemTb && TargetMaunfacturingPercentageTxt) {
        TargetMaunfacturingPercentageTxt->SetText(RateEvent::CraftProbText(targetProductionItemTb));
    }
}

// Recomputes the figures that depend on the count and sets isNotEnoughMaterial anew, so it has to
// follow each change of the count, the pick or the holdings.
void UIRelicManufacturing::SetMaterialCountTxt() {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    const int count = manufacturingCount;
    isNotEnoughMaterial = false;
    MinBtn->SetGreyed(count == 1);
    MinusBtn->SetGreyed(count == 1);

    for (std::size_t line = 0; line < MaterialObjList.size(); ++line) {
        const bool used = line < recipe->MaterialKey.size();
        SetShown(MaterialObjList[line], used);
        if (!used) continue;
        const int key = recipe->MaterialKey[line];
        MaterialItemSlotList[line]->SetEmpty();
        if (key >= 1000) MaterialItemSlotList[line]->SetSlotInfo(key, 1);
        // With 3 needed per craft and a count of 4, need is 12; owning 10 shows "10/12" in the
        // shortage colour and sets the flag. A key that Owned does not know counts as 0 owned.
        const std::int64_t need = std::int64_t{NeedAt(*recipe, line)} * count;
        const std::int64_t owned = Owned(key).value_or(0);
        const bool enough = owned >= need;
        MaterialCountTxtList[line]->SetText(Format(enough ? "[35c03b]{0}[-]/{1}" : "[FF8251]{0}[-]/{1}", owned, need));
        if (!enough) isNotEnoughMaterial = true;
    }
    // The order matters: Max and Plus go by materials alone, as the price is checked after them.
    // Too few goods by themselves grey just the craft button.
    MaxBtn->SetGreyed(isNotEnoughMaterial);
    PlusBtn->SetGreyed(isNotEnoughMaterial);
    ResultItemCountTxt->SetText(Format("X{0}", count));

    const std::int64_t cost = std::int64_t{recipe->ProductionGoodsCost} * count;
    const bool goodsShort = OwnedGoods(recipe->ProductionGoodsKey) < cost;
    if (const Tables::Goods* goods = Tables::Goods::Get(recipe->ProductionGoodsKey)) CostImg->Set(goods->GoodsIcon, "");
    CostTxt->SetText(goodsShort ? Format("[FF0000]{0:#,0}[-]", cost) : Format("{0:#,0}", cost));
    if (goodsShort) isNotEnoughMaterial = true;
    ManufacturingBtn->SetGreyed(isNotEnoughMaterial);
}

void UIRelicManufacturing::OnClickPlus() {
    // The flag stops growth past the first count that cannot be paid: owning 10 with 3 needed, a
    // count of 3 can go to 4, which is short, and no further.
    if (!targetProductionItemTb || isNotEnoughMaterial || manufacturingCount >= MAX_MANUFACTURE) return;
    ++manufacturingCount;
    SetMaterialCountTxt();
}

void UIRelicManufacturing::OnClickMinus() {
    if (manufacturingCount <= 1) return;
    --manufacturingCount;
    SetMaterialCountTxt();
}

void UIRelicManufacturing::OnClickMin() {
    manufacturingCount = 1;
    SetMaterialCountTxt();
}

void UIRelicManufacturing::OnClickMax() {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    const int most = MostCrafts(
        *recipe,
        [](int key) -> std::optional<std::int64_t> {
            const std::optional<int> owned = Owned(key);
            return owned ? std::optional<std::int64_t>(*owned) : std::nullopt;
        },
        MAX_MANUFACTURE);
    // When nothing can be made, the count and the labels stay as they are. CountAffordable relies
    // on this by setting the count to 1 beforehand.
    if (most == 0) return;
    manufacturingCount = most;
    SetMaterialCountTxt();
    // Has to follow SetMaterialCountTxt, which un-greys both when the materials cover the count.
    // The next change of the count sets them again.
    MaxBtn->SetGreyed(true);
    PlusBtn->SetGreyed(true);
}

// ---- Red dots ----

bool UIRelicManufacturing::CanManufactureOnce(const Recipe* recipe) {
    if (!recipe || !AccountManager::Instance()) return false;
    for (std::size_t line = 0; line < recipe->MaterialKey.size(); ++line) {
        const int need = NeedAt(*recipe, line);
        // Lines that need nothing, and keys that Owned does not know, do not stand in the way of
        // the dot.
        if (need < 1) continue;
        const std::optional<int> owned = Owned(recipe->MaterialKey[line]);
        if (owned && *owned < need) return false;
    }
    return HasGoodsForOnce(recipe);
}

bool UIRelicManufacturing::CheckRelicInfoNoti() {
    return std::ranges::any_of(Recipe::data(), [](const Recipe& recipe) {
        return recipe.ProductionClassification == static_cast<int>(PRODUCTITEM::RELIC) && CanManufactureOnce(&recipe);
    });
}

// ---- Crafting ----

bool UIRelicManufacturing::CountAffordable() {
    SetMaterialCountTxt();
    if (!isNotEnoughMaterial) return true;
    const int asked = manufacturingCount;
    if (asked > 1) {
        // Asking for 10 with enough for 4 goes on with 4 and says so. The count drops to 1 first
        // because OnClickMax may leave it alone; the SetMaterialCountTxt after it then judges that
        // single craft, price included.
        manufacturingCount = 1;
        OnClickMax();
        SetMaterialCountTxt();
        if (!isNotEnoughMaterial) {
            if (manufacturingCount < asked) {
                ActiveResultFailObj(Utility::FmtSafe(
                    UiText::Get("UiMsg_Craft_CountAdjusted", "재료가 부족해 제작 수량을 {0}개로 맞춰 제작합니다.",
                                "Not enough materials — crafting {0} instead."),
                    manufacturingCount));
            }
            return true;
        }
        // No smaller batch is possible either, so the asked count and its figures come back before
        // the message.
        manufacturingCount = asked;
        SetMaterialCountTxt();
    }
    ActiveResultFailObj(Format("[FE8989]{0}[-]", Text("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL")));
    return false;
}

void UIRelicManufacturing::ChargeGoods(int count) {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    // Widened before the product: 3,000,000 per craft times 999 is 2,997,000,000, more than a
    // 32-bit int holds.
    AccountManager::Instance()->AddGoods(recipe->ProductionGoodsKey,
                                         -std::int64_t{recipe->ProductionGoodsCost} * count);
    NetworkManager::Instance()->RenewalGoods();
}

void UIRelicManufacturing::OnClickManufaturing() {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe || !Tables::Hallows::Get(recipe->ResultItem) || isManufacturing) return;
    // A retry still pending can block a new craft. CountAffordable comes last among the tests,
    // since it can change the count and show a message.
    if (CraftRetryRules::BlockForPendingRetry(pendingRetry)) return;
    if (!CountAffordable()) return;

    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    // Read after CountAffordable, which may have lowered it, and captured so that the reply counts
    // the batch as it was sent.
    const int count = manufacturingCount;
    const Ref<UIRelicManufacturing> self(this);
    NetworkManager::Instance()->RelicManufacturing(recipe->key, count, [self, recipe, count](int made) {
        if (!self) return;
        UIRelicManufacturing& panel = *self;
        const Tables::Hallows* relic = Tables::Hallows::Get(recipe->ResultItem);
        panel.resultHallowTb = relic;
        // Goods are paid for each attempt, not each success: 10 asked and 7 made charges 10 and
        // leaves 3 for the retry offer. The charge precedes the redraw so that the labels show
        // what is left.
        panel.ChargeGoods(count);
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        panel.SetMaterialCountTxt();
        panel.isManufacturing = false;
        if (UIRelicEnhancement::OwnedRelic(relic->key)) NetworkManager::Instance()->CollectionSlotUpdate(6, relic->key);
        panel.SuccessManufacturingRelic(made, count - made);
        panel.OfferRelicPartialRetry(made, count - made);
        panel.RelicGrid->Refresh();
        panel.RefreshDots();
        NetworkManager::Instance()->SaveLog("제작", "유물 제작 성공", "",
                                            Format("[제작 성공 : {0}, 성공 개수 : {1}, 실패 개수 : {2}]",
                                                   CraftBusyGate::ProductName(recipe), made, count - made));
        if (relic->Hallows_Grade >= 1 && relic->Hallows_Grade <= 5) {
            FirebaseManager::LogEvent("Sacred", "place", kPlaces[relic->Hallows_Grade - 1]);
        }
    });
    // Stands outside the callback, so the quest counts the attempts sent, whatever number of them
    // succeeds.
    GameManager::AddQuestCount(QUEST_TYPE::MANUFACTURING, count);
}

void UIRelicManufacturing::ShowFading(const Ref<Node>& view) {
    if (!view) return;
    view->SetActive(true);
    // The zero-length tween makes the view transparent at once, so the fade-in starts from nothing
    // even if the view was left visible.
    TweenAlpha::Begin(view, 0, 0);
    TweenAlpha::Begin(view, 0.1f, 1, 2.5f);
}

void UIRelicManufacturing::SuccessManufacturingRelic(int resultCount, int failCount) {
    // The caller has to set resultHallowTb first; without it nothing is shown or committed.
    const Tables::Hallows* relic = resultHallowTb;
    if (!relic) return;
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::MANUFACTURE, 1, resultCount,
                                                           relic->Hallows_Grade);
    }
    // By this point the reply has charged the goods, or a free retry has granted its relics, so
    // the checkpoint comes after those changes and before the result is shown.
    SaveCheckpoint::Commit("craft-relic");
    PlayResultEffect("success", RESULT_EFFECT_SEC);
    ShowFading(SuccessPanel);
    if (SuccessEffect) SuccessEffect->Play();
    SuccessItemSlot->SetSlotInfo(relic->key, 1);
    SuccessCountTxt->SetText(Format("X{0}", resultCount));
    SuccessItemType->SetText(Format("[d8a35f]{0} : [f3e2b9]{1}[-]", Text("Ui_Hallows_Kind"), Text("Ui_Hallows_Type")));
    SuccessNameTxt->SetText(Text(relic->Hallows_Name));
    SuccessGradeTxt->SetText(GradeLine(*relic));
    SuccessRetentionEffectTxt->SetText(
        UIRelicEnhancement::GetItemOptionInfoTxt(relic, 0) + "\n\n" +
        Utility::FmtSafe(Text("UI_BlacksmithShop_Results_Information"), resultCount, failCount));
}

// A true offerAd charges the goods of the batch and prepares a retry. A free retry that fails
// again passes false, so it costs nothing and is not offered once more.
void UIRelicManufacturing::FailManufacturingRelic(bool offerAd, const Recipe* recipe) {
    isManufacturing = false;
    PlayResultEffect("fail", RESULT_EFFECT_SEC);
    ShowFading(FailPanel);
    std::string name = recipe ? CraftBusyGate::ProductName(recipe) : std::string();
    if (name.empty()) name = TargetNameTxt->Text();
    FailPanelItemName->SetText(Format("[FFFBED]{0}[-]", name));

    std::shared_ptr<RelicRetry> record;
    if (offerAd) {
        record = CraftRetryRules::NewRetry(manufacturingCount, targetProductionItemTb, false);
        // Set before the popup's delay, so that BlockForPendingRetry already sees it if the craft
        // button is pressed during the wait.
        if (CraftRetryRules::HoldsNextCraft(*record)) pendingRetry = record;
        ChargeGoods(manufacturingCount);
    }
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
    SetMaterialCountTxt();
    isManufacturing = false;
    RelicGrid->Refresh();
    RefreshDots();
    if (record) Start(ShowRelicFailAdRetryPopup(record));
}

void UIRelicManufacturing::OnClickCloseResult(Ref<Node> panel) {
    if (!panel || !panel->ActiveSelf()) return;
    // The panel is hidden only when the fade ends. An inactive one is left alone, which lets
    // PopupClose call this for both results.
    TweenAlpha::Begin(panel, 0.1f, 0)->Then([panel] { SetShown(panel, false); });
}

void UIRelicManufacturing::ActiveResultFailObj(const std::string& message) {
    if (!NotEnoughObj) return;
    NotEnoughText->SetText(message);
    NotEnoughObj->SetActive(true);
    // Full opacity is restored first, as an earlier message may be half faded; this one then fades
    // over 2 seconds.
    TweenAlpha::Begin(NotEnoughObj, 0, 1);
    TweenAlpha::Begin(NotEnoughObj, 2, 0);
}

// ---- Retries ----

Routine UIRelicManufacturing::ShowRelicFailAdRetryPopup(std::shared_ptr<RelicRetry> record) {
    // The record comes by value, so the coroutine keeps it alive over this wait.
    co_await RealSeconds(RETRY_ARM_SEC);
    SetShown(FailPanel, false);
    std::string name = record->item ? CraftBusyGate::ProductName(record->item) : std::string();
    if (name.empty()) name = TargetNameTxt->Text();
    const std::string text =
        name.empty() ? Text("UI_Craft_FailDescNoMat") : Utility::FmtSafe(Text("UI_Craft_FailDesc"), name);
    co_await CraftRetryRules::OfferFailedRetry(Ref<UIRelicManufacturing>(this), record, text, Busy(), FreeRetry());
}

void UIRelicManufacturing::OfferRelicPartialRetry(int successes, int failures) {
    if (failures <= 0 || !AccountManager::Instance()) return;
    // The retry covers just the failed attempts: 10 crafted with 7 made gives a record for 3.
    const auto record = CraftRetryRules::NewRetry(failures, targetProductionItemTb, false);
    // Without OwnsAdFree the offer is still made, but the record is not set to hold up the next
    // craft.
    if (CraftRetryRules::OwnsAdFree()) pendingRetry = record;
    Start(ShowRelicPartialRetryPopup(successes, record));
}

Routine UIRelicManufacturing::ShowRelicPartialRetryPopup(int successes, std::shared_ptr<RelicRetry> record) {
    co_await RealSeconds(RETRY_ARM_SEC);
    const std::string text = CraftBusyGate::Named(
        record->item, Utility::FmtSafe(Text("UI_BlacksmithShop_Results_Information"), successes, record->count));
    co_await CraftRetryRules::OfferPartialRetry(record, text, Busy(), FreeRetry());
}

CraftRetryRules::Test UIRelicManufacturing::Busy() {
    // Holds a Ref instead of a plain this, as the question may outlast the panel; a panel that is
    // gone counts as idle.
    return [self = Ref<UIRelicManufacturing>(this)] { return self && self->isManufacturing; };
}

CraftRetryRules::RetryAction UIRelicManufacturing::FreeRetry() {
    return [self = Ref<UIRelicManufacturing>(this)](std::shared_ptr<RelicRetry> chosen) {
        if (self) self->RetryRelicFree(std::move(chosen));
    };
}

void UIRelicManufacturing::RetryRelicFree(std::shared_ptr<RelicRetry> record) {
    if (!record || record->used || record->closed || record->count <= 0) return;
    // Marked before the routine starts, so taking the same record twice runs one retry.
    record->used = true;
    Start(RetryRelicFreeRoutine(record));
}

Routine UIRelicManufacturing::RetryRelicFreeRoutine(std::shared_ptr<RelicRetry> record) {
    const Recipe* recipe = record->item ? record->item : targetProductionItemTb;
    const double until = Time::Unscaled() + kMostWaitForCraft;
    while (isManufacturing && Time::Unscaled() < until) co_await NextFrame();
    // Raised after the wait above, which would otherwise wait for itself. It keeps new crafts out
    // during the second of delay.
    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    co_await RealSeconds(1);

    const Tables::Hallows* relic = recipe ? Tables::Hallows::Get(recipe->ResultItem) : nullptr;
    int successes = 0;
    // Each attempt is rolled by itself: a count of 3 with hit, miss, hit gives 2 successes and 1
    // failure. Goods are not charged for it.
    for (int attempt = 0; attempt < record->count; ++attempt) successes += RateEvent::CraftRoll(recipe) ? 1 : 0;
    // A recipe without a known relic is handled like a batch without a success;
    // FailManufacturingRelic lowers isManufacturing on this path.
    if (successes == 0 || !relic) {
        FailManufacturingRelic(false, recipe);
        co_return;
    }
    resultHallowTb = relic;
    GrantRelics(*relic, successes);
    NetworkManager::Instance()->CollectionSlotUpdate(6, relic->key);
    isManufacturing = false;
    // Failures left after a free retry are shown but not offered again, since
    // OfferRelicPartialRetry is not called here.
    SuccessManufacturingRelic(successes, record->count - successes);
    RelicGrid->Refresh();
    RefreshDots();
}

}  // namespace vorlane
