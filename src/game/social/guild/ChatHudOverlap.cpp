/*
 * Takes small HUD groups out of sight while the chat lies over them, by setting their scale to 0.
 * Apply measures the chat's background and passes each candidate to Check, which notes the hidden
 * group with its former scale in a shared list. RestoreAll reads that list to give the scales
 * back, then empties it. Apply can run repeatedly while the chat is open, as groups already in the
 * list are passed over.
 */
#include "game/social/guild/ChatHudOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr float kZeroScale = 1e-5F;

/// The groups hidden, with their scales before.
std::vector<std::pair<Ref<Node>, Vec3>>& Hidden() {
    static std::vector<std::pair<Ref<Node>, Vec3>> hidden;
    return hidden;
}

bool IsHidden(const Ref<Node>& group) {
    return std::ranges::any_of(Hidden(), [&](const auto& entry) { return entry.first == group; });
}

void Check(const Ref<Node>& group, const Rect& chat) {
    // A group hidden before must not be noted again, or its scale of 0 would be kept as the one to
    // restore.
    if (!group || IsHidden(group) || !group->ActiveInHierarchy()) return;
    // The group is covered when one of its shown pieces is, not merely the box around them all.
    bool any = false, covered = false;
    for (const Ref<UiElement>& element : group->GetAllInChildren<UiElement>(Search::ActiveOnly)) {
        if (!element->IsActiveAndEnabled()) continue;
        any = true;
        if (element->WorldBox().Overlaps(chat)) covered = true;
    }
    if (!any || !covered) return;
    // The bounds are turned into screen pixels: 2 units at 150 pixels each make 300, over
    // MAX_SIZE, so that group stays.
    const Rect bounds = WidgetBounds(group, nullptr);
    const float pixels = UiScreen::PixelsPerUnit();
    if (bounds.width * pixels > ChatHudOverlap::MAX_SIZE || bounds.height * pixels > ChatHudOverlap::MAX_SIZE) return;
    Hidden().emplace_back(group, group->LocalScale());
    group->SetLocalScale(0);
}

}  // namespace

void ChatHudOverlap::Apply(Ref<Node> chatBg, bool open) {
    if (!open || !chatBg || !chatBg->ActiveInHierarchy()) return RestoreAll();
    const Ref<Node> back = chatBg->Find("BG");
    if (!back) return;
    const Rect chat = WidgetBounds(back, nullptr);
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    if (hud->LeftUpObj) {
        for (const Ref<Node>& child : hud->LeftUpObj->Children()) {
            // The timed offers stand as cells of their own: each goes alone, and the others stay.
            if (child->Get<TimedOfferHud>()) {
                for (const Ref<Node>& cell : child->Children()) Check(cell, chat);
            } else {
                Check(child, chat);
            }
        }
    }
    if (const Ref<Grid> feed = hud->GetItemUIGrid()) Check(feed->node, chat);
}

void ChatHudOverlap::RestoreAll() {
    for (const auto& [group, scale] : Hidden()) {
        if (!group) continue;
        const Vec3 now = group->LocalScale();
        // A scale that something else has set in the meantime is left alone.
        if (std::abs(now.x) < kZeroScale && std::abs(now.y) < kZeroScale) group->SetLocalScale(scale);
    }
    Hidden().clear();
}

}  // namespace vorlane
