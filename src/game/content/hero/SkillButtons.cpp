// The skill, attack and auto buttons, the skills' cooldowns, and the box that describes a buff.
#include <array>
#include <cstdint>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/ActivityChanges.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UISkill.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

/// As what a label shows: nothing that it could be asked to show, so that it is written again.
constexpr int kStale = std::numeric_limits<int>::min();
constexpr int kNotQueued = -1;

const Tables::Skill* SkillIn(std::size_t slot) {
    return PlayerControl::Instance ? PlayerControl::Instance->Skills.at(slot) : nullptr;
}

/// Whether the slot's lock lies over it.
bool SkillSlotShut(const UiManager& hud, std::size_t slot) {
    if (slot >= hud.SkillBgs.size() || !hud.SkillBgs[slot]) return false;
    const Ref<Node> lock = hud.SkillBgs[slot]->node->Find("Lock");
    return lock && lock->ActiveSelf();
}

/// What the last frame's look at the skill slots found where it passed every slot by: `hud` is 0 where it did not.
struct IdleSlots {
    int hud = 0;
    const PlayerControl* hero = nullptr;
    std::uint64_t mark = 0;
    std::uint64_t activity = 0;
    std::array<int, UiManager::kSkillSlots> covers{};
};

IdleSlots& LastIdleSlots() {
    static IdleSlots idle;
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { idle = {}; });
    return idle;
}

/// Whether the slots stand as the last frame passed them all by, so that their look would change nothing: no slot
/// cools down, the hero and his queue are those it looked at, no node has been shown or hidden since, and the covers
/// are the same nodes.
bool IdleSlotsStand(const UiManager& hud, const PlayerControl* hero, std::uint64_t mark) {
    const IdleSlots& idle = LastIdleSlots();
    if (idle.hud == 0 || idle.hud != hud.InstanceId() || idle.hero != hero || idle.mark != mark ||
        idle.activity != ActivityChanges::Count() || hud.m_SkillTimer.size() != UiManager::kSkillSlots) {
        return false;
    }
    for (std::size_t slot = 0; slot < UiManager::kSkillSlots; ++slot) {
        if (hud.SkillTimerValue[slot] > 0 || hud.m_SkillTimer[slot].Id() != idle.covers[slot]) return false;
    }
    return true;
}

}  // namespace

void UiManager::SetSkillInfo() {
    for (std::size_t slot = 0; slot < kSkillSlots; ++slot) {
        const Tables::Skill* skill = SkillIn(slot);
        SkillBgs[slot]->SetSprite(Format("skill_a_bg00{0}", skill ? skill->SkillTier : 1));
        if (skill) SkillIcons[slot]->SetSprite(skill->SkillIcon);
        SetShown(SkillIcons[slot], skill != nullptr);
        SetShown(SkillPlus[slot], skill == nullptr);
        SetShown(SkillMp[slot], false);
        HudLayout::PlaceSkillLabel(*m_SkillTimerText[slot], skill != nullptr);
    }
    if (PlayerControl::Instance) UISkill::Instance->CheckEquip(PlayerControl::Instance->Skills);
}

void UiManager::SetSkillTimerText() {
    for (std::size_t slot = 0; slot < kSkillSlots; ++slot) {
        const Tables::Skill* skill = SkillIn(slot);
        if (skill)
            SetShown(m_SkillTimer[slot], PlayerControl::Instance->ManaPoint < static_cast<float>(skill->UseMana));
        m_SkillTimerText[slot]->SetText(skill || SkillSlotShut(*this, slot) ? "" : GetText("UI_SKILL_LOCK"));
    }
}

void UiManager::RunCooldowns() {
    const float elapsed = Time::Delta() * (GameManager::Instance->GameSpeed() / GameManager::kNormalSpeed);
    const PlayerControl* hero = PlayerControl::Instance.Get();
    const std::uint64_t mark = hero ? hero->QueueMark() : 0;
    if (IdleSlotsStand(*this, hero, mark)) return;
    bool allPassedBy = hero != nullptr;
    for (std::size_t slot = 0; slot < kSkillSlots; ++slot) {
        float& remaining = SkillTimerValue[slot];
        if (remaining > 0) {
            remaining = std::max(remaining - elapsed, 0.0f);
            ShowCooldown(slot);
            allPassedBy = false;
        } else if (!hero || _skillQueueSeen[slot] != mark || _skillQueuePlace[slot] != kNotQueued ||
                   _skillQueueDisp[slot] != kNotQueued || m_SkillTimer[slot]->node->ActiveSelf()) {
            ShowQueuePlace(slot);
            allPassedBy = false;
        }
        // Else the slot is out of the queue as the queue stood when it looked last, shows that, and its cover is
        // down: its look would change nothing.
    }
    IdleSlots& idle = LastIdleSlots();
    idle = {};
    if (!allPassedBy || m_SkillTimer.size() != kSkillSlots) return;
    idle = {.hud = InstanceId(), .hero = hero, .mark = mark, .activity = ActivityChanges::Count()};
    for (std::size_t slot = 0; slot < kSkillSlots; ++slot) idle.covers[slot] = m_SkillTimer[slot].Id();
}

void UiManager::ShowCooldown(std::size_t slot) {
    const float remaining = SkillTimerValue[slot];
    const int tenths = RoundToInt(remaining * 10);
    if (std::exchange(_skillTimerDisp[slot], tenths) != tenths) {
        m_SkillTimerText[slot]->SetText(ToText(remaining, "#,0.0"));
        if (_skillQueueDisp[slot] >= 0) HudLayout::PlaceSkillLabel(*m_SkillTimerText[slot], true);
        _skillQueueDisp[slot] = kStale;
    }

    const float whole = PlayerControl::Instance ? PlayerControl::Instance->GetSkillCoolTime(SkillIn(slot)) : 0;
    SetShown(m_SkillTimer[slot], true);
    m_SkillTimer[slot]->SetFillAmount(whole > 0 ? remaining / whole : 1);
}

void UiManager::ShowQueuePlace(std::size_t slot) {
    // Asked of every idle slot at every frame: the place is looked for again only once the queue has changed, and the
    // label only where it is read.
    int place = kNotQueued;
    if (const PlayerControl* hero = PlayerControl::Instance.Get()) {
        const std::uint64_t mark = hero->QueueMark();
        if (std::exchange(_skillQueueSeen[slot], mark) != mark) {
            _skillQueuePlace[slot] = hero->QueuePositionOf(static_cast<int>(slot));
        }
        place = _skillQueuePlace[slot];
    }
    Sprite& cover = *m_SkillTimer[slot];

    if (place != kNotQueued) {
        cover.node->SetActive(true);
        cover.SetFillAmount(0);
        m_SkillTimerText[slot]->node->SetActive(true);
    } else if (cover.node->ActiveSelf()) {
        cover.node->SetActive(false);
        m_SkillTimerText[slot]->SetText("");
        _skillTimerDisp[slot] = -1;
    }
    if (std::exchange(_skillQueueDisp[slot], place) == place) return;
    Label& label = *m_SkillTimerText[slot];
    const std::string idle = SkillIn(slot) || SkillSlotShut(*this, slot) ? "" : GetText("UI_SKILL_LOCK");
    if (place == kNotQueued) {
        HudLayout::PlaceSkillLabel(label, SkillIn(slot) != nullptr);
    } else {
        HudLayout::PlaceQueueLabel(label);
    }
    label.SetText(place == kNotQueued ? idle : HudText::Filled("UI_Skill_Ready", place + 1));
}

void UiManager::SetSkillTimerGauge(float currentTime, float maxTime) {
    const float share = currentTime / maxTime;
    for (const Ref<Sprite>& cover : m_SkillTimer) {
        SetShown(cover, share < 1);
        if (share < 1) cover->SetFillAmount(share);
    }
}

void UiManager::SetSkillUse(int skillKey) {
    const Tables::Skill* skill = Tables::Skill::Get(skillKey);
    if (!skill) return;
    SkillUseTxt->SetText(HudText::Filled("UI_SKILL_USE_MESSAGE", GetText(skill->SkillName)));
    SkillUseBG->SetAlpha(0);
    SkillUseTween->Restart();
}

bool UiManager::TakesCommands() const {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    return hero && !hero->m_isAutoPlay && !hero->isStun && !isEnd && !BattleState::IsWon();
}

void UiManager::PressSkill(std::size_t slot) {
    if (!SkillIn(slot)) {
        OpenPopup(UISkill::Instance);
    } else if (TakesCommands()) {
        PlayerControl::Instance->UseSkill(static_cast<int>(slot));
    }
}

void UiManager::OnClickAttack() {
    if (TakesCommands()) ClickButton = OBJ_STATE::ATTACK;
}

void UiManager::OnClickAuto() {
    if (!PlayerControl::Instance) return;
    PlayerControl& hero = *PlayerControl::Instance;
    if (BattleState::InArena()) {
        if (!hero.m_isAutoPlay) ForceArenaAuto();
        UISystem::Toast("UI_Arena_AutoOnly");
        return;
    }

    hero.m_isAutoPlay = !hero.m_isAutoPlay;
    hero.path.clear();
    hero.m_TargetObject = nullptr;
    Preferences::SetInt(kAutoPlayKey, hero.m_isAutoPlay ? 1 : 0);
    SpinAutoSwitch(hero.m_isAutoPlay);
}

void UiManager::ForceArenaAuto() {
    if (PlayerControl::Instance) PlayerControl::Instance->m_isAutoPlay = true;
    SpinAutoSwitch(true);
}

void UiManager::SpinAutoSwitch(bool spins) {
    AutoObj->Get<TweenRotation>()->SetEnabled(spins);
    AutoObj->Get<Sprite>()->SetGrayscale(!spins);
    AutoObj->Get<Sprite>()->SetMoving(spins);
    if (!spins) AutoObj->SetLocalRotation(Quat::Identity);
    attackButton->SetGreyed(spins);
}

void UiManager::SetBuffDesc(const std::string& name, const std::string& desc, int target, const std::string& caster) {
    if (BuffDescObj->ActiveSelf() && currentKey == target && _buffDescName == name) {
        CloseBuffDesc();
        return;
    }
    currentKey = target;
    _buffDescName = name;
    // One description at a time: upright, the boss's would lie under this one.
    if (bossBuffTag) bossBuffTag->OnClickCloseBuffDesc();
    BuffDescObj->SetActive(true);
    BuffName->SetText(GetText(name));
    BuffDesc->SetText(desc);
    BuffCaster->SetText(caster);
    FitBuffDescHeight();
}

// The box hangs from its top edge, so it grows downwards, and the caster follows its bottom edge.
void UiManager::FitBuffDescHeight() {
    Widget& box = *BuffDescObj->Get<Widget>();
    if (_buffDescBaseH == 0) _buffDescBaseH = box.Height();
    UiParts::GrowUntilFits(box, *BuffDesc, _buffDescBaseH);
    BuffCaster->UpdateAnchors();
}

void UiManager::CloseBuffDesc() {
    BuffDescObj->SetActive(false);
}

}  // namespace vorlane
