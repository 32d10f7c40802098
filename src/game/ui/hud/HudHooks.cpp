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
    // The entries there were as the run began, by their places: a hook may register another, which runs from the next
    // time on. Each hook runs from a copy of its entry, which may move as another is registered meanwhile, and the
    // others are not copied.
    const std::vector<Entry>& entries = Entries();
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].moment != moment) continue;
        const Entry entry = entries[i];
        Errors::Guard(entry.name, entry.hook);
    }
}

}  // namespace vorlane
