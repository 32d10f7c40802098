/*
 * Turns the boss and elite chances into whole percentages and keeps two displays in step with
 * them. One is a slot in the boss's buff bar, found again by its name; the other is a mark kept by
 * each elite's tag. Both are made on first need and afterwards only shown, hidden or refilled.
 * RefreshAll runs the same two paths again after a chance has changed.
 */
#include "game/battle/hud/BossStatusResist.h"

#include "game/battle/actors/ObjectControl.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

float Limited(float chance) {
    return Clamp(chance, 0, BossStatusResist::kMaxChance);
}

// The rounded percentage decides, so a chance of 0.004 gives 0 and no mark. The target is tested
// for null before its type is read.
bool WantsMark(const CharacterInfoTag& tag) {
    return tag.tagType == TAG_TYPE::HP_GAUGE && tag.target && tag.target->ObjectType == OBJ_TYPE::ELITE &&
           BossStatusResist::PercentOf(tag.target) > 0 && CharacterInfoTag::AreTagsShown();
}

}  // namespace

float BossStatusResist::BaseOf(Ref<ObjectControl> actor) {
    if (!actor) return 0;
    if (actor->ObjectType == OBJ_TYPE::BOSS) return Limited(Boss);
    return actor->ObjectType == OBJ_TYPE::ELITE ? Limited(Elite) : 0;
}

int BossStatusResist::PercentOf(Ref<ObjectControl> actor) {
    return RoundToInt(BaseOf(actor) * 100);
}

int BossStatusResist::BossPercent() {
    return RoundToInt(Limited(Boss) * 100);
}

std::string BossStatusResist::NameText(int pct) {
    return Utility::FmtSafe(UiText::Get("UiMsg_BossResist_Name", "상태이상 저항 {0}%", "Status Resistance {0}%"), pct);
}

std::string BossStatusResist::DescText(int pct) {
    const std::string format =
        UiText::Get("UiMsg_BossResist_Desc", "기절·출혈·화상·중독·실명·침묵이 {0}% 확률로 걸리지 않습니다.",
                    "Stun, Bleed, Burn, Poison, Blind and Silence have a {0}% chance to be resisted.");
    return Utility::FmtSafe(format, pct);
}

void BossStatusResistIcon::OnTagActive(Ref<UiBossBuffTag> bar, bool on) {
    if (!bar || !bar->BuffSlotTrans) return;

    // Looking the slot up by name keeps repeated calls from adding a second one.
    Ref<BuffSlot> slot = bar->BuffSlotTrans->Find<BuffSlot>(SLOT_NAME);
    const int percent = BossStatusResist::BossPercent();
    const bool isShown = on && percent > 0;
    if (isShown) {
        if (!slot) {
            slot = BuffSlot::Make(bar->BuffSlotTrans, SLOT_NAME);
            slot->icon->SetSprite(ICON);
            // The slot has no buff row, and OnClickBuff does nothing without one, so the tap needs
            // a handler of its own.
            slot->SetTap(CLICK_ON(bar, OnClickResistance));
        }
        // Written on each showing, because the chance may have changed since the slot was made.
        slot->txt->SetText(Concat(percent, '%'));
        slot->node->MoveToFirst();
    }
    SetShown(slot, isShown);
    // Comes after the reordering and the showing or hiding, so that the grid is laid out from the
    // final state.
    bar->BuffGrid->Reposition();
}

void BossStatusResistIcon::KeepFirst(Ref<UiBossBuffTag> bar) {
    if (!bar || !bar->BuffSlotTrans) return;
    if (const Ref<Node> slot = bar->BuffSlotTrans->Find(SLOT_NAME)) slot->MoveToFirst();
}

void BossStatusResistIcon::OnTagSet(Ref<CharacterInfoTag> tag) {
    if (!tag) return;
    if (!WantsMark(*tag)) {
        SetShown(tag->resistMark, false);
        return;
    }
    if (!tag->resistMark) {
        tag->resistMark = Theme::Icon(tag, MARK_NAME, ICON, {64, 2}, 24).Depth(2)->node->Add<StatusResistMark>();
    }
    // Binding is repeated for an existing mark too, because the tag may have a new target by now.
    tag->resistMark->Bind(tag);
}

void BossStatusResistIcon::RefreshAll() {
    if (const Ref<UiBossBuffTag> bar = UiManager::Instance ? UiManager::Instance->bossBuffTag : nullptr) {
        // Passing the bar's present state refreshes the icon without treating a closed bar as
        // open.
        OnTagActive(bar, bar->node->ActiveSelf());
    }
    if (!CharacterInfoTagManager::Instance) return;
    for (const Ref<CharacterInfoTag>& tag : CharacterInfoTagManager::Instance->charInfoTags) OnTagSet(tag);
}

void StatusResistMark::Bind(Ref<CharacterInfoTag> tag) {
    _tag = tag;
    _owner = tag->target;
    node->SetActive(static_cast<bool>(_owner));
}

// This only ever hides the mark; Bind has to run again to show it. Comparing the tag's target with
// the remembered owner catches a tag that has moved on to another actor. A chance that drops to
// zero is not noticed here, but by RefreshAll.
void StatusResistMark::OnFrame() {
    const bool isStillElite = _tag && _owner && _tag->target == _owner && _owner->node->ActiveInHierarchy() &&
                              !_owner->m_isDead && _owner->ObjectType == OBJ_TYPE::ELITE;
    if (isStillElite) return;
    _owner = nullptr;
    node->SetActive(false);
}

}  // namespace vorlane
