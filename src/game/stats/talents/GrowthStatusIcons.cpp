/*
 * Mirrors the running talent effects in the HUD by polling them every frame, so nothing has to
 * announce when an effect starts or ends. Ensure puts one component on the HUD; its OnFrame makes
 * a buff cell when an effect first has a value, then rewrites, shows or hides that cell. Tapping a
 * cell opens a description built from the talent's own text. The execute mark lives apart on the
 * monster's gauge: MarkExecute finds or makes it, and from then on the mark watches its owner and
 * hides itself.
 */
#include "game/stats/talents/GrowthStatusIcons.h"

#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/GrowthPointDefs.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kMarkPosition{-64, 2};
constexpr float kMarkSize = 24;

/// Empty while the HUD has no buff bar.
Ref<BuffSlot> MakeCell(const char* icon, Click onTap) {
    // With no bar the caller's reference stays empty, so OnFrame simply tries again on the next
    // frame.
    const Ref<Node> bar = UiManager::Instance->BuffSlotTrans;
    if (!bar) return nullptr;

    const Ref<BuffSlot> cell = BuffSlot::Make(bar, Concat("GrowthStatus_", icon));
    cell->icon->SetSprite(icon);
    cell->SetTap(std::move(onTap));
    // Starts hidden so that the first SetSlot sees a change, moves the cell to the front and lays
    // out the grid.
    SetShown(cell, false);
    return cell;
}

/// A cell that appears goes to the front of the bar.
void SetSlot(const Ref<BuffSlot>& cell, bool wanted, const std::string& text) {
    if (wanted) cell->txt->SetText(text);
    // The text may change every frame, but the grid is laid out again only when the cell appears
    // or disappears.
    if (cell->node->ActiveSelf() == wanted) return;

    SetShown(cell, wanted);
    if (wanted) cell->node->MoveToFirst();
    UiManager::Instance->BuffGrid->Reposition();
}

/// @param each the bonus that the talent's own text tells, as a fraction. @param note follows that text.
void ShowDesc(const BuffSlot& cell, std::string_view nodeId, double each, const std::string& note, int descKey) {
    // The id must name an existing talent, because the result is dereferenced without a check.
    const GrowthPointDefs::Node& talent = *GrowthPointDefs::FindNode(nodeId);
    const std::string effect =
        Utility::FmtSafe(UiManager::GetText(talent.effKey()), Format("[f04524]{0:#,0.##}[-]", each * 100));
    cell.Describe(talent.nameKey(), effect + note, descKey, AccountManager::Instance()->NickName);
}

}  // namespace

void GrowthStatusIcons::Ensure() {
    if (_inst || !GrowthPointDefs::IsEnabled() || !UiManager::Instance) return;
    _inst = UiManager::Instance->node->GetOrAdd<GrowthStatusIcons>();
}

void GrowthStatusIcons::OnFrame() {
    // Switching talents off counts as a stack of 0, which hides a cell that was made earlier.
    const int stack = GrowthPointDefs::IsEnabled() ? GrowthPointEffects::RageStack() : 0;
    if (stack > 0 && !_rage) _rage = MakeCell(RAGE_ICON, CLICK(ShowRageDesc));
    if (_rage) SetSlot(_rage, stack > 0, Concat("x", stack));

    const bool inFever = BattleState::InFever();
    const double frenzy = inFever ? GrowthPointEffects::FrenzyPct() : 0;
    if (frenzy > 0 && !_frenzy) _frenzy = MakeCell(FRENZY_ICON, CLICK(ShowFrenzyDesc));
    // The fraction is rounded to a whole percentage: 0.256 is shown as 26.
    if (_frenzy) SetSlot(_frenzy, frenzy > 0, "+" + Utility::PercentText(ToText(RoundToInt(frenzy * 100))));
}

void GrowthStatusIcons::ShowRageDesc() {
    const int stack = GrowthPointEffects::RageStack();
    const double total = GrowthPointEffects::RagePct();
    const std::string sum =
        stack > 0 ? Format("\n(x{0} = [f04524]+{1}[-])", stack, Utility::PercentText(total * 100)) : "";
    // The talent text speaks of one stack, so the total is divided back: 5 stacks with 0.15 in all
    // show 3 for each. The lower bound of 1 prevents a division by zero if the stacks have run out
    // by the time of the tap.
    ShowDesc(*_rage, "exec_rage", total / std::max(stack, 1), sum, DESC_KEY_RAGE);
}

void GrowthStatusIcons::ShowFrenzyDesc() {
    ShowDesc(*_frenzy, "frenzy", GrowthPointEffects::FrenzyPct(), {}, DESC_KEY_FRENZY);
}

void GrowthStatusIcons::MarkExecute(Ref<ObjectControl> victim, double maxHp) {
    if (!victim || !victim->tagControl.hpGaugeTag) return;

    const Ref<Node> gauge = victim->tagControl.hpGaugeTag->node;
    // The name is the key: a gauge that already carries a mark gets it bound to the new monster
    // instead of a second one.
    Ref<Node> mark = gauge->Find(EXEC_MARK_NAME);
    if (!mark) mark = Theme::Icon(gauge, EXEC_MARK_NAME, EXEC_ICON, kMarkPosition, kMarkSize).Object();
    mark->GetOrAdd<GrowthExecMark>()->Bind(victim, maxHp);
}

void GrowthExecMark::Bind(Ref<ObjectControl> owner, double maxHp) {
    _owner = owner;
    _maxHp = maxHp;
    node->SetActive(true);
}

void GrowthExecMark::OnFrame() {
    const bool isAlive = _owner && _owner->node->ActiveInHierarchy() && !_owner->m_isDead && _owner->HealthPoint > 0;
    // Health exactly at the limit still counts. Once the monster heals above it, dies or goes
    // inactive, the owner is dropped and only another Bind brings the mark back.
    if (isAlive && static_cast<double>(_owner->HealthPoint) <= GrowthPointEffects::LOW_HP_RATIO * _maxHp) return;
    _owner = nullptr;
    node->SetActive(false);
}

}  // namespace vorlane
