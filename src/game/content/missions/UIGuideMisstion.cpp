/*
 * Runs the guide quest slot: it shows the account's current guide quest, counts what the player
 * does towards it, points arrows at the place to go and pays its steps. SetQuest binds the first
 * record of the list to its table row, restores the step and credits what was done before; later
 * reports come through the UpdateGuideMissionCount overloads. A tap on the opened slot leads to
 * the quest's popup or claims the reward. FinishClaim moves on to the next step or key, stores
 * that, and only then calls SetQuest again, which reads it back.
 */
#include "game/content/missions/UIGuideMisstion.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/ProgressAnalytics.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/GuideMissionHud.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using Type = GUIDE_MISSION_TYPE;

constexpr int kHeroJob = 1;
constexpr int kMythGrade = 9;
constexpr int kQualityS = 6;
constexpr int kDungeonTicketKind = 1;
constexpr int kFeverShare100 = 95;
// A skill's level cap is 10 plus 10 for each awakening, so one awakened twice stops at 30.
constexpr int kSkillLevelsPerAwaken = 10;
constexpr int kSkillBaseCap = 10;
constexpr int kTitleUnlocked = 1;
constexpr int kGiftEquipQuest = 17;
constexpr int kGiftEquipKey = 10001;
constexpr int kGiftMaterialQuest = 32;
constexpr int kGiftMaterialKey = 2030;
constexpr int kGiftCount = 5;
constexpr float kEntrySlide = 60;
constexpr float kEntrySeconds = 0.25f;

// A position past the end reads as 0, so table rows may leave out trailing values; the callers
// take 0 as no type, no target or nothing to add.
int At(const std::vector<int>& values, std::size_t index) {
    return index < values.size() ? values[index] : 0;
}

int QuestType(const Tables::GuideQuest& row) {
    return At(row.GuideQuestType, 0);
}

int QuestSubType(const Tables::GuideQuest& row) {
    return At(row.GuideQuestType, 1);
}

bool IsHeroEquipment(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    return row && row->Job == kHeroJob;
}

// A null, as an empty place among the worn items gives, does not match.
bool IsMythS(const std::shared_ptr<InvenItem>& item) {
    if (!item) return false;
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    return row && row->ItemGrade == kMythGrade && row->Quality_Grade == kQualityS;
}

// Adds up every stack of the key, since the list is not taken to hold only one.
int MaterialHeld(const AccountManager& account, int key) {
    int held = 0;
    for (const auto& stack : account.MaterialList) {
        if (stack && stack->MaterialKey == key) held += stack->Count;
    }
    return held;
}

}  // namespace

// Returns the existing slot if there is one, and then ignores the parent. BuildSlot runs only for
// a newly added slot.
Ref<UIGuideMisstion> UIGuideMisstion::Make(Ref<Node> parent) {
    if (Instance) return Instance;
    const Ref<UIGuideMisstion> slot = parent->AddChild<UIGuideMisstion>("GuideMissionSlot");
    slot->BuildSlot();
    return slot;
}

// The highest key among the shown quest and the account's records, or 0 when there is none. With
// quest 12 shown and records 12 and 13, it is 13. It works without a slot or an account, which
// NewbieQuiet relies on.
int UIGuideMisstion::CurrentGuideKey() {
    int key = 0;
    if (Instance && Instance->targetQuestInfo) key = Instance->targetQuestInfo->questKey;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return key;
    for (const auto& record : account->GuideQuestList) {
        if (record) key = std::max(key, record->questKey);
    }
    return key;
}

void UIGuideMisstion::OnCreate() {
    if (!Instance) Instance = this;
}

void UIGuideMisstion::OnDestroy() {
    // Only the slot that holds Instance clears it, so destroying a second one leaves the first
    // reachable.
    if (Instance == this) Instance = nullptr;
}

void UIGuideMisstion::OnStart() {
    if (!AccountManager::Instance()->isFinishGuideMission)
        SetQuest();
    else
        HideGuideSlot();
    GuideMissionHud::HideAtLoad();
}

// The step's value plus its next value, where a missing entry adds 0. With values {10, 20}, next
// values {0, 5} and index 1, the goal is 25.
int UIGuideMisstion::CurrentGoal() const {
    if (!targetQuestTb) return 0;
    const auto step = static_cast<std::size_t>(index);
    return At(targetQuestTb->GuideQuestValue, step) + At(targetQuestTb->GuideQuestNextValue, step);
}

// A restriction of 0 means that no stage is required.
bool UIGuideMisstion::StageRestrictionMet() const {
    return targetQuestTb && (targetQuestTb->StageRestrictions == 0 ||
                             AccountManager::Instance()->BestStage() >= targetQuestTb->StageRestrictions);
}

// ---- Counting ----

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {
    if (!targetQuestTb || !targetQuestInfo) return;
    // Reports for other kinds of quest are dropped, so callers can report without knowing which
    // quest is current.
    if (ToInt(type) != QuestType(*targetQuestTb) || subType != QuestSubType(*targetQuestTb)) return;

    const int goal = CurrentGoal();
    // The count stops at the goal: 8 of 10 with a report of 5 becomes 10. A report of 0 leaves a
    // count within the goal as it is but still refreshes the display and the completion state.
    targetQuestInfo->count = std::min<std::int64_t>(targetQuestInfo->count + count, goal);
    // The state before this report, so that the next-stage switch below is turned on only by the
    // report that completes the quest.
    const bool wasComplete = isComplete;
    if (!wasComplete && UiManager::Instance) UiManager::Instance->UpdateGuideMissionTxt(targetQuestInfo->count, goal);
    SetMissionProgress(targetQuestInfo->count, goal);

    if (!wasComplete && isComplete && targetQuestTb->key == kNextStageQuestKey && UIStageReward::Instance &&
        !UIStageReward::Instance->IsNextStage()) {
        UIStageReward::Instance->SetIsNextStage(true);
    }
    if (isComplete) HideAllArrows();
}

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count, int targetKey) {
    if (!targetQuestTb) return;
    const int target = targetQuestTb->GuideQuestIconlocation_Add;
    if (target != 0) {
        const bool crafting = type == Type::MANUFACTURE && QuestType(*targetQuestTb) == ToInt(Type::MANUFACTURE);
        // A crafting quest accepts its target key or a higher one, while other quests need the
        // exact key. For target 205, crafting 207 counts and 204 does not; elsewhere only 205
        // does. A target of 0 accepts every key.
        if (crafting ? targetKey < target : targetKey != target) return;
    }
    UpdateGuideMissionCount(type, subType, count);
}

// For values reported as a level and not as a gain. Only the excess over the stored count is
// added: at 7, a report of 10 adds 3 and a report of 5 does nothing.
void UIGuideMisstion::RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE type, int subType, std::int64_t absolute) {
    if (!targetQuestTb || !targetQuestInfo) return;
    // Checked before the subtraction, because the difference means something only against a quest
    // of the same kind.
    if (ToInt(type) != QuestType(*targetQuestTb) || subType != QuestSubType(*targetQuestTb)) return;
    if (absolute > targetQuestInfo->count) UpdateGuideMissionCount(type, subType, absolute - targetQuestInfo->count);
}

// ---- Starting a quest ----

void UIGuideMisstion::HideGuideSlot() {
    node->SetActive(false);
    if (UiManager::Instance) SetShown(UiManager::Instance->GuideMissionInfoPanel, false);
}

std::string UIGuideMisstion::StepPrefKey(int questKey) {
    return kStepPref + std::to_string(questKey);
}

// Needs targetQuestTb and targetQuestInfo to be set. With no stored step, index keeps its value,
// which FinishClaim sets to 0 when a quest ends.
void UIGuideMisstion::RestoreStep() {
    const std::string key = StepPrefKey(targetQuestInfo->questKey);
    if (Preferences::HasKey(key)) index = Preferences::GetInt(key);
    const int steps = static_cast<int>(targetQuestTb->GuideQuestValue.size());
    // Keeps a stored step within the table as it is now: with three steps, a stored 5 becomes 2. A
    // row without steps gives 0.
    index = std::clamp(index, 0, std::max(steps - 1, 0));
}

void UIGuideMisstion::SetQuest() {
    AccountManager& account = *AccountManager::Instance();
    if (account.isFinishGuideMission) return HideGuideSlot();
    // The front of the list is the current quest; records behind it wait their turn.
    const std::shared_ptr<GuideQuestInfo> record =
        account.GuideQuestList.empty() ? nullptr : account.GuideQuestList.front();
    const Tables::GuideQuest* row = record ? Tables::GuideQuest::Get(record->questKey) : nullptr;
    // Without a record or a row for its key the slot is only hidden. The guide is not marked
    // finished here.
    if (!row) return HideGuideSlot();

    node->SetActive(true);
    targetQuestTb = row;
    targetQuestInfo = record;
    // Cleared before the measuring below, so that a new quest that is already met counts as newly
    // completed.
    isComplete = false;
    isOpenFullSlot = false;
    if (UiManager::Instance) UiManager::Instance->guideMissionOpenPopUp = nullptr;
    // Must come before the reward, the name and the goal, which are all read at index.
    RestoreStep();

    const auto step = static_cast<std::size_t>(index);
    if (step < row->GuideQuestRewardString.size()) {
        if (const Tables::Reward* reward = Tables::Reward::Get(row->GuideQuestRewardString[step])) {
            rewardTb = reward;
            SetRewardItemSlot(rewardTb);
        }
    }
    MissionTitleTxt->SetText(step < row->GuideQuestName.size() ? UiManager::GetText(row->GuideQuestName[step]) : "");

    const int type = QuestType(*row);
    const int subType = QuestSubType(*row);
    // A quest to clear or sweep a dungeon needs a ticket, so an empty stock is topped up before
    // the player is sent there.
    if ((type == ToInt(Type::CLEAR) || type == ToInt(Type::SWEEP)) && subType >= 1 && subType <= 9) {
        EnsureOneDungeonTicket(subType);
    }
    if (type == ToInt(Type::ENCHANT)) EnsureMinGradeEnchantMaterial(row->key);

    // The progress shows even for a quest that nothing measures.
    SetMissionProgress(targetQuestInfo->count, CurrentGoal());
    // Credits what the player did before the quest came up, so it can be complete as soon as it is
    // shown.
    if (type > 0) CheckAccumulateQuest(row);
    // Comes after the measuring, because a completed quest shows no arrow.
    PlaceArrow();

    OnClickSmallSizeToFullSize();
    ChangeSlotColor();
    GuideNpcTalk::OnGuide(row->key);
}

// The first entry of the row's icon location picks the arrow: 2 for the menu's, 1 for the in-game
// one, anything else for none. The second entry is the anchor. The arrow is placed even when it
// stays hidden because the quest is complete or its stage is not reached.
void UIGuideMisstion::PlaceArrow() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !hud->guideMissionArrowObj || !hud->menuArrowObj) return;
    const int kind = At(targetQuestTb->GuideQuestIconlocation, 0);
    const int anchor = At(targetQuestTb->GuideQuestIconlocation, 1);
    const bool show = !isComplete && StageRestrictionMet();
    if (kind == 2) {
        hud->SetArrowTransform(static_cast<GUIDE_MISSION_ARROWPOS_MAINMANUGRID>(anchor));
        hud->guideMissionArrowObj->SetActive(false);
        hud->menuArrowObj->SetActive(show);
        if (show) GuideArrowFx::Emphasize(hud->menuArrowObj);
    } else if (kind == 1) {
        hud->SetArrowTransform(static_cast<GUIDE_MISSION_ARROWPOS_INGAME>(anchor));
        hud->guideMissionArrowObj->SetLocalPosition(Vec3::Zero);
        hud->guideMissionArrowObj->SetActive(show);
        if (show) GuideArrowFx::Emphasize(hud->guideMissionArrowObj);
    } else {
        hud->guideMissionArrowObj->SetActive(false);
        hud->menuArrowObj->SetActive(false);
    }
}

void UIGuideMisstion::HideAllArrows() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    // An open popup has an arrow of its own, which the two on the HUD do not cover.
    if (hud->guideMissionOpenPopUp) hud->guideMissionOpenPopUp->DisableGuideMissionArrowObj();
    SetShown(hud->guideMissionArrowObj, false);
    SetShown(hud->menuArrowObj, false);
}

// ---- The accumulate check ----

void UIGuideMisstion::CheckAccumulateQuest(const Tables::GuideQuest* row) {
    if (!row || !targetQuestInfo) return;
    AccountManager& account = *AccountManager::Instance();
    const int type = QuestType(*row);
    const int subType = QuestSubType(*row);
    const int goal = At(row->GuideQuestValue, 0);
    const std::int64_t count = targetQuestInfo->count;
    // The goal is already reached, so nothing is measured; the report of 0 only brings the display
    // and completion state up to date.
    if (count >= goal) return UpdateGuideMissionCount(static_cast<Type>(type), subType, 0);

    // A negative position, as a sub type of 0 less 1 gives, reads as 0.
    const auto listValue = [](const std::vector<int>& values, int position) {
        return position >= 0 ? At(values, static_cast<std::size_t>(position)) : 0;
    };
    // Measures growth since the quest first asked. The first call stores the current value and
    // yields 0; with 40 stored, a later 47 yields 7. A counter that has fallen below its base
    // yields 0. The base is kept in the preferences, so it lasts through a restart.
    const auto sinceBase = [&](const std::string& prefKey, std::int64_t current) -> std::int64_t {
        if (!Preferences::HasKey(prefKey)) {
            Preferences::SetInt(prefKey, static_cast<int>(current));
            Preferences::Flush();
        }
        return std::max<std::int64_t>(current - Preferences::GetInt(prefKey), 0);
    };
    // A player who bought the removal of ads has an ad-watching quest met in full.
    const int adFree = account.IsBuyDeleteAdv ? goal : 0;

    // An absolute figure of what has been done so far, in the unit of the stored count. A kind of
    // quest without a case here stays at 0.
    std::int64_t measure = 0;
    switch (static_cast<Type>(type)) {
        case Type::CLICK_BUTTON:
            if (subType == ToInt(GUIDEMISSION_CLIICKBUTTON::NICKNAME) && account.IsChangedNickName) measure = goal;
            break;
        case Type::TRANSFORM:
            if (GameManager::Instance) {
                // Nothing is measured for this kind. The gauge is raised to 95% of its maximum
                // instead, so that the transformation is close: with a maximum of 200 it becomes
                // at least 190, and a fuller gauge is left alone.
                account.Fever = std::max(account.Fever, GameManager::Instance->MaxFever * kFeverShare100 / 100.0f);
            }
            break;
        case Type::WATCHING_ADS:
            measure = adFree;
            // Sub type 1 adds up the first three ad counters; sub type 2 reads the fourth.
            if (subType == 1) {
                measure += listValue(account.AdvBuffCount, 0) + listValue(account.AdvBuffCount, 1) +
                           listValue(account.AdvBuffCount, 2);
            } else if (subType == 2) {
                measure += listValue(account.AdvBuffCount, 3);
            }
            break;
        case Type::STAGE_CLEAR: measure = account.BestStage() >= row->StageRestrictions ? 1 : 0; break;
        // Sub types count from 1 and the list from 0, so sub type 3 reads the third stat, at
        // position 2.
        case Type::UPGRADE_CHAR: measure = listValue(account.StatList, subType - 1); break;
        case Type::SUMMON:
            // Only summons made since this quest first came up count, under a base of the quest's
            // own key.
            measure =
                sinceBase(kSummonBasePref + std::to_string(row->key), listValue(account.SummonCountList, subType - 1));
            break;
        case Type::UNLOCK:
            if (subType == ToInt(GUIDEMISSION_COLLECTION_UNLOCK::TITLE)) {
                measure = std::ranges::count_if(account.collectionTitleList, [](const auto& title) {
                    return title && title->slotSate == kTitleUnlocked;
                });
            }
            break;
        case Type::CLEAR:
            if (subType >= 1 && subType <= 9) {
                const int clears = listValue(account.DungoenClearCount, subType - 1);
                // Quests from this key on count only the clears made since they came up; earlier
                // ones count all clears so far.
                measure = row->key >= kDungeonBaseFromKey
                              ? sinceBase(kDungeonBasePref + std::to_string(row->key), clears)
                              : clears;
            }
            break;
        case Type::ACHIEVE:
            // Sub types below 11 ask for the player's level, and 11 to 18 for the summon level of
            // kinds 0 to 7.
            if (subType < 11) {
                measure = account.GetPlayerLevel();
            } else if (subType <= 18) {
                const int level = account.GetSummonLevel(subType - 11);
                measure = level > count ? level : 0;
            }
            break;
        case Type::EQUIPMENT:
            if (subType >= 11 && subType <= 19) {
                const Ref<PlayerControl> hero = PlayerControl::Instance;
                // Sub types 11 to 19 stand for skill slots 0 to 8, so 13 looks at Skills[2].
                // Without a hero on the field the measure is 0.
                const auto slot = static_cast<std::size_t>(subType - 11);
                measure = hero && slot < hero->Skills.size() && hero->Skills[slot] ? 1 : 0;
            } else if (subType == ToInt(GUIDEMISSION_EQUIPMENT::MER_SLOT) + 1) {
                measure = account.Mercenary ? 1 : 0;
            } else if (subType == ToInt(GUIDEMISSION_EQUIPMENT::PET_SLOT) + 1) {
                measure = account.Pet ? 1 : 0;
            } else if (subType == ToInt(GUIDEMISSION_EQUIPMENT::CHAR_MYTH_S)) {
                measure = HasMythSEquipped(row->GuideQuestIconlocation_Add) ? goal : 0;
            }
            break;
        case Type::ENHANCE_OR_LEVELUP:
            if (subType == 11) {
                // Only skills the player owns can hold this back. Once each of them is at its cap,
                // the quest is met in full.
                const bool allCapped = std::ranges::all_of(account.SkillInfoList, [](const auto& skill) {
                    return !skill || !skill->isGet ||
                           skill->level >= kSkillLevelsPerAwaken * skill->AwakenCount + kSkillBaseCap;
                });
                measure = allCapped ? goal : 0;
            } else if (subType == ToInt(GUIDEMISSION_ENHANCE_OR_LEVELUP::CHAR_ENHANCE_LEVEL)) {
                measure = MaxCharEquipValue([](const InvenItem& item) { return item.EnhanceCount; });
            }
            break;
        case Type::AWAKE:
            if (subType == ToInt(GUIDEMISSION_AWAKE::EQUIP) || subType == ToInt(GUIDEMISSION_AWAKE::EQUIP_STEP)) {
                if (row->key >= kDungeonBaseFromKey) {
                    // Needed because allMax starts out true: without it, a player who holds no
                    // hero equipment would meet the quest.
                    bool any = false;
                    bool allMax = true;
                    for (const auto& item : account.ItemList) {
                        if (!item || item->Count < 1 || !IsHeroEquipment(item->ItemKey)) continue;
                        any = true;
                        allMax = allMax && item->AwakenCount >= EquipAwaken::GetMaxStep(item->ItemKey);
                    }
                    // From this key on the quest is met here only when all held hero equipment is
                    // at its highest awakening. The earlier quests below ask for one awakened
                    // item, or for the highest awakening count.
                    measure = any && allMax ? goal : 0;
                } else if (subType == ToInt(GUIDEMISSION_AWAKE::EQUIP)) {
                    const bool awakened = std::ranges::any_of(account.ItemList, [](const auto& item) {
                        return item && item->Count > 0 && item->AwakenCount > 0;
                    });
                    measure = awakened ? goal : 0;
                } else {
                    measure = MaxCharEquipValue([](const InvenItem& item) { return item.AwakenCount; });
                }
            }
            break;
        case Type::MANUFACTURE:
            if (subType == ToInt(GUIDEMISSION_MANUFACTURE::RELIC) && !account.RelicList.empty()) measure = goal;
            break;
        default: break;
    }
    // Reports only what the stored count lacks: with 3 stored and a measure of 8, it reports 5. A
    // measure below the count gives 0, so progress is not taken back.
    UpdateGuideMissionCount(static_cast<Type>(type), subType, std::max<std::int64_t>(measure - count, 0));
}

// ---- One-time aids ----

void UIGuideMisstion::EnsureOneDungeonTicket(int dungeonSubType) {
    AccountManager& account = *AccountManager::Instance();
    // Tickets are listed by kind, and within the kind by dungeon, whose sub type counts from 1.
    const auto tickets = account.TicketDic.find(kDungeonTicketKind);
    if (tickets == account.TicketDic.end()) return;
    const int position = dungeonSubType - 1;
    if (position < 0 || position >= std::ssize(tickets->second)) return;
    const std::shared_ptr<TicketData>& ticket = tickets->second[static_cast<std::size_t>(position)];
    const std::string key = Format(kDungeonTicketPref, dungeonSubType);
    // The ticket is given once for each dungeon. A player who still has one gets nothing and the
    // mark stays unset, so the aid remains for a later quest.
    if (!ticket || Preferences::GetInt(key) == 1 || ticket->TicketCount > 0) return;
    ticket->TicketCount = 1;
    Preferences::SetInt(key, 1);
    Preferences::Flush();
    LocalDataManager::Instance()->SaveTickets();
}

// Tops the player up, once for each guide quest, to what the first row of the enchant costs asks
// of its first material. With 10 needed and 4 held, 6 are added.
void UIGuideMisstion::EnsureMinGradeEnchantMaterial(int guideKey) {
    const std::string key = Format(kEnchantMatPref, guideKey);
    if (Preferences::GetInt(key) == 1 || Tables::EnchantCost::data().empty()) return;
    const Tables::EnchantCost& cost = *Tables::EnchantCost::data().begin();
    if (cost.NeedItemIndex.empty() || cost.NeedItemCount.empty()) return;
    const int material = cost.NeedItemIndex.front();
    const int shortfall = cost.NeedItemCount.front() - MaterialHeld(*AccountManager::Instance(), material);
    if (shortfall > 0) NetworkManager::Instance()->AddMaterial({material}, {shortfall}, "GuideEnchant");
    // Set even when nothing was short, so that using the material up afterwards does not bring
    // more.
    Preferences::SetInt(key, 1);
    Preferences::Flush();
}

// The highest selected value among the account's hero equipment, worn or not, and 0 when there is
// none.
int UIGuideMisstion::MaxCharEquipValue(const std::function<int(const InvenItem&)>& selector) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    int best = 0;
    for (const auto& item : account->ItemList) {
        if (item && IsHeroEquipment(item->ItemKey)) best = std::max(best, selector(*item));
    }
    return best;
}

// Slots count from 1. A slot of 0 or less asks whether any worn item qualifies, and one past the
// end of the worn list does not.
bool UIGuideMisstion::HasMythSEquipped(int slot) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const RecordList<InvenItem>& worn = account->EquipList;
    if (slot < 1) return std::ranges::any_of(worn, IsMythS);
    return slot <= std::ssize(worn) && IsMythS(worn[static_cast<std::size_t>(slot - 1)]);
}

// ---- Tapping and claiming ----

void UIGuideMisstion::OnClickSlot() {
    // The first tap on a small slot only opens it out; the next one claims or leads to the quest's
    // popup.
    if (!isFullSlot) return OnClickSmallSizeToFullSize();
    if (isComplete) return GetReward();
    OpenPopUP();
}

Routine UIGuideMisstion::WaitForPopups() {
    // A limit on the wait, in case the popups do not become ready. It can therefore end with no
    // popup open, and the callers check for theirs afterwards.
    const double until = Time::Now() + kPopupWaitSeconds;
    co_await Until(
        [until] { return !UiManager::Instance || UiManager::Instance->isReadyOpenPopup || Time::Now() >= until; });
    co_await NextFrame();
}

Routine UIGuideMisstion::PressNicknameWhenReady() {
    co_await WaitForPopups();
    if (UICharInfo::Instance) UICharInfo::Instance->OnClickSetNickNameBtn();
}

Routine UIGuideMisstion::OpenCraftingTabWhenReady(int tab) {
    co_await WaitForPopups();
    const Ref<UIManufacturingJewel> crafting = UIManufacturingJewel::Instance;
    // The wait may have timed out or the popup been closed meanwhile, so the tab is switched only
    // while the popup's first child is active.
    if (crafting && crafting->node->ChildCount() > 0 && crafting->node->Child(0)->ActiveSelf()) {
        crafting->OpenTabForGuide(tab);
    }
}

// Takes the player to where the quest is done, by one of three ways: the auto-stage quest presses
// the HUD's button, the nickname quest opens the character popup and presses its button, and other
// quests open the popup their row names.
void UIGuideMisstion::OpenPopUP() {
    if (!targetQuestTb) return;
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    if (QuestType(*targetQuestTb) == ToInt(Type::CLICK_BUTTON) &&
        QuestSubType(*targetQuestTb) == ToInt(GUIDEMISSION_CLIICKBUTTON::AUTO_STAGE)) {
        return hud->OnClickAutoStageButton();
    }
    if (targetQuestTb->key == kNicknameQuestKey) {
        hud->isMissionSlotOpen = true;
        hud->OpenPopup(UICharInfo::Instance);
        Start(PressNicknameWhenReady());
        return;
    }
    const int moving = At(targetQuestTb->GuideQuestmoving, 0);
    // The position counts from 1, so 3 picks AllPopUpList[2]. A quest with 0 leads nowhere.
    if (moving < 1 || moving > std::ssize(hud->AllPopUpList)) return;
    const Ref<UIPopup> popup = hud->AllPopUpList[static_cast<std::size_t>(moving - 1)];
    if (!popup) return;
    hud->isMissionSlotOpen = true;
    hud->OpenEntry(popup);
    const int tab = At(targetQuestTb->GuideQuestmoving, 1);
    if (QuestType(*targetQuestTb) == ToInt(Type::MANUFACTURE) && tab > 0 && popup == UIManufacturingJewel::Instance) {
        // The tab counts from 1 in the table, where 0 means none, and from 0 in the popup.
        Start(OpenCraftingTabWhenReady(tab - 1));
    }
}

// The flag is raised before the request and lowered at the end of FinishClaim, so further taps
// meanwhile do not claim the same step twice.
void UIGuideMisstion::GetReward() {
    if (isNetwarking || !targetQuestTb || !targetQuestInfo) return;
    isNetwarking = true;
    NetworkManager::Instance()->GetQuestReward({targetQuestTb->key}, 1, Bind([this] { FinishClaim(); }));
}

void UIGuideMisstion::FinishClaim() {
    AccountManager& account = *AccountManager::Instance();
    // Held for the whole claim: the list drops the record, and the grant below may start the next quest's reports.
    const std::shared_ptr<GuideQuestInfo> record = targetQuestInfo;
    // Row and reward are taken now, because SetQuest replaces both fields before this method ends.
    const Tables::GuideQuest* row = targetQuestTb;
    const Tables::Reward* paid = rewardTb;
    const int key = row->key;
    ++index;
    if (UIItemSmallResultPopup::Instance && paid) {
        UIItemSmallResultPopup::Instance->SetItemByRewardTb(paid);
        if (UiManager::Instance) UiManager::Instance->OpenPopupStack(UIItemSmallResultPopup::Instance);
    }

    // With three steps, index is 3 after the last one was paid, and the quest is done.
    const bool done = index >= std::ssize(row->GuideQuestValue);
    if (!done) {
        // The steps share one record, so the next one starts counting from 0.
        record->count = 0;
        // Kept on the device, so that a restart resumes this step instead of paying the earlier ones again.
        Preferences::SetInt(StepPrefKey(key), index);
    } else {
        std::erase(account.GuideQuestList, record);
        // With the stored step deleted, RestoreStep keeps index as it is, so the next quest needs
        // it at 0 here.
        index = 0;
        Preferences::DeleteKey(StepPrefKey(key));
        ProgressAnalytics::OnGuideCleared(key);
        const bool hasNext = Tables::GuideQuest::Get(key + 1) != nullptr;
        const bool known = std::ranges::any_of(
            account.GuideQuestList, [key](const auto& other) { return other && other->questKey == key + 1; });
        // The next quest is added only if the table has one and the list does not, which keeps its
        // key from appearing twice.
        if (hasNext && !known) {
            account.GuideQuestList.push_back(std::make_shared<GuideQuestInfo>(GuideQuestInfo{key + 1, 0, 0}));
        }
        // Before SetQuest, so that the gifts are already held when the next quest is measured.
        GrantQuestGifts(key);
    }

    if (paid) {
        GameManager::GetRewardNoSendServer(paid->ItemKey, paid->ItemQty, true);
        NetworkManager::Instance()->RenewalGoods();
        if (paid->Exp > 0) account.AddExp(paid->Exp);
    }

    isOpenFullSlot = false;
    // An emptied list is the end of the guide, and SetQuest below then hides the slot.
    account.isFinishGuideMission = account.GuideQuestList.empty();
    // The stored key only rises. NewbieQuiet reads this mark and the finished one to end its quiet
    // period.
    if (Preferences::GetInt(kLastKeyPref) < key) Preferences::SetInt(kLastKeyPref, key);
    if (account.isFinishGuideMission) Preferences::SetInt(kFinishedPref, 1);
    Preferences::Flush();
    LocalDataManager::Instance()->SaveGuideQuests();

    SetQuest();
    GuideMissionHud::AnnounceStart();
    if (LockContentManager::Instance) LockContentManager::Instance->ContentLockCheck();
    // The slot slides in from 60 units to the right and comes to rest where it stands now.
    const Vec3 home = node->LocalPosition();
    const Ref<TweenPosition> entry = tweenPos.As<TweenPosition>();
    entry->from = home + Vec3(kEntrySlide, 0, 0);
    entry->to = home;
    entry->duration = kEntrySeconds;
    entry->Restart();
    // Lowered last, once the next quest is in place, so a tap can't start a claim on a
    // half-changed slot.
    isNetwarking = false;
}

// Two quests leave a gift when cleared, each raising a stock to 5 and not adding 5. A stock of 3
// becomes 5 and one of 8 stays as it is.
void UIGuideMisstion::GrantQuestGifts(int clearedKey) {
    AccountManager& account = *AccountManager::Instance();
    if (clearedKey == kGiftEquipQuest) {
        const auto stack = std::ranges::find_if(
            account.ItemList, [](const auto& item) { return item && item->ItemKey == kGiftEquipKey; });
        if (stack != account.ItemList.end()) {
            (*stack)->Count = std::max((*stack)->Count, kGiftCount);
        } else {
            const auto item = std::make_shared<InvenItem>();
            item->ItemKey = kGiftEquipKey;
            item->Count = kGiftCount;
            // A new item gets its abilities before it joins the list, so it is not found there
            // without them.
            AccountManager::EnsureEquipAbilities(item);
            account.ItemList.push_back(item);
        }
        LocalDataManager::Instance()->SaveEquipItems();
    } else if (clearedKey == kGiftMaterialQuest) {
        // Counted over all stacks of the material: with 2 held, 3 are added.
        const int shortfall = kGiftCount - MaterialHeld(account, kGiftMaterialKey);
        const Tables::Material* material = Tables::Material::Get(kGiftMaterialKey);
        if (shortfall > 0 && material) account.AddMaterial(material, shortfall);
        LocalDataManager::Instance()->SaveMaterials();
    }
}

}  // namespace vorlane
