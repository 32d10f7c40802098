/*
 * Switches a toggle together with its marks and the rest of its group.
 */
#include "widgets/Toggle.h"

namespace vorlane {

void Toggle::Set(bool on, bool notify) {
    const bool changed = std::exchange(value, on) != on;
    if (onMark) onMark->SetActive(on);
    if (offMark) offMark->SetActive(!on);
    if (on && group) {
        for (const Ref<Toggle>& other : group->GetAllInChildren<Toggle>()) {
            // Passing false skips this loop in the other toggle, so the calls nest only once.
            if (other && other != this && other->group == group) other->Set(false, notify);
        }
    }
    if (changed && notify) onChange.Invoke(node);
}

}  // namespace vorlane
