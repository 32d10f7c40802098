/*
 * Holds the windows' registrations in one list and answers questions about them by walking it, so
 * the order of registration settles ties and orders the results. Add fills the list, and MakeAll
 * then stores the window it makes in each registration; until then a query meets only windows
 * whose class already has an instance. Lookups go through Registration::Current, asked anew each
 * time, while the traits are read as Add received them. A counter raised by Add and Clear tells
 * BattleCoverOpen when the positions it keeps are stale.
 */
#include "game/ui/Windows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/ui/UiManager.h"

namespace vorlane {

namespace {

/// Whether `later` was opened after `earlier`; both are open.
bool OpenedAfter(const Ref<UIPopup>& later, const Ref<UIPopup>& earlier) {
    if (!UiManager::Instance) return false;
    const std::vector<Ref<UIPopup>>& open = UiManager::Instance->PopupList;
    // With A, B and C open in that order, C against A compares positions 2 and 0 and gives true. A
    // popup that is not in the list ranks past its end.
    return std::ranges::find(open, later) > std::ranges::find(open, earlier);
}

/// Counts the additions to the registrations and their clearing, by which the lists picked from them stay current.
std::uint64_t registrationChanges = 0;

}  // namespace

std::vector<Windows::Registration>& Windows::Registrations() {
    // Built on the first call, so a registration made while other files' globals are being
    // initialised finds the list ready.
    static std::vector<Registration> registrations;
    return registrations;
}

void Windows::Add(Kind kind, WindowTraits traits) {
    ++registrationChanges;
    Registrations().push_back({std::move(kind), std::move(traits), nullptr});
}

Ref<UIPopup> Windows::Registration::Current() const {
    if (kind.instance) {
        // The class's instance goes before the window that MakeAll stored, so a replaced instance
        // is the one found.
        if (Ref<UIPopup> instance = kind.instance()) return instance;
    }
    return made;
}

void Windows::Clear() {
    ++registrationChanges;
    Registrations().clear();
}

void Windows::MakeAll(Ref<Node> layer) {
    for (Registration& registration : Registrations()) {
        registration.made = registration.kind.make(layer, registration.traits.type);
    }
}

void Windows::Call(WindowCall call) {
    for (const Registration& registration : Registrations()) {
        if (!registration.traits.answers) continue;
        if (const Ref<UIPopup> popup = registration.Current()) registration.traits.answers(*popup, call);
    }
}

std::vector<Ref<UIPopup>> Windows::All() {
    std::vector<Ref<UIPopup>> made;
    for (const Registration& registration : Registrations()) {
        if (Ref<UIPopup> popup = registration.Current()) made.push_back(popup);
    }
    return made;
}

Ref<UIPopup> Windows::Find(std::string_view className) {
    for (const Registration& registration : Registrations()) {
        const Ref<UIPopup> popup = registration.Current();
        if (popup && popup->ClassName() == className) return popup;
    }
    return nullptr;
}

const WindowTraits* Windows::TraitsOf(const Ref<UIPopup>& popup) {
    if (!popup) return nullptr;
    // The exact window goes first: isA also accepts a derived class, so a registered class that
    // derives from another could otherwise get its base's traits.
    for (const Registration& registration : Registrations()) {
        if (registration.Current() == popup) return &registration.traits;
    }
    // A window made apart from the scene's, such as a stand-in, is known by its class.
    for (const Registration& registration : Registrations()) {
        if (registration.kind.isA(*popup)) return &registration.traits;
    }
    return nullptr;
}

template <class Test>
std::vector<Ref<UIPopup>> Windows::MadeWhere(Test test) {
    std::vector<Ref<UIPopup>> found;
    for (const Registration& registration : Registrations()) {
        if (!test(registration.traits)) continue;
        // Windows not made yet are left out, so callers use the entries without a null check.
        if (Ref<UIPopup> popup = registration.Current()) found.push_back(std::move(popup));
    }
    return found;
}

bool Windows::IsOverlay(const Ref<UIPopup>& popup) {
    const WindowTraits* traits = TraitsOf(popup);
    return traits && traits->overlay;
}

std::vector<Ref<UIPopup>> Windows::Overlays() {
    return MadeWhere([](const WindowTraits& traits) { return traits.overlay; });
}

std::vector<Ref<UIPopup>> Windows::BattleCovers() {
    return MadeWhere([](const WindowTraits& traits) { return traits.coversBattle; });
}

bool Windows::BattleCoverOpen() {
    // Asked at every frame: the registrations of the windows that cover the battle are picked once, in their order.
    static std::optional<std::uint64_t> picked;
    static std::vector<std::size_t> covers;
    // The optional starts empty, which differs from any count, even 0, so the first call picks.
    // Positions are kept rather than pointers, since the list may move its elements as it grows.
    if (picked != registrationChanges) {
        covers.clear();
        for (std::size_t i = 0; i < Registrations().size(); ++i) {
            if (Registrations()[i].traits.coversBattle) covers.push_back(i);
        }
        picked = registrationChanges;
    }
    return std::ranges::any_of(covers, [](std::size_t index) {
        const Ref<UIPopup> popup = Registrations()[index].Current();
        return popup && popup->IsOpen();
    });
}

Ref<UIPopup> Windows::BattleResult() {
    const auto results = MadeWhere([](const WindowTraits& traits) { return traits.battleResult; });
    return results.empty() ? nullptr : results.front();
}

std::vector<Ref<UIPopup>> Windows::PopupsOf(FULL_POPUP_TYPE frame) {
    // NONE is also the default of WindowTraits::frame, so without this return the windows that
    // have no frame would match.
    if (frame == FULL_POPUP_TYPE::NONE) return {};
    std::vector<Ref<UIPopup>> found =
        MadeWhere([frame](const WindowTraits& traits) { return traits.frame == frame && !traits.sharesFrame; });
    // Of the windows that share a frame, the one opened last is the one that shows it.
    Ref<UIPopup> shown;
    for (const Ref<UIPopup>& popup :
         MadeWhere([frame](const WindowTraits& traits) { return traits.sharesFrame && traits.frame == frame; })) {
        // With A opened and then B under one shared frame, B replaces A here, so only B is
        // returned.
        if (popup->IsOpen() && (!shown || OpenedAfter(popup, shown))) shown = popup;
    }
    if (shown) found.push_back(shown);
    return found;
}

FrameLook Windows::LookOf(FULL_POPUP_TYPE frame) {
    FrameLook look{.goods = FrameGoods::kEvery};
    if (frame == FULL_POPUP_TYPE::NONE) return look;
    for (const Registration& registration : Registrations()) {
        if (registration.traits.frame == frame && registration.traits.look) {
            // The first registration that gives a look wins. Of the open windows that give goods,
            // the last registered wins, and its set replaces the look's goods rather than adding
            // to them.
            look = *registration.traits.look;
            break;
        }
    }
    for (const Registration& registration : Registrations()) {
        const WindowTraits& traits = registration.traits;
        const Ref<UIPopup> popup = registration.Current();
        if (traits.frame == frame && traits.goods && popup && popup->IsOpen()) {
            look.goods = *traits.goods;
        }
    }
    return look;
}

std::vector<Ref<UIPopup>> Windows::GuideDestinations() {
    std::vector<Ref<UIPopup>> destinations;
    for (const Registration& registration : Registrations()) {
        for (const GUIDE_MISSION_MOVING step : registration.traits.guide) {
            const auto at = static_cast<std::size_t>(step) - 1;
            // Step 3 goes to entry 2 and grows the list to 3 entries, with empty ones for steps
            // not met so far. Steps count from 1. Where two registrations name one step, the later
            // takes the entry.
            if (destinations.size() <= at) destinations.resize(at + 1);
            destinations[at] = registration.Current();
        }
    }
    return destinations;
}

Ref<UIPopup> Windows::BehindSpot(GUIDE_MISSION_ARROWPOS_INGAME spot) {
    const auto found =
        MadeWhere([spot](const WindowTraits& traits) { return std::ranges::count(traits.arrowSpots, spot); });
    return found.empty() ? nullptr : found.front();
}

std::vector<Ref<UIPopup>> Windows::StartUpOffers() {
    return MadeWhere([](const WindowTraits& traits) { return traits.offeredAtStart; });
}

}  // namespace vorlane
