#pragma once

#include <concepts>

#include "engine/Component.h"

namespace vorlane {

/// Activates or deactivates a node, if there is one.
inline void SetShown(const Ref<Node>& target, bool shown) {
    if (target) target->SetActive(shown);
}

/// The same for the node of a widget or another component.
template <std::derived_from<Component> T>
void SetShown(const Ref<T>& target, bool shown) {
    if (target) target->node->SetActive(shown);
}

}  // namespace vorlane
