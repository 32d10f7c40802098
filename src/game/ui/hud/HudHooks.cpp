#include "game/ui/hud/HudHooks.h"

#include "engine/Errors.h"

namespace vorlane {

std::vector<HudHooks::Entry>& HudHooks::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void HudHooks::Add(Moment moment, std::string name, Hook hook) {
    Entries().push_back({moment, std::move(name), std::move(hook)});
}

void HudHooks::Clear() {
    Entries().clear();
}

void HudHooks::Run(Moment moment) {
    // A copy: a hook may register another, which runs from the next time on.
    const std::vector<Entry> entries = Entries();
    for (const Entry& entry : entries) {
        if (entry.moment == moment) Errors::Guard(entry.name, entry.hook);
    }
}

}  // namespace vorlane
