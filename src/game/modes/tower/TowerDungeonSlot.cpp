/*
 * Fills the tower's lobby card from the remote settings and the tower's save data. OnCreate builds
 * the widgets through BuildLayout, Refresh then shows or hides the card and rewrites its texts,
 * and a tap goes to TowerRemote::AskEnter, which decides what happens.
 */
#include "game/modes/tower/TowerDungeonSlot.h"

#include "base/Format.h"
#include "engine/Node.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/ui/SetShown.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr const char* kLeftColor = "[71F33E]";
constexpr const char* kOutColor = "[ff6c4a]";

// Accepts a null node and touches the active state only when it differs.
void SetActiveIf(const Ref<Node>& node, bool on) {
    if (node && node->ActiveSelf() != on) node->SetActive(on);
}

}  // namespace

void TowerDungeonSlot::OnCreate() {
    BuildLayout();
}

void TowerDungeonSlot::OnClickSlot() {
    TowerRemote::AskEnter();
}

void TowerDungeonSlot::Refresh() {
    const bool open = TowerRemote::Open();
    // The parent grid is laid out again only when the card's visibility flips, not on every
    // refresh.
    if (node->ActiveSelf() != open) {
        node->SetActive(open);
        if (const Ref<Node> parent = node->Parent()) {
            if (const Ref<Grid> grid = parent->Get<Grid>()) grid->Reposition();
        }
    }
    if (!open) return;

    if (Title) Title->SetText(InfiniteTower::Title());
    const int left = InfiniteTowerSave::EntriesLeft();
    if (CurrentTicket) {
        // The label's parent is the ticket box from BuildLayout, so the whole box disappears when
        // entries are unlimited.
        SetActiveIf(CurrentTicket->node->Parent(), TowerRemote::EntryLimited());
        CurrentTicket->SetText(
            Format(left > 0 ? "[71F33E]{0}/{1}" : "[ff6c4a]{0}/{1}", left, TowerRemote::DailyCount()));
    }
    const int best = InfiniteTowerSave::BestFloor();
    const bool riseLeft = InfiniteTowerSave::RiseLeft() > 0;
    if (BestTxt) {
        std::string text = Format(UiText::Get("UiMsg_Tower_Best", "최고 {0}층", "Best {0}F"), best);
        if (TowerRemote::DailyRise() >= 1) {
            text += Format("\n{0}{1}[-]", riseLeft ? kLeftColor : kOutColor, TowerRemote::DailyProgressText());
        }
        BestTxt->SetText(text);
    }
    // The dot uses the conditions under which AskEnter opens its dialog: an entry left, rise left
    // today and a best floor below the top.
    SetActiveIf(Noti, left >= 1 && riseLeft && best < InfiniteTower::MAX_FLOOR);
    SetActiveIf(Ticket ? Ticket->node : nullptr, false);
    SetActiveIf(ItemGrid, false);
    SetActiveIf(LockBtn, false);
}

}  // namespace vorlane
