#include "game/content/hero/UISummonRenewal.h"

#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Toggle.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kDefaultMaxLevel = 50;
constexpr int kDefaultTopGrade = 7;
constexpr int kFirstGachaKey = 10'000;
constexpr int kGachaKeysPerType = 1000;
/// The guide quest that opens its tab however the player came here.
constexpr int kTabChoosingQuest = 28;
constexpr int kGuideTabStep = 2;

/// What a summon type is called in its level price rows and in its level reward rows; its banner's text is
/// UI_SUMMON_BANNER_ and its number.
struct TypeNames {
    std::string_view prices;
    std::string_view rewards;
};

constexpr std::array<TypeNames, UISummonRenewal::kTypeCount> kTypes = {{
    {"Item", "Equip"},
    {"Defensive", "Defensive"},
    {"Accessory", "Accessory"},
    {"Skill", "skill"},
    {"Mercenary", "Mercenary"},
    {"MercenaryItem", "MercenaryItem"},
    {"Pet", "Pet"},
    {"PetItem", "PetItem"},
}};

/// The pulls made towards a type's next level, and how many it takes; 0 when there is none.
struct LevelProgress {
    std::int64_t made = 0;
    std::int64_t needed = 0;
};

LevelProgress GetSummonCount(int type) {
    std::int64_t pulls = ValueAt(AccountManager::Instance()->SummonCountList, type);
    for (int step = 1;; ++step) {
        const Tables::InGamePrice* row = Tables::InGamePrice::Get(Concat(kTypes.at(type).prices, "GachaLvCost_", step));
        if (!row || pulls < row->demandExpQty) return {pulls, row ? row->demandExpQty : 0};
        pulls -= row->demandExpQty;
    }
}

int ClaimedRewards(int type) {
    return ValueAt(AccountManager::Instance()->SummonRewardLvList, type);
}

/// Reward n is earned by reaching level n + 1.
bool IsReached(int type, int reward) {
    return AccountManager::Instance()->GetSummonLevel(type) > reward;
}

const Tables::Reward* LevelReward(int type, int reward) {
    return Tables::Reward::Get(Format("GachaLv_{0}_{1}", kTypes.at(type).rewards, reward));
}

}  // namespace

void UISummonRenewal::OnStart() {
    SummonMaxLevel = Tables::Define::Int("Gacha_Max_Level", kDefaultMaxLevel);
    ItemDisplayGrade = Tables::Define::Int("EqItem_Max_Rating", kDefaultTopGrade);
    MercenaryItemDisplayGrade = Tables::Define::Int("EqItem_Mercenary_Max_Rating", kDefaultTopGrade);
    PetItemDisplayGrade = Tables::Define::Int("EqItem_Pet_Max_Rating", kDefaultTopGrade);
    UpdateMainSummonNoti();
}

void UISummonRenewal::ShowLimits() {
    for (int band = 0; band < bandTabs->Count(); ++band) {
        SetShown(bandTabs->Tab(band), band < SummonMaxLevel / kLevelsInBand);
    }
    for (int i = 0; i < std::ssize(ChildsObjects); ++i) SetShown(ChildsObjects[i], i < ItemDisplayGrade);
}

void UISummonRenewal::OnOpenFrame() {
    // A window resized while it is upright can pass the height at which the types change their arrangement.
    ArrangeTypes();
    if (PricesOutOfDate()) CheckUseTicket();
}

// ---- Opening and closing ----

void UISummonRenewal::PopupOpen() {
    closing.Stop();
    // The others first: a full-screen one resets the type as it closes.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::SUMMON;
    SetActiveChildObj(true);
    ShowLimits();
    ArrangeTypes();
    SetShown(SummonResultObj, false);
    SetShown(ceremony, false);
    SetShown(SummonBtnObjsRoot, true);
    PercentageInfoPanel->SetAlpha(0);
    UIFullPopup::Instance->SetGoodsInfo();

    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    UiManager::SetSkeletonAnimation(summonCardDecoEffect, "animation", true);
    OnClickSummonType(sideTabs->node->Child(OpeningTab()));
    RefreshSkipToggle();
}

int UISummonRenewal::OpeningTab() const {
    const Tables::GuideQuest* quest = UIGuideMisstion::Instance ? UIGuideMisstion::Instance->targetQuestTb : nullptr;
    if (!quest || (quest->key != kTabChoosingQuest && !UiManager::Instance->isMissionSlotOpen)) return 0;
    const int tab = ValueAt(quest->GuideQuestmoving, 1) - 1;
    return tab >= 0 && tab < kTypeCount ? tab : 0;
}

void UISummonRenewal::PopupClose() {
    if (IsOpen()) Restart(closing, ClosePopupSetting());
}

Routine UISummonRenewal::ClosePopupSetting() {
    co_await NextFixedStep();

    UiManager& ui = *UiManager::Instance;
    if (ui.PopupType == FULL_POPUP_TYPE::SUMMON) {
        ui.PopupType = FULL_POPUP_TYPE::NONE;
        // A popup that opened within this step, such as the panel of a hero who fell while the summon was open,
        // took the type for its own and brought the frame back; with no full-screen popup left, the frame goes too.
        UIFullPopup::Instance->Close();
    }
    StopAutoSummon();
    OnClickCloseSummonResult();
    SetActiveChildObj(false);
    SetShown(summonCardDecoEffect, false);

    SoundManager::Instance()->SetRandomBGM();
    if (BattleState::InFever()) SoundManager::Instance()->SetPitchBgmFever();
    if (returnContentPopup) ui.OpenPopupStack(std::exchange(returnContentPopup, nullptr));
}

void UISummonRenewal::OnTouchBack() {
    if (IsPanelShown(PercentageInfoPanel->node)) {
        ClosePercentagePopUp();
    } else if (!UIFullPopup::Instance->TopMenu->ActiveSelf()) {
        // A reveal is running.
    } else if (itemInfo && itemInfo->node->ActiveInHierarchy()) {
        // The details of a card of the result, over the result.
        CloseItemInfoPopup();
    } else if (isAutoSummon && StopAutoSummonBtn->node->ActiveInHierarchy()) {
        StopAutoSummon();
    } else if (SummonResultObj->ActiveSelf()) {
        OnClickCloseSummonResult();
    } else {
        UIPopup::OnTouchBack();
    }
}

// ---- The type ----

void UISummonRenewal::OnClickSummonType(Ref<Node> tab) {
    Growth::Play(SOUND_EFFECT::NO_34);
    OnClickSideTab(tab);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(this, kGuideTabStep, TypeIndex() + 1);
}

void UISummonRenewal::OnClickSideTab(Ref<Node> tab) {
    if (!rollOwed) currentType = static_cast<SUMMON_TYPE_RENEWAL>(tab->SiblingIndex());
    SetSummonInfo();
}

void UISummonRenewal::SetSummonInfo() {
    sideTabs->Select(TypeIndex());
    summonTypeText->SetText(UiManager::GetText(Format("UI_SUMMON_BANNER_{0}", TypeIndex() + 1)));
    bg->SetSprite(Format("summons_m_bg00{0}", TypeIndex() + 1));
    summonTypeImg->SetSprite(Format("summons_card00{0}", TypeIndex() + 1));
    CheckSummonReward();
    ShowLevel();
}

/// Also takes that level's row of rates and prices.
void UISummonRenewal::ShowLevel() {
    const int type = TypeIndex();
    const int level = AccountManager::Instance()->GetSummonLevel(type);
    summonLevel->SetText(ToText(level));
    SummonLevelTxt->SetText(Utility::FmtSafe(UiManager::GetText(Concat("UI_SUMMON_LEVEL_", type + 1)), level));

    const auto [made, needed] = GetSummonCount(type);
    SummonSlider->SetValue(GetSummonSlideValue());
    // At the top there is no next step: a count towards 0 would only show every pull since.
    const bool atTop = level >= SummonMaxLevel || needed == 0;
    SummonSlider->label->SetText(atTop ? "Max" : SummonGaugeText(SummonSlider->Value() * 100, made, needed));

    gachaTb = Tables::Gacha::Get(kFirstGachaKey + type * kGachaKeysPerType + level);
    CheckUseTicket();
}

std::string UISummonRenewal::SummonGaugeText(double percent, std::int64_t made, std::int64_t needed) {
    // The share is written as the language writes numbers, and its sign and the count beside it as it spaces them.
    return Utility::FmtSafe(UiManager::GetText("UI_SUMMON_GAUGE"), Utility::PercentText(percent, "#,0.00"), made,
                            needed);
}

float UISummonRenewal::GetSummonSlideValue() const {
    const auto [made, needed] = GetSummonCount(TypeIndex());
    const bool isFull = needed == 0 || ClaimedRewards(TypeIndex()) + 1 >= SummonMaxLevel;
    return isFull ? 1 : static_cast<float>(made) / static_cast<float>(needed);
}

// ---- Level rewards ----

void UISummonRenewal::CheckSummonReward() {
    for (int cell = 0; cell < std::ssize(RewardItemList); ++cell) UpdateRewardItem(cell);
    UpdateMainSummonNoti();
}

void UISummonRenewal::UpdateRewardItem(int cell) {
    const int reward = ClaimedRewards(TypeIndex()) + cell + 1;
    SetShown(RewardItemList[cell]->node->Parent(), reward < SummonMaxLevel);
    if (const Tables::Reward* row = LevelReward(TypeIndex(), reward); row && !row->ItemKey.empty()) {
        RewardItemList[cell]->SetReward(row->ItemKey.front(), ValueAt(row->ItemQty, 0));
        SummonRewardLevelText[cell]->SetText(Format("Lv.{0}", reward + 1));
    }

    const bool reached = IsReached(TypeIndex(), reward);
    SetShown(RewardNewObjList[cell], reached);
    SetShown(RewardLockObjList[cell], !reached);
    SetShown(RewardBlackObjList[cell], !reached || cell > 0);
    SetShown(PossibleGetRewardTxt[cell], reached && cell > 0);
}

bool UISummonRenewal::LevelRewardWaiting(int type) {
    return IsReached(type, ClaimedRewards(type) + 1);
}

void UISummonRenewal::UpdateMainSummonNoti() {
    bool any = false;
    for (int type = 0; type < kTypeCount; ++type) {
        const bool claimable = LevelRewardWaiting(type);
        // The tabs' dots are made with the popup, when it is first opened.
        if (type < std::ssize(NotiImage)) SetShown(NotiImage[type], claimable);
        any = any || claimable;
    }
    SetShown(UiManager::Instance->SummonNewObj, any);
}

void UISummonRenewal::OnClickRewardItem(Ref<ItemSlot> cell) {
    if (isNetworking || cell != RewardItemList.front() || !RewardNewObjList.front()->ActiveSelf()) return;

    const Tables::Reward* reward = LevelReward(TypeIndex(), ClaimedRewards(TypeIndex()) + 1);
    isNetworking = true;
    // The claim and what it gives reach the disk together.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->GetSummonRewards(TypeIndex(), Bind([this, reward] {
                                                     isNetworking = false;
                                                     if (reward) GrantLevelReward(*reward);
                                                     CheckSummonReward();
                                                 }));
}

void UISummonRenewal::GrantLevelReward(const Tables::Reward& reward) {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    for (std::size_t i = 0; i < reward.ItemKey.size(); ++i) {
        result->AddItem(reward.ItemKey[i], ValueAt(reward.ItemQty, i));
    }
    GameManager::GetRewardNoSendServer(reward.ItemKey, reward.ItemQty, true);
    NetworkManager::Instance()->RenewalGoods();
    if (reward.Exp > 0) {
        AccountManager::Instance()->AddExp(reward.Exp);
        // The experience is kept in the profile, which no grant saves by itself; the claim's action holds it.
        LocalDataManager::Instance()->SaveCharacterProfile();
    }

    result->SetText(UiManager::GetText("UI_ALARM"), UiManager::GetText("UI_SUMMON_Level_Rewards"),
                    UiManager::GetText("UI_SUMMON_Level_Rewards_Description"));
    UiManager::Instance->OpenPopupStack(result);
    // The reward may be tickets.
    CheckUseTicket();
}

// ---- The switch that skips the show ----

bool UISummonRenewal::SkipSummonEffect() {
    return Preferences::GetInt(SKIP_EFFECT_KEY) == 1;
}

void UISummonRenewal::SetSkipSummonEffect(bool skip) {
    Preferences::SetInt(SKIP_EFFECT_KEY, skip ? 1 : 0);
    Preferences::Flush();
}

void UISummonRenewal::OnClickToggleSkipEffect() {
    SetSkipSummonEffect(!SkipSummonEffect());
    RefreshSkipToggle();
    Growth::Play(SOUND_EFFECT::NO_1);
}

void UISummonRenewal::RefreshSkipToggle() {
    skipEffectCheck->SetValueQuietly(SkipSummonEffect());
    const std::string skip = UiText::Get("UI_SUMMON_SKIP_EFFECT", "연출 생략", "연출 생략");
    skipEffectTxt->SetText(
        SkipSummonEffect()
            ? Format("[71f33e]{0}[-]", Utility::FmtSafe(UiManager::GetText("UI_SUMMON_SKIP_ON"), skip))
            : Format("[bbbbbb]{0}[-]", Utility::FmtSafe(UiManager::GetText("UI_SUMMON_SKIP_OFF"), skip)));
    // A switch's name and its state read best on one line: where the line fits at the size of the level view's
    // smallest texts (its hint, its gauge and its counts), it shrinks to it, and only a longer one wraps, at its
    // spaces. No smaller, or upright on a squat screen the switch would be the text that keeps the view from fitting.
    constexpr int kOneLineLeastFont = 18;
    const float oneLine = skipEffectTxt->Measure(skipEffectTxt->Text()).x;
    const float least = oneLine * static_cast<float>(kOneLineLeastFont) / static_cast<float>(skipEffectTxt->FontSize());
    skipEffectTxt->SetMaxLines(least <= UiElement::Of(skipEffectTxt->node)->Size().x ? 1 : 0);
}

}  // namespace vorlane
