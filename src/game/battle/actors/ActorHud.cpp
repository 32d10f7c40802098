/*
 * Turns events of the actors into changes of the battle HUD: buff icons, gauge marks, floating
 * text, skill buttons and the boss challenge's widgets. `ShowBuff` takes a freshly applied state
 * and picks the bar by the sort of buff and the holder's kind. The icon it makes is kept in a
 * state's `Slot`, the link that `RemoveBuffIcon` follows later to take it down. `ShowBuff` tests
 * `UiManager::Instance` once for the icon helpers, which then use it untested, so they must not be
 * called from elsewhere without that test.
 */
#include "game/battle/actors/ActorHud.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using AppliedBuff = ActorHud::AppliedBuff;

// Gives null for a slot outside the list, so that callers need one test for a bad slot and an
// empty entry alike: with six widgets, slot 6 and slot -1 both give null.
template <class Widgets>
typename Widgets::value_type WidgetAt(const Widgets& widgets, int slot) {
    return slot >= 0 && slot < std::ssize(widgets) ? widgets[slot] : nullptr;
}

/// A new icon at the head of a bar.
Ref<BuffSlot> NewIcon(Ref<Node> bar) {
    // The template hangs on the hero, and the boss's icons are copied from it too, so without a
    // hero neither bar gets an icon.
    const Ref<Node> original = PlayerControl::Instance ? PlayerControl::Instance->BuffSlotPrefab : nullptr;
    if (!original || !bar) return nullptr;

    const Ref<Node> copy = original->Clone(bar);
    const Ref<BuffSlot> icon = copy->Get<BuffSlot>();
    // The copy already sits in the bar, so it has to be destroyed before giving up, or an unfilled
    // cell would stay there.
    if (!icon) {
        Debug::LogError("BuffComponent is Null");
        copy->Destroy();
        return nullptr;
    }
    copy->SetActive(true);
    copy->MoveToFirst();
    return icon;
}

// The time is passed in because the bars differ: the boss's shows the seconds of this application,
// the hero's the row's `retentionTime`. A sender that is gone leaves the caster's name empty.
void FillIcon(BuffSlot& icon, const AppliedBuff& buff, float seconds, std::string_view picture, OBJ_TYPE holderType) {
    const Buff::State& state = buff.state;
    const std::string caster = state.SenderObj ? state.SenderObj->ObjName : std::string();
    icon.Set(seconds, state.buffKey, state.SenderKey, picture, state.Offset, caster, holderType);
}

/// The states that several senders give of one buff share the icon of the first.
Buff::State* IconOwner(const ObjectControl& holder, const AppliedBuff& buff) {
    // The first match in the table's order counts. The result is null when the holder keeps no
    // state of this buff on this stat, as may happen with an instant buff.
    for (const auto& state : holder.StatesOn(buff.stat)) {
        if (state->buffKey == buff.row.key) return state.get();
    }
    return nullptr;
}

void ShowOnBossBar(const ObjectControl& boss, const AppliedBuff& buff, const Tables::Skill* skill) {
    const Ref<UiBossBuffTag> bar = UiManager::Instance->bossBuffTag;
    Buff::State* owner = IconOwner(boss, buff);
    // A skill's buff asks for an icon on its first stat only, so one that changes three stats gets
    // a single icon. A buff from any other sender asks wherever its row names a picture.
    const bool wantsIcon = skill ? buff.isFirstStat : !buff.row.iconName.empty();
    // An owner that already has its icon is left alone, so applying the debuff again does not
    // refill the icon, unlike on the hero's bar.
    if (!bar || !wantsIcon || !owner || owner->Slot) return;

    owner->Slot = NewIcon(bar->BuffSlotTrans);
    if (!owner->Slot) return;
    const std::string& picture = skill && !skill->SkillListIcon.empty() ? skill->SkillListIcon : buff.row.iconName;
    FillIcon(*owner->Slot, buff, buff.seconds, picture, OBJ_TYPE::BOSS);
    // Comes after `NewIcon`, which has just put the new icon at the head of the bar, and before
    // the grid is laid out in the final order.
    BossStatusResistIcon::KeepFirst(bar);
    bar->skills.push_back(owner->Slot);
    if (bar->BuffGrid) bar->BuffGrid->Reposition();
}

// Reuses the icon the owner already has and fills it again, so a renewed buff starts its time
// afresh on the same icon.
void ShowOnHeroBar(Buff::State& owner, const AppliedBuff& buff, std::string_view picture) {
    UiManager& hud = *UiManager::Instance;
    if (!owner.Slot) owner.Slot = NewIcon(hud.BuffSlotTrans);
    if (!owner.Slot) return;
    FillIcon(*owner.Slot, buff, buff.row.retentionTime, picture, OBJ_TYPE::PLAYER);

    // Entries that no longer point to an icon are dropped, and a reused icon, which is in the list
    // already, is not added twice.
    std::erase_if(hud.BuffSlotList, [](const auto& icon) { return !icon; });
    if (std::ranges::count(hud.BuffSlotList, owner.Slot) == 0) hud.BuffSlotList.push_back(owner.Slot);
    if (hud.BuffGrid) hud.BuffGrid->Reposition();
}

/// A timed buff that an equipment option has given the hero shows that item.
void ShowItemOnHeroBar(const AppliedBuff& buff) {
    const int itemKey = buff.state.SenderKey;
    const Ref<AccountManager> account = AccountManager::Existing();
    // The icon is kept in the stored state, so an instant buff cannot have one. A sender that is
    // no item in the inventory leaves silently here; the error below is only for an owned item
    // without a table row.
    if (!buff.stored || !account || !EquipBuffRebuilder::FindInvenItem(*account, itemKey)) return;

    const Tables::Item* item = Tables::Item::Get(itemKey);
    if (!item) {
        Debug::LogError("Item Table is Null Key : {0}", itemKey);
    } else if (buff.row.retentionTime > 0) {
        ShowOnHeroBar(*buff.stored, buff, item->ItemIcon);
    }
}

void ShowIcon(const ObjectControl& holder, const AppliedBuff& buff, const Tables::Skill* skill) {
    // Debuffs get an icon only on a boss and buffs only on the hero; every other pairing shows
    // none.
    if (IsDebuff(buff.row)) {
        if (holder.ObjectType == OBJ_TYPE::BOSS) ShowOnBossBar(holder, buff, skill);
    } else if (holder.ObjectType == OBJ_TYPE::PLAYER) {
        // An item's icon hangs on the item's own state, so two items that give the same buff show
        // one each, while senders of a skill's buff share one.
        if (!skill) {
            ShowItemOnHeroBar(buff);
        } else if (Buff::State* owner = IconOwner(holder, buff); owner && buff.isFirstStat) {
            ShowOnHeroBar(*owner, buff, skill->SkillListIcon);
        }
    }
}

void FloatName(CharacterInfoTag& tag, const AppliedBuff& buff, const Tables::Skill* skill) {
    if (skill) {
        const std::string& key = skill->Buff_Effect_Text;
        // Both "0" and a blank key mean that the skill floats no text.
        if (key == "0" || IsBlank(key)) return;
        tag.SetBuffText(UiManager::GetText(key), static_cast<SKILLPROPERTILS>(skill->SkillProperties));
        return;
    }
    const int sender = buff.state.SenderKey;
    // Among senders that are no skill, only these two float a text, and only when no earlier state
    // was replaced, so renewals do not repeat it.
    if (buff.isNew && (sender == ObjectControl::kGemAtkDownSender || sender == ObjectControl::kGemDefDownSender)) {
        // The offset is a share and the text wants a percentage: 0.15 becomes 15.
        const int percent = RoundToInt(buff.state.Offset * 100);
        tag.SetBuffText(Utility::FmtSafe(UiManager::GetText(buff.row.nameKey), percent), SKILLPROPERTILS::ATTACK);
    }
}

}  // namespace

void ActorHud::ResetSkillIcon(int slot) {
    const auto icon = UiManager::Instance ? WidgetAt(UiManager::Instance->SkillIcons, slot) : nullptr;
    const Ref<Node> button = icon ? icon->node->Parent() : nullptr;
    if (!button) return;
    // The tween goes first, as a running one would move the scale away from 1 again.
    Destroy(Ref<Component>(button->Get<TweenScale>()));
    button->SetLocalScale(1);
}

void ActorHud::ShowSkillLocked(int slot) {
    const auto label = UiManager::Instance ? WidgetAt(UiManager::Instance->m_SkillTimerText, slot) : nullptr;
    if (!label) return;
    label->node->SetActive(true);
    label->SetText(UiText::Get("UI_SKILL_LOCK", "잠김", "Locked"));
}

float ActorHud::MoveBreakBar(float change) {
    const auto bar = UiManager::Instance ? UiManager::Instance->BreakBarSlider : nullptr;
    if (!bar) return 1;
    // The value is read back after clamping, so the caller gets what the bar holds: 0.9 changed by
    // 0.3 gives 1.
    bar->SetValue(Clamp01(bar->Value() + change));
    return bar->Value();
}

void ActorHud::ShowBossHealth(const ObjectControl& holder) {
    const Ref<UIBossTag> bar = UiManager::Instance ? UiManager::Instance->bossTag : nullptr;
    if (bar && holder.ObjectType == OBJ_TYPE::BOSS) bar->SetBossHP();
}

void ActorHud::ShowChallengeDamage() {
    const Ref<Label> label = UiManager::Instance ? UiManager::Instance->BossChallengeCurrentValueTxt : nullptr;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!label || !account) return;

    // Reaching the goal exactly already counts and turns the number from red to green.
    const bool goalMet = account->BossChallengeDamage >= account->BossChallengeGoal;
    label->SetText(
        Format(goalMet ? "[00FF00]{0}[-]" : "[FF0000]{0}[-]", Utility::ToPowerString(account->BossChallengeDamage)));
}

void ActorHud::ShowBuff(ObjectControl& holder, const AppliedBuff& buff) {
    // Null when the sender is no skill; the icon and the text then treat the key as that of an
    // item or a gem effect.
    const Tables::Skill* skill = Tables::Skill::Get(buff.state.SenderKey);
    if (UiManager::Instance) ShowIcon(holder, buff, skill);

    if (const Ref<CharacterInfoTag> tag = holder.tagControl.hpGaugeTag) {
        // `HideGaugeMark` makes the same `RunsOut` test, so the two must change together or marks
        // would be left on.
        if (RunsOut(buff.row)) tag->SetActiveBuffIcon(true, buff.row.fxName, buff.row.key);
        FloatName(*tag, buff, skill);
    }
}

void ActorHud::HideGaugeMark(const ObjectControl& holder, const Tables::BuffData& row) {
    const Ref<CharacterInfoTag> tag = holder.tagControl.hpGaugeTag;
    if (tag && RunsOut(row)) tag->SetActiveBuffIcon(false, row.fxName, row.key);
}

void ActorHud::RemoveBuffIcon(const ObjectControl& holder, Buff::State& state) {
    // Emptied before anything else, so a second call for the same state finds no icon and does
    // nothing.
    const Ref<BuffSlot> icon = std::exchange(state.Slot, nullptr);
    const Ref<UiManager> hud = UiManager::Instance;
    if (!icon || !hud) return;

    // The icon's kind, not the holder's: a pooled boss may have been given another kind already.
    if (icon->objType == OBJ_TYPE::BOSS) {
        if (const Tables::BuffData* row = Tables::BuffData::Get(state.buffKey)) HideGaugeMark(holder, *row);
        if (hud->bossBuffTag) hud->bossBuffTag->RemoveBuff(icon);
        return;
    }
    // Taken out of the list before its node is destroyed. The description box is then closed
    // whichever icon it was opened for.
    std::erase(hud->BuffSlotList, icon);
    icon->node->Destroy();
    if (hud->BuffGrid) hud->BuffGrid->Reposition();
    if (hud->BuffDescObj) hud->BuffDescObj->SetActive(false);
}

void ActorHud::RefreshStats(const ObjectControl& holder) {
    if (!holder.IsAlly()) return;
    if (holder.ObjectType == OBJ_TYPE::PLAYER && UiManager::Instance) UiManager::Instance->RefreshUI();
    UICharInfo::RefreshOpenStats();
}

void ActorHud::ShowBuffAmount(const ObjectControl& holder, const Tables::BuffData& row, double amount,
                              Ref<ObjectControl> caster) {
    const Ref<CharacterInfoTag> tag = holder.tagControl.hpGaugeTag;
    if (!tag) return;
    if (!IsDebuff(row)) {
        tag->SetDamage(amount, CRITICAL_TYPE::CRITICAL, HIT_TYPE::HEAL, SKILLPROPERTILS::ATTACK, 0, caster);
        return;
    }
    for (const int code : row.Buff_List) {
        const auto kind = static_cast<ITEM_OPTION>(code);
        // The first code between `BLEEDING` and `POISON` decides the look, and later ones are
        // ignored. A debuff with no such code falls through to the plain hit below.
        if (kind < ITEM_OPTION::BLEEDING || kind > ITEM_OPTION::POISON) continue;
        tag->SetDotDamage(amount, kind);
        return;
    }
    tag->SetDamage(amount, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, SKILLPROPERTILS::ATTACK, 0, caster);
}

}  // namespace vorlane
