/*
 * Applies one change to each node of a group, passing over null references when showing or hiding.
 */
#include "game/foundation/util/InGameUtil.h"

#include "engine/Component.h"

namespace vorlane {

void InGameUtil::SetActive(bool active, std::span<const Ref<Node>> nodes) {
    for (const Ref<Node>& node : nodes) {
        if (node) node->SetActive(active);
    }
}

void InGameUtil::DestoryGo(std::span<const Ref<Node>> nodes) {
    for (const Ref<Node>& node : nodes) Destroy(node);
}

void InGameUtil::ChangeLayer(Ref<Node> root, int layer) {
    // Set outside the loop's test, so the root changes layer even while it is inactive.
    root->SetLayer(layer);
    for (const Ref<Node>& node : root->Tree()) {
        if (node->ActiveInHierarchy()) node->SetLayer(layer);
    }
}

}  // namespace vorlane
