/*
 * Records the local position, scale and element size of nodes in a list that can be written back
 * repeatedly, since restoring leaves it intact.
 */
#include "widgets/AsBuilt.h"

#include <algorithm>

#include "widgets/UiElement.h"

namespace vorlane {

void AsBuilt::Keep(const Ref<Node>& node) {
    // A second pose of the same node would be applied later by PutBack and override the first.
    if (!node || Keeps(node)) return;
    const Ref<UiElement> element = UiElement::Of(node);
    poses.push_back({node, node->LocalPosition(), node->LocalScale(), element ? element->Size() : Vec2::Zero,
                     static_cast<bool>(element)});
}

void AsBuilt::KeepWithChildren(const Ref<Node>& node) {
    if (!node) return;
    Keep(node);
    for (const Ref<Node>& part : node->Children()) Keep(part);
}

void AsBuilt::PutBack() const {
    for (const Pose& pose : poses) {
        if (!pose.node) continue;
        pose.node->SetLocalPosition(pose.position);
        pose.node->SetLocalScale(pose.scale);
        // A node that was no element when kept holds only a filler zero size.
        if (pose.sized) UiElement::Of(pose.node)->SetSize(pose.size);
    }
}

bool AsBuilt::Keeps(const Ref<Node>& node) const {
    return std::ranges::any_of(poses, [&](const Pose& pose) { return pose.node == node; });
}

}  // namespace vorlane
