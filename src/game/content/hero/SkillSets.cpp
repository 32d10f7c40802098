// The skill panel's three sets: editing their slots, and giving one to the hero.
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/hero/SkillSetParty.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Two buff keys belong to the same series when division by this number gives the same quotient:
// 12001 and 12950 are both in series 12, while 13000 begins the next.
constexpr int kBuffKeysPerSeries = 1000;
// Tiers above this share the last frame, so a tier 7 skill is drawn on skill_a_bg005.
constexpr int kTopSlotFrame = 5;
// The guide's sub-keys of the first set's tab and of the first slot.
constexpr int kFirstTabGuideKey = 5;
constexpr int kFirstSlotGuideKey = 11;

// Slots count from 0 but their lock keys from 1: slot 2 asks for OpenSkillSlot_3.
std::string UnlockKey(int slot) {
    return Format("OpenSkillSlot_{0}", slot + 1);
}

// The first slot has no lock at all, and as long as there is no lock manager every slot counts as
// open.
bool IsSlotOpen(int slot) {
    return slot == 0 || !LockContentManager::Instance || LockContentManager::Instance->isOpen(UnlockKey(slot));
}

/// Tells the player why, when it refuses.
bool CanBeEquipped(const Tables::Skill& skill) {
    if (!SkillDmgPassive::IsPassive(skill.key)) return true;
    UISystem::Instance->SetMsg(UiText::Get("UI_SKILL_PASSIVE_NOEQUIP", "보유 효과 스킬은 장착하지 않아도 적용됩니다.",
                                           "Possession-effect skills apply without equipping."));
    return false;
}

/// Puts `skills` in the hero's slots. One that was cooling down keeps its time, and any other starts on its full
/// cooldown. @param only the one slot to which that applies, or -1 for all.
void ArmHero(PlayerControl& hero, const std::array<const Tables::Skill*, UISkill::kSlots>& skills, int only) {
    auto& timers = UiManager::Instance->SkillTimerValue;
    std::map<int, float> remaining;
    // The remaining times are gathered by skill key before any slot is overwritten, because the
    // next loop replaces the hero's skills and timers in place. A skill that goes from slot 0 to
    // slot 2 with 4 seconds left finds those 4 seconds again under its key.
    for (int slot = 0; slot < UISkill::kSlots; ++slot) {
        if (hero.Skills[slot] && timers[slot] > 0) remaining[hero.Skills[slot]->key] = timers[slot];
    }
    for (int slot = 0; slot < UISkill::kSlots; ++slot) {
        const Tables::Skill* skill = skills[slot];
        hero.Skills[slot] = skill;
        if (!skill) {
            // An empty slot is set to 0 whatever `only` says. A filled slot that `only` leaves out
            // keeps the timer it has.
            timers[slot] = 0;
        } else if (only < 0 || slot == only) {
            const auto left = remaining.find(skill->key);
            if (left != remaining.end()) {
                timers[slot] = left->second;
            } else {
                UISkill::SetSkillCoolTime(skill, slot);
            }
        }
    }
}

}  // namespace

// ---- Choosing a set ----

bool UISkill::RefusedInArena() const {
    if (!BattleState::InArena()) return false;
    UISystem::Instance->SetMsg(UiText::Get("UI_Arena_SkillSetLocked",
                                           "투기장 전투 중에는 스킬 세트를 변경할 수 없습니다.",
                                           "You can't change skill sets during an Arena battle."));
    // The tapped tab or button has already lit itself.
    setTabs->Select(skillSet);
    // The tabs go back to the set open in the panel, the HUD to the account's active set. These
    // differ while a chosen set has not been saved yet.
    ShowActiveSetOnHud();
    return true;
}

// Opens the set in the panel only. The hero and the account stay on the former set until
// OnClickSave runs, which also clears isChangeSkill.
void UISkill::ChooseSet(int set) {
    if (RefusedInArena()) return;
    Growth::Play(SOUND_EFFECT::NO_34);
    OpenSkill(set);
    isChangeSkill = true;
}

// Opens the set and saves it in one go. OpenSkill has to come first, since OnClickSave stores
// whatever `skills` and `skillSet` hold. The -1 names no edited slot, so all slots are armed even
// when the active set is applied again.
void UISkill::ApplySet(int set) {
    if (RefusedInArena()) return;
    OpenSkill(set);
    OnClickSave(true, -1);
    ShowActiveSetOnHud();
    // Drops a cast of a skill that may be gone now.
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero && hero->IsReadyBattle()) hero->ChangeState(OBJ_STATE::IDLE);
}

void UISkill::OpenSkill(int set) {
    skillSet = set;
    SetTabOn(set);
    Init(set);
}

void UISkill::SetTabOn(int index) {
    setTabs->Select(index);
    // The tabs' sub-keys follow one another: the third tab, index 2, counts as 5 + 2 = 7. ApplySet
    // gets here too, so applying a set counts like a tap on its tab.
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::CLICK_BUTTON, kFirstTabGuideKey + index);
}

void UISkill::Init(int set) {
    const std::vector<Tables::Skill*> stored = AccountManager::Instance()->GetSkillSets(set);
    for (int slot = 0; slot < kSlots; ++slot) skills[slot] = ValueAt(stored, slot);
    // Has to be cleared before slot 0 is selected. Otherwise OnClickSetSkill would put the skill
    // still waiting for a slot into the set just opened, and save it.
    isSelectSkill = false;
    CurrentInfo();
    OnClickSetSkill(0);
    UpdateSkillInfo();
}

void UISkill::ShowActiveSetOnHud() const {
    const Ref<Toggle> active =
        ValueAt(UiManager::Instance->skillPresetToggles, AccountManager::Instance()->SkillSetNum);
    if (active) active->SetValueQuietly(true);
}

// ---- Drawing the slots ----

void UISkill::CurrentInfo() {
    for (int slot = 0; slot < kSlots; ++slot) {
        const SlotView& view = slotViews[slot];
        const Tables::Skill* skill = skills[slot];
        view.back->SetSprite(Format("skill_a_bg00{0}", skill ? std::min(skill->SkillTier, kTopSlotFrame) : 1));
        view.mana->SetText(ToText(skill ? skill->UseMana : 0));
        SetShown(view.plus, !skill && IsSlotOpen(slot));
        SetShown(view.lock, !skill && !IsSlotOpen(slot));
        SetShown(view.icon, skill != nullptr);
        // An empty slot ends here with frame 1, 0 mana and either the plus or the lock. Its
        // remaining widgets keep their last contents, as there is no row to fill them from.
        if (!skill) continue;

        const std::shared_ptr<SkillInfo> owned = AccountManager::Instance()->GetSkillInfo(skill->key);
        view.icon->SetSprite(skill->SkillIcon);
        view.property->SetSprite(PropertyIcon(skill->SkillProperties));
        view.level->SetText(Format("Lv.{0}", owned ? owned->level : 0));
        SkillGradeText::Apply(view.grade, skill->SkillTier, true);
    }
    SetTotalManaText();
    CheckEquip(skills);
    SetSelectSkillInfo(SelectIndex);
}

void UISkill::SetTotalManaText() {
    int totalMana = 0;
    for (const Tables::Skill* skill : skills) totalMana += skill ? skill->UseMana : 0;
    TotalSkillCostTxt->SetText(Format(UiManager::GetText("UI_SKILL_TOTAL_MANA"), totalMana));
}

// A filled slot whose skill has no record in the account is treated like an empty one: both leave
// `skill` null, hide the summary object and show the set-up text.
void UISkill::SetSelectSkillInfo(int index) {
    const Tables::Skill* row = skills.at(index);
    const std::shared_ptr<SkillInfo> skill = row ? AccountManager::Instance()->GetSkillInfo(row->key) : nullptr;
    SetShown(SelectSkillObj, skill != nullptr);
    PlaceSummary();
    if (!skill) {
        SelectSkillDescTxt->SetText(UiManager::GetText("UI_SKILL_PLZ_SETUP_SKILL"));
        return;
    }
    summary.Show(*row, *skill);
    SelectSkillDescTxt->SetText(SkillDescription::Summary(*row));
    SkillRetentionOptionTxt->SetText(RetentionLine(*row, *skill, "decebd"));
}

void UISkill::HideHighlights() {
    for (const Ref<Node>& highlight : SelectObjList) SetShown(highlight, false);
}

// ---- Editing ----

void UISkill::OnClickSetSkillSlot(int index) {
    // A tap has two meanings. On an empty slot, or while a skill waits for its place, it goes to
    // OnClickSetSkill alone; otherwise it also opens the info panel of the slot's skill.
    if (index < 0 || index >= kSlots) return;
    if (isSelectSkill || !skills[index]) {
        OnClickSetSkill(index);
        return;
    }

    // The panel closes first only if a different skill was tapped and level-ups or awakenings have
    // been counted. Tapping the skill already on show leaves it open.
    if (SelectSkillTable != skills[index] && levelUpCount + awakeCount > 0) OnClickCloseSkillInfoPanel();
    OnClickSetSkill(index);
    SetSkillInfoPanel(AccountManager::Instance()->GetSkillInfo(skills[index]->key), true);
}

void UISkill::OnClickSetSkill(int index) {
    HideHighlights();
    // Set before PlaceSkill, because EquipSkill reads it as the slot to count for the guide and to
    // save.
    SelectIndex = index;
    // The waiting state ends with this tap even if the skill is refused, so the player must press
    // equip again for another try.
    if (std::exchange(isSelectSkill, false)) {
        if (CanBeEquipped(*SelectSkillTable)) PlaceSkill(*SelectSkillTable, index);
    } else {
        const bool guidePointsElsewhere = UIGuideMisstion::Instance && UIGuideMisstion::Instance->isComplete;
        SetShown(SelectObjList[index], !guidePointsElsewhere);
    }
    SetSelectSkillInfo(index);
}

// Returns the first slot whose skill is of the same series, which may be the slot of the very
// skill asked about, or -1. Slots with buff key 0 are passed over: otherwise a key such as 500
// would match them, as both give 0 when divided by 1000.
int UISkill::SlotOfSeries(const Tables::Skill& skill) const {
    if (skill.BuffKey < 1) return -1;
    const auto relative = std::ranges::find_if(skills, [&skill](const Tables::Skill* other) {
        return other && other->BuffKey != 0 &&
               other->BuffKey / kBuffKeysPerSeries == skill.BuffKey / kBuffKeysPerSeries;
    });
    return relative == skills.end() ? -1 : static_cast<int>(relative - skills.begin());
}

void UISkill::OnClickEquipedSkill() {
    // CanBeEquipped stands last because it shows a message; the first two checks stop silently.
    if (!SelectSkillInfo || !SelectSkillInfo->isGet || !CanBeEquipped(*SelectSkillTable)) return;

    const int seriesSlot = SlotOfSeries(*SelectSkillTable);
    for (int slot = 0; slot < kSlots; ++slot) {
        // If the series already has a slot, only that one is offered, since PlaceSkill takes a
        // newcomer of the series nowhere else. Otherwise every open slot is offered.
        SetShown(SelectObjList[slot], seriesSlot >= 0 ? slot == seriesSlot : IsSlotOpen(slot));
        SelectObjList[slot]->GetInChildren<TweenPosition>()->Restart();
    }
    isSelectSkill = true;
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OpenPopupChecker(this);
    GuideTapHooks::SkillSlotPick(this);
    UISystem::Toast("UI_SKILL_Deployment");
}

void UISkill::PlaceSkill(const Tables::Skill& skill, int slot) {
    // Placing a skill where it already sits changes nothing, so there is no save and no new
    // cooldown.
    if (skills[slot] == &skill) return;

    // A skill that is in no slot makes find return the end, and `from` then equals kSlots.
    const int from = static_cast<int>(std::ranges::find(skills, &skill) - skills.begin());
    const bool isMove = from < kSlots;
    // A move is exempt from the series rule: the skill would find itself in its old slot and be
    // refused because of that.
    if (const int seriesSlot = SlotOfSeries(skill); !isMove && seriesSlot >= 0 && seriesSlot != slot) {
        UISystem::Toast("UI_SKILL_SERIES_CHECK");
        return;
    }
    if (!IsSlotOpen(slot)) {
        const Tables::Manager* lock = Tables::Manager::Get(UnlockKey(slot));
        UISystem::Toast(lock ? lock->LockText : "txt_LockSkillSlot_1");
        return;
    }

    const Tables::Skill* displaced = std::exchange(skills[slot], &skill);
    // A move is a swap: with A in slot 0 and B in slot 2, placing A on slot 2 puts B in slot 0. If
    // slot 2 was empty, slot 0 becomes empty.
    if (isMove) skills[from] = displaced;
    // Within the active set this save arms only the slot just filled, so a skill swapped into
    // `from` still needs its own cooldown, which the last line gives it.
    EquipSkill();
    // Only now, since the save reads this timer for the skill that has moved out.
    if (isMove) SetSkillCoolTime(displaced, from);
}

void UISkill::EquipSkill() {
    CurrentInfo();
    OnClickCloseSkillInfoPanel();
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::EQUIPMENT, kFirstSlotGuideKey + SelectIndex);
    DisableGuideMissionArrowObj();
    OnClickSave(false, SelectIndex);
}

void UISkill::SetSkillCoolTime(const Tables::Skill* skill, int slot) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero) UiManager::Instance->SkillTimerValue.at(slot) = hero->GetSkillCoolTime(skill);
}

// The emptied slot's timer needs no reset here: the save reaches ArmHero, which zeroes it.
void UISkill::OnClickReleaseSkill() {
    skills[SelectIndex] = nullptr;
    CurrentInfo();
    OnClickSave(false, SelectIndex);
}

// Makes the panel's set the active one and hands it on to the account, the preferences, the hero,
// the HUD, the network manager and the party. `index` is the edited slot, or -1 for none in
// particular.
void UISkill::OnClickSave(bool announcesChange, int index) {
    UISystem::Toast(announcesChange ? "UI_SKILL_CHANGE_MESSAGE" : "UI_SKILL_SAVE_MESSAGE");
    // The set, the party that it brings and the party that it remembers reach the disk together.
    const auto whole = SaveTransaction::Scope();

    AccountManager& account = *AccountManager::Instance();
    // Keeps the old number before it is overwritten. The steps below compare the two to tell a
    // change of set from an edit within the same set.
    prevSkillSet = std::exchange(account.SkillSetNum, skillSet);
    if (prevSkillSet != skillSet) GrowthPointSave::OnPresetChanged();
    Preferences::SetInt("SkillSetNum", skillSet);

    std::vector<int> keys;
    // An empty slot is stored as 0 so that each key keeps its position: with only slot 1 empty,
    // the list reads key, 0, key and so on.
    for (const Tables::Skill* skill : skills) keys.push_back(skill ? skill->key : 0);
    account.joinDictionary[skillSet] = keys;
    // With another set every slot changes, whichever one was edited.
    if (PlayerControl::Instance) ArmHero(*PlayerControl::Instance, skills, prevSkillSet == skillSet ? index : -1);
    UiManager::Instance->SetSkillInfo();
    NetworkManager::Instance()->RenewalSkillSet(skillSet, keys);

    isChangeSkill = false;
    SkillSetParty::OnSetApplied(prevSkillSet, skillSet);
    // Comes last because OnSetApplied may just have changed the companions whose power is summed
    // up.
    if (GameManager::Instance) GameManager::Instance->CalculateTeamPower();
}

}  // namespace vorlane
