#pragma once

#include <span>
#include <vector>

#include "engine/Node.h"

namespace vorlane {

/// Shows, hides, destroys and re-layers groups of nodes. Empty and destroyed entries are skipped.
class InGameUtil {
public:
    static void SetActive(bool active, std::span<const Ref<Node>> nodes);

    /// Shows or hides the node of each component.
    template <std::derived_from<Component> T>
    static void SetActive(bool active, const std::vector<Ref<T>>& components) {
        for (const Ref<T>& component : components) {
            if (component) component->node->SetActive(active);
        }
    }

    static void DestoryGo(std::span<const Ref<Node>> nodes);

    /// Moves a node and its active descendants to a layer. Inactive descendants keep theirs.
    static void ChangeLayer(Ref<Node> root, int layer);
};

}  // namespace vorlane
