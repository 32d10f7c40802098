#include "widgets/ComponentKinds.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/Widget.h"

namespace vorlane {

const ComponentKinds& KindsOf(const Component& component) {
    static std::unordered_map<const std::type_info*, ComponentKinds> known;
    // The walks meet a few classes many times over: the last ones met are kept in slots by their address.
    struct Slot {
        const std::type_info* type = nullptr;
        const ComponentKinds* kinds = nullptr;
    };
    static std::array<Slot, 64> recent;
    const std::type_info* type = &typeid(component);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type == type) return *slot.kinds;
    const auto [found, isNew] = known.try_emplace(type);
    if (isNew) {
        found->second = {.element = dynamic_cast<const UiElement*>(&component) != nullptr,
                         .widget = dynamic_cast<const Widget*>(&component) != nullptr,
                         .area = dynamic_cast<const TouchArea*>(&component) != nullptr,
                         .button = dynamic_cast<const Button*>(&component) != nullptr,
                         .panel = dynamic_cast<const Panel*>(&component) != nullptr};
    }
    // The map's elements stay where they are as it grows.
    slot = {type, &found->second};
    return found->second;
}

}  // namespace vorlane
