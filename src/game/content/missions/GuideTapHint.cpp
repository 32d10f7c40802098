/*
 * Spawns a tap effect under a target node and keeps it in `_live` under an id, so that callers can
 * query it or take it down by name alone. Show removes the id's earlier effect first, so an id has
 * at most one. The last two methods read the current guide quest, from which callers decide
 * whether a hint is due and on what.
 */
#include "game/content/missions/GuideTapHint.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Resources.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "widgets/Widget.h"

namespace vorlane {

void GuideTapHint::Show(const std::string& id, Ref<Node> target, Vec3 offset) {
    // Returns before Hide, so a call without a target leaves the id's present hint in place.
    if (id.empty() || !target) return;
    try {
        Hide(id);
        GuideArrowFx::InstallTemplate();
        const Ref<Node> hint = Resources::Spawn(FX_PATH, target);
        if (!hint) return;
        hint->SetName("GuideTapHint_" + id);
        // Over everything else under the target.
        int top = 0;
        // With the target's widgets at depths 3 and 7, `top` is 8, and effect widgets at 0 and 1
        // move to 8 and 9, keeping their order among themselves.
        for (const Ref<Widget>& widget : target->GetAllInChildren<Widget>()) top = std::max(top, widget->Depth() + 1);
        for (const Ref<Widget>& widget : hint->GetAllInChildren<Widget>()) widget->SetDepth(widget->Depth() + top);
        hint->SetLocalPosition(offset);
        hint->SetActive(true);
        _live[id] = hint;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

void GuideTapHint::Hide(const std::string& id) {
    const auto found = _live.find(id);
    if (found == _live.end()) return;
    // Copied out first, because the erase invalidates `found`.
    const Ref<Node> hint = found->second;
    _live.erase(found);
    if (hint) hint->Destroy();
}

bool GuideTapHint::IsShowing(const std::string& id) {
    const auto found = _live.find(id);
    return found != _live.end() && found->second;
}

void GuideTapHint::HideAll() {
    // The shared map is emptied before anything is destroyed, so the loop runs over a copy that no
    // call to Hide can change.
    auto live = std::exchange(_live, {});
    for (auto& [id, hint] : live) {
        if (hint) hint->Destroy();
    }
}

bool GuideTapHint::IsEarlyGuide(GUIDE_MISSION_TYPE type, int subType) {
    if (!GuideArrowFx::EarlyGuide()) return false;
    const std::vector<int>& kind = UIGuideMisstion::Instance->targetQuestTb->GuideQuestType;
    // Two entries are required even when `subType` is negative; SkillGuideActive relies on that
    // when it reads the second one.
    return kind.size() >= 2 && kind[0] == ToInt(type) && (subType < 0 || kind[1] == subType);
}

int GuideTapHint::TargetKey() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    return guide && guide->targetQuestTb ? guide->targetQuestTb->GuideQuestIconlocation_Add : 0;
}

}  // namespace vorlane
