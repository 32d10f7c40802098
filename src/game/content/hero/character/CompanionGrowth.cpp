// Level-ups and awakenings. Each changes the account and saves what it spent with what it bought; closing the details
// renews and logs them together.
#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/CompanionControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/ColleagueUpgradeInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Takes a companion's level-ups and awakenings from the button to the saved account. A step first
// compares its price with what is held, then spends and raises the record inside one save
// transaction, and last redraws the popup. Steps add to levelUpCount or awakeCount and note their
// spending in a dictionary of their own. Closing the details sends the companion on show to the
// server, and the reply refills the list, writes the logs and sets the counts back to 0. The
// target must therefore stay set until the commit has started.
constexpr double kSecondsBetweenCloses = 0.3;

// The guide's sub-types.
constexpr int kGuideMercenaryLevel = 21;
constexpr int kGuidePetLevel = 31;
constexpr int kGuideMercenaryAwake = 11;
// The same 21 as a mercenary's level-up; the mission type sent with it keeps the two apart, AWAKE
// here and ENHANCE_OR_LEVELUP there.
constexpr int kGuidePetAwake = 21;

bool HasGoodsFor(const Tables::InGamePrice& price) {
    return Growth::CanPay(price.demandGoodsType, price.demandGoodsQty);
}

/// The key of the text that tells why the step cannot be paid for; null when it can. A material asked for 0 times is
/// never short, held or not.
const char* LevelUpShortage(const Tables::InGamePrice& price) {
    // Goods are looked at first, so a player short of both goods and materials is told about the
    // goods.
    if (!HasGoodsFor(price)) return "UI_NOT_ENOUGH_COST";
    // Keys and quantities are paired by index, so both lists must have the same length.
    // PayForLevelUp checks that with IsLevelUpCostValid before it calls this.
    for (std::size_t i = 0; i < price.demandItemKey.size(); ++i) {
        if (price.demandItemQty[i] <= 0) continue;
        if (UIInventory::MaterialHeld(price.demandItemKey[i]) < price.demandItemQty[i]) {
            return "UI_COLLEAGUE_NOT_ENOUGH_MATERIAL";
        }
    }
    return nullptr;
}

// Null means payable, as in LevelUpShortage. The first shortage found is the one told: with 40
// pieces held and 50 asked, the text is about pieces even if stones and goods are short too.
const char* AwakeShortage(const Companion& companion, const Tables::InGamePrice& price, int pieces, int stones) {
    if (companion->PieceCount < pieces) return "UI_COLLEAGUE_NOT_ENOUGH_PIECE";
    if (CostumeRevealGate::StoneHave() < stones) return "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL";
    return HasGoodsFor(price) ? nullptr : "UI_NOT_ENOUGH_COST";
}

/// Saves the companions of one kind and the goods. Inside a step's transaction, with the materials it spent, so that
/// a kill keeps all of the step or none of it, whatever else saves the goods or the materials while the details are
/// open.
void SaveStep(bool isPet) {
    LocalDataManager& store = *LocalDataManager::Instance();
    isPet ? store.SavePet() : store.SaveMercenary();
    store.SaveGoods();
}

void LogUse(int& steps, OrderedMap<int, LogInfo>& records, const char* reason) {
    // Reads the count and clears it in one go, so steps already logged are not logged again by a
    // later commit. A kind of step that was not taken leaves no log.
    if (std::exchange(steps, 0) <= 0) return;
    GameManager::UseItemSaveLog(records, reason);
    AccountManager::Instance()->CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COLLEAGUE, true);
}

}  // namespace

// ---- Level-ups ----

void UICharInfo::PressLevelUpBtnPress() {
    // Taken before the first step, because the release compares the team's power with it. However
    // many levels the press brings, one difference is shown.
    levelUpBeforePower = GameManager::CalculateTeamPower();
    // Must be set before the step: a step that fails calls the release itself, and the release
    // renews the power only while this flag is up.
    levelUpBtnPress = true;
    ColleagueLevelUp();
}

// Runs when the finger lifts, when a step fails and when the details close during a hold. It takes
// its flags with exchange, so a second call after a failed step does nothing more.
void UICharInfo::ReleaseLevelUpBtnPress() {
    const bool wasHeld = std::exchange(levelUpBtnPress, false);
    levelUpBtnPressTime = 0;
    // Steps only mark the list as dirty and it is refilled once here. This stands before the test
    // of the hold, so a dirty list is refilled even when the hold has already ended.
    if (std::exchange(collListDirty, false)) FillCompanionList(Target().IsPet(), false);
    if (!wasHeld) return;

    AccountManager::Instance()->CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COLLEAGUE, false);
    UiManager::Instance->TeamPowerUIRenewal(levelUpBeforePower);
}

// Refuses a missing row, a row without materials and lists of unequal length. Two keys with one
// quantity would make the paying loops read past the end of the quantities.
bool UICharInfo::IsLevelUpCostValid(const Tables::InGamePrice* _tb) {
    return _tb && !_tb->demandItemKey.empty() && _tb->demandItemKey.size() == _tb->demandItemQty.size();
}

void UICharInfo::ColleagueLevelUp() {
    const Companion shown = Target();
    if (!shown.Row()) return;
    // The cap itself is the last level that can be reached: at level 100 of 100 the step is
    // refused and the hold ends.
    if (shown->Level >= shown.MaxLevel()) {
        UISystem::Toast("UI_COLLEAGUE_CURRENT_LEVEL_FULL");
        return ReleaseLevelUpBtnPress();
    }

    // The price belongs to the level being left: the step from 7 to 8 is paid by the row for 7.
    const Tables::InGamePrice* price = shown.LevelUpPrice(shown->Level);
    if (!price) return;
    if (!TakeLevelUp(shown, *price)) return ReleaseLevelUpBtnPress();

    // Counted after the step is paid and saved, so a refused step neither causes a commit nor
    // appears in the log.
    ++levelUpCount;
    collListDirty = true;
    ShowLevelUp(shown);
}

bool UICharInfo::TakeLevelUp(const Companion& shown, const Tables::InGamePrice& price) {
    // The scope lasts until the function returns, so the spending, the new level and the save all
    // fall inside it.
    const auto whole = SaveTransaction::Scope();
    // A refusal comes before anything is spent, so leaving here has changed nothing.
    if (!PayForLevelUp(shown, price)) return false;
    ++shown->Level;
    SaveStep(shown.IsPet());
    return true;
}

// Makes both checks first and spends afterwards. There is no way out with false once the spending
// has begun, which lets TakeLevelUp raise the level on true alone.
bool UICharInfo::PayForLevelUp(const Companion& shown, const Tables::InGamePrice& price) {
    if (!IsLevelUpCostValid(&price)) {
        Debug::LogError(shown.IsPet()
                            ? "[ColleagueLevelUp] 펫 비용표 손상 — 레벨업 중단. key=PetLvCost_Rank{0}_{1}"
                            : "[ColleagueLevelUp] 용병 비용표 손상 — 레벨업 중단. key=MercenaryLvCost_Rank{0}_{1}",
                        shown.Row()->Grade, shown->Level);
        return false;
    }
    if (const char* shortage = LevelUpShortage(price)) {
        UISystem::Toast(shortage);
        return false;
    }

    // Recorded before the goods are taken, so that the balance passed is the one before the step:
    // 1000 held and 300 asked are noted as 1000 and 300, and then -300 is added.
    Growth::RecordSpend(UseLevelUpGoodsKeyDic, price.demandGoodsType, Growth::Balance(price.demandGoodsType),
                        price.demandGoodsQty);
    for (std::size_t i = 0; i < price.demandItemKey.size(); ++i) {
        if (price.demandItemQty[i] <= 0) continue;
        const int key = price.demandItemKey[i];
        Growth::RecordSpend(UseLevelUpGoodsKeyDic, key, UIInventory::MaterialHeld(key), price.demandItemQty[i]);
        UIInventory::Instance->UseMaterial(Tables::Material::Get(key), price.demandItemQty[i], "동료");
    }
    AccountManager::Instance()->AddGoods(price.demandGoodsType, -price.demandGoodsQty);
    return true;
}

void UICharInfo::ShowLevelUp(const Companion& shown) {
    RefillDetail(true);
    shown.IsPet() ? SetPetStatInfo() : SetMerStatInfo();
    Growth::Play(shown.IsPet() ? SOUND_EFFECT::NO_32 : SOUND_EFFECT::NO_41);
    Growth::Play(SOUND_EFFECT::NO_13);
    UiManager::Instance->SetColleagueUI();
    UiManager::SetSkeletonAnimation(EffectAni, "animation", false);
    levelUpGains->LevelUp(shown);
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENHANCE_OR_LEVELUP,
                                       shown.IsPet() ? kGuidePetLevel : kGuideMercenaryLevel, 1, shown.Key());
    }

    // The tag on the field follows the level only for a companion in the party, and its actor or
    // tag may be absent.
    const Ref<CompanionControl> actor = shown.IsJoined() ? shown.Actor() : nullptr;
    if (actor && actor->tagControl.levelTag) actor->tagControl.levelTag->SetTagText(ToText(shown->Level));
}

// ---- Awakenings ----

void UICharInfo::PressAwakeBtnPress() {
    awakeBtnPress = true;
}

void UICharInfo::ReleaseAwakeBtnPress() {
    EndAwakeHold();
    OpenColleagueAwakePanel();
}

// Ends the hold without opening the awakening panel, which is why closing the details calls this
// and not ReleaseAwakeBtnPress.
void UICharInfo::EndAwakeHold() {
    awakeBtnPress = false;
    awakeBtnPressTime = 0;
}

void UICharInfo::OnClickColleagueAwaken() {
    const Companion shown = Target();
    const Tables::InGamePrice* price = shown.Row() ? shown.AwakePrice() : nullptr;
    if (!price) return;

    // Pieces and stones are worked out once, before AwakenCount goes up, so the check and the
    // spending use the same figures for the same step.
    const int pieces = CostumeRevealGate::AwakePiece(shown.Key(), shown.NextStep(), price->demandPieceQty);
    const int stones = CostumeRevealGate::AwakeStone(shown.Key(), shown.NextStep());
    if (const char* shortage = AwakeShortage(shown, *price, pieces, stones)) {
        UISystem::Toast(shortage);
        return ReleaseAwakeBtnPress();
    }

    AccountManager& account = *AccountManager::Instance();
    {
        const auto whole = SaveTransaction::Scope();
        // Both records are made before the counts change, since they pass the amounts held before
        // the step. A step that asks no pieces leaves no piece record.
        if (pieces > 0) Growth::RecordSpend(UseAwakeGoodsKeyDic, shown.Key(), shown->PieceCount, pieces);
        Growth::RecordSpend(UseAwakeGoodsKeyDic, price->demandGoodsType, Growth::Balance(price->demandGoodsType),
                            price->demandGoodsQty);
        ++shown->AwakenCount;
        shown->PieceCount -= pieces;
        ++awakeCount;
        account.AddGoods(price->demandGoodsType, -price->demandGoodsQty);
        // Has to stay inside the scope: the stones and the SaveAll that follows them belong to the
        // same transaction as the pieces and the goods.
        ConsumeImmortalAwakeStone(stones);
        SaveStep(shown.IsPet());
    }

    if (shown.IsPet()) {
        if (account.IsEquipPet(shown.Key())) account.Pet = targetPet;
        SetColleagueDetailInfo(targetPet, true);
        SetPetStatInfo();
        SetPetList(true);
    } else {
        SetColleagueDetailInfo(targetMer, true);
        SetMerStatInfo();
        // The card under the details shows the pieces and the stars, which the awakening has changed.
        SetMercenaryList(true);
    }
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::AWAKE, shown.IsPet() ? kGuidePetAwake : kGuideMercenaryAwake);
    Growth::Play(SOUND_EFFECT::NO_24);
}

// Returns without a record or a save when no stones are asked or no stack is held. The amount is
// not compared with the stack here; AwakeShortage has to be asked first.
void UICharInfo::ConsumeImmortalAwakeStone(int needStone) {
    const std::shared_ptr<InvenMaterial> stack = UIInventory::GetMaterial(Companion::kAwakeStoneKey);
    if (!stack || needStone <= 0) return;

    Growth::RecordSpend(UseAwakeGoodsKeyDic, stack->MaterialKey, stack->Count, needStone);
    stack->Count -= needStone;
    ImmortalStats::Add("stone_use", needStone, "partyAwaken");
    LocalDataManager::Instance()->SaveAll();
}

void UICharInfo::OpenColleagueAwakePanel() {
    // The button's release still arrives after the details have closed under the finger.
    if (!TargetColleagueTb || !Target()) return;
    // Zero seconds puts the panel up at once; closing it fades over kFadeSeconds.
    TweenAlpha::Begin(ColleagueAwakePanel->node, 0, 1);
    SetAwakePanel(TargetColleagueTb);
    UiManager::SetSkeletonAnimation(AwakeEffect, "animation", false);
}

void UICharInfo::SetAwakePanel(const Tables::Party* _partyTb) {
    AwakePanelColleagueSlot->SetEmpty();
    AwakePanelColleagueSlot->SetSlotInfo(_partyTb->key);
    AwakePanelColleagueName->SetText(UiManager::GetText(_partyTb->Name));
    const Companion shown = Target();
    if (!shown) return;

    const int cap = shown.MaxLevel();
    const int lastCap = cap - Companion::kLevelsPerStep;
    // The lower end depends on the awakenings: with a cap of 100 and 20 levels a step, lastCap is
    // 80, and the range starts at 81 for a count of 0 or 1 and at 80 from 2 on.
    const int lowest = shown->AwakenCount < 2 ? lastCap + 1 : lastCap;
    AwakePanelColleagueTypeTxt->SetText(UiManager::GetText(shown.IsPet() ? "Pet_Awakening" : "Mercenary_Awakening"));
    AwakePanelColleagueCurrentLevel->SetText(HudText::Filled("UI_SKILL_DETAIL_LEVEL", shown->Level));
    AwakePanelColleagueBeforeLevelRange->SetText(Format("Lv.{0} ~ Lv.{1}", lowest, cap));
    AwakePanelColleagueAfterLevelRange->SetText(Format("Lv.{0} ~ Lv.{1}", cap + 1, cap + Companion::kLevelsPerStep));
}

void UICharInfo::OnClickCloseColleagueAwakePanel() {
    TweenAlpha::Begin(ColleagueAwakePanel->node, kFadeSeconds, 0);
    SetShown(AwakeEffect, false);
}

// ---- The commit ----

void UICharInfo::OnClickCloseColleagueInfo() {
    if (!IsBuilt()) return;
    const double now = Time::Unscaled();
    // The first close has no earlier time and passes. After a close at 10.0 seconds, one at 10.2
    // is dropped and one at 10.4 goes on; a dropped one does not restart the wait.
    if (_lastColleagueCloseTime && now - *_lastColleagueCloseTime < kSecondsBetweenCloses) return;
    _lastColleagueCloseTime = now;
    // While a commit waits for its reply the details stay open, so its counts and records are not
    // sent a second time.
    if (isNetworking) return;

    TweenAlpha::Begin(ColleagueInfoPanel->node, kFadeSeconds, 0);
    SetShown(levelUpGains, false);
    EndAwakeHold();
    // Must come before the targets are cleared, because the release asks Target() for the kind of
    // list to refill.
    if (levelUpBtnPress) ReleaseLevelUpBtnPress();
    if (levelUpCount > 0 || awakeCount > 0) CommitGrowth();
    targetMer = nullptr;
    targetPet = nullptr;
    OnClickCloseColleagueAwakePanel();
}

void UICharInfo::CommitGrowth() {
    if (!Target()) return;
    // Raised before the request goes out, since the reply lowers it.
    isNetworking = true;
    // Kept by value for the reply: by then the close has set both targets to null and the kind
    // could no longer be asked.
    const bool isPet = Target().IsPet();
    const auto done = Bind([this, isPet] { OnGrowthCommitted(isPet); });
    if (isPet) {
        NetworkManager::Instance()->RenewalPet({targetPet}, done);
    } else {
        NetworkManager::Instance()->RenewalMercenary({targetMer}, done);
    }
}

void UICharInfo::OnGrowthCommitted(bool isPet) {
    FillCompanionList(isPet, true);
    LogUse(awakeCount, UseAwakeGoodsKeyDic, isPet ? "펫 각성" : "용병 각성");
    LogUse(levelUpCount, UseLevelUpGoodsKeyDic, isPet ? "펫 레벨업" : "용병 레벨업");
    isNetworking = false;
}

}  // namespace vorlane
