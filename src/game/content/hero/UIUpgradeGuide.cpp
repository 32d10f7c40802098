// How the upgrade window leads the guide's finger to the stat that its quest asks for.
#include "game/content/hero/LvUpSlot.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/ScrollView.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

/// A row whose middle is nearer than this to the list's edge counts as out of view.
constexpr float kViewMargin = 70;
// Demanding this many locations also lets GuideFingerSync read the one at index 2 without a throw.
constexpr std::size_t kStepsOfUpgradeQuest = 4;

/// The upgrade quest into which the guide is leading the player; null for none.
const Tables::GuideQuest* GuidedQuest(const UIUpgrade& window) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!guide || guide->isComplete || !guide->targetQuestTb) return nullptr;
    // The guide must have opened this very window; a player who opened it unprompted gets no
    // finger.
    if (UiManager::Instance->guideMissionOpenPopUp != UIUpgrade::Instance || !window.IsOpen()) return nullptr;

    const Tables::GuideQuest* quest = guide->targetQuestTb;
    const bool isUpgrade = ValueAt(quest->GuideQuestType, 0) == ToInt(GUIDE_MISSION_TYPE::UPGRADE_CHAR);
    return isUpgrade && quest->GuideQuestIconlocation.size() >= kStepsOfUpgradeQuest ? quest : nullptr;
}

}  // namespace

Ref<LvUpSlot> UIUpgrade::RowOf(int statKey) const {
    // Searched anew each time, as a refill can give a row another stat. Key 5 finds the row whose
    // type is 4.
    const auto row = std::ranges::find(LevelUpSlotList, statKey - 1,
                                       [](const Ref<LvUpSlot>& each) { return ToInt(each->currentType); });
    return row == LevelUpSlotList.end() ? nullptr : *row;
}

void UIUpgrade::ScrollToQuestRow() {
    const Tables::GuideQuest* quest = UIGuideMisstion::Instance->targetQuestTb;
    if (!quest) return;
    const int tab = ValueAt(quest->GuideQuestmoving, 1) - 1;
    // The growth tab has no rows to scroll to, so a quest pointing there is left alone.
    if (tab != kStatTab && tab != kSkillTab) return;

    // The tab comes first, since ScrollToGuideSlot does nothing while the list is hidden.
    SelectTab(tab);
    if (const Ref<LvUpSlot> row = RowOf(ValueAt(quest->GuideQuestType, 1))) {
        ScrollToGuideSlot(tab == kStatTab ? StatUpScroll : SkillUpScroll, row->node);
    }
}

void UIUpgrade::GuideFingerSync() {
    const Tables::GuideQuest* quest = GuidedQuest(*this);
    if (!quest) {
        finger.emphasised = nullptr;
        return;
    }
    const int tab = quest->GuideQuestIconlocation.at(2) - 1;
    if (tab != kStatTab && tab != kSkillTab) return;

    // Compares with the tab the player is on, not the quest's, so leaving the quest's tab and
    // coming back scrolls and emphasises once more.
    if (finger.questKey != quest->key || finger.tab != CurrentTopTab) {
        finger.questKey = quest->key;
        finger.tab = CurrentTopTab;
        finger.scrolled = false;
        finger.emphasised = nullptr;
    }
    const Ref<LvUpSlot> row = RowOf(UIGuideMisstion::UpgradeGuideTargetKey(quest));
    // Stores the new row and compares it with the old one in a single step.
    if (std::exchange(finger.slot, row) != row) finger.scrolled = false;

    if (CurrentTopTab == tab && row) {
        PointAtGuideSlot(tab);
    } else if (!GuideMissionArrowList.at(tab)->ActiveSelf()) {
        ActiveGuideMissionArrowObj(1, tab);
    }
}

void UIUpgrade::PointAtGuideSlot(int tab) {
    // The caller has made sure that finger.slot is not null.
    const Ref<Node> arrow = finger.slot->GuideMissionArrowObj;
    SetShown(GuideMissionArrowList.at(tab), false);
    if (finger.lastSlotArrow != arrow) SetShown(finger.lastSlotArrow, false);
    SetShown(arrow, true);
    finger.lastSlotArrow = arrow;

    // Runs only when the arrow changes, so that the emphasis isn't restarted four times a second.
    if (std::exchange(finger.emphasised, arrow) != arrow) {
        GuideArrowFx::Emphasize(arrow);
        if (const Ref<Node> tap = arrow->Find("GuideTapFx")) {
            tap->GetOrAdd<GuideArrowFx::TapFollow>()->target = finger.slot->LvUpBtn->node;
        }
    }
    if (!finger.scrolled) {
        // Stays false while the list is hidden, so the next sync tries again. Once true, the
        // player can scroll away without being pulled back.
        finger.scrolled = ScrollToGuideSlot(tab == kStatTab ? StatUpScroll : SkillUpScroll, finger.slot->node);
    }
}

bool UIUpgrade::ScrollToGuideSlot(Ref<ScrollView> scrollView, Ref<Node> target) {
    if (!scrollView->node->ActiveInHierarchy() || !target->ActiveInHierarchy()) return false;

    const Rect view = scrollView->ViewBox();
    const float above = scrollView->node->PointToLocal(target->Position()).y - view.Center().y;
    // In a view 448 high the limit is 224 - 70 = 154: a row 100 above the middle stays put, and
    // one 200 above is brought to the middle.
    if (std::abs(above) > view.height / 2 - kViewMargin) {
        scrollView->StopMoving();
        scrollView->MoveBy({0, -above});
        // The first and last rows can't reach the middle without showing space past the list's
        // end.
        scrollView->ClampToBounds();
    }
    return true;
}

}  // namespace vorlane
