// The HUD's timed offers: one icon with a countdown for each running offer, and one for all the growth packs.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/content/shop/GrowthPackRecord.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/UIGrowthPackList.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr double kTickSeconds = 1;
constexpr double kReportSeconds = 60;
constexpr const char* kBundleSprite = "offer_growthpack3";
constexpr const char* kFirstGrowthPack = "growth_pack1";

void PlayTap() {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
}

/// The icon's picture, when the icon set has it.
void SetPicture(const Ref<Node>& icon, const std::string& sprite) {
    const Ref<Sprite> picture = icon->GetInChildren<Sprite>(Search::All);
    if (picture && Atlas::FindSprite(sprite)) picture->SetSprite(sprite);
}

void OnTap(const Ref<Node>& icon, Click click) {
    if (const Ref<Button> button = icon->Get<Button>()) button->onClick.Set(std::move(click));
}

// Writes the full time first, because only then does the label's final font size show whether the
// text had to shrink. From one day on, a shrunken text gives way to whole days: 200,000 seconds
// are 2.3 days and read "2d" in English.
void WriteRemain(Label& label, double seconds) {
    label.SetText(TimedOffers::RemainLabelSec(seconds));
    constexpr double kDay = 86'400;
    if (seconds < kDay || label.FinalFontSize() >= label.FontSize()) return;
    // The offer's window still tells the days and the hours.
    const auto days = static_cast<long long>(std::floor(seconds / kDay));
    label.SetText(Format(UiText::Get("UI_Bless_MPass_Days", "{0}일", "{0}d"), days));
}

/// Where no picture is made, the cards' times left wait for a look, each at the time it was last given: every card's
/// countdown is written and laid out once a second, for the eye alone.
std::vector<std::pair<Ref<Label>, double>>& RemainsAwaited() {
    static std::vector<std::pair<Ref<Label>, double>> awaited;
    // The static's initialiser runs once, so the listener is added once however often this
    // function is called.
    [[maybe_unused]] static const bool kListening = [] {
        FrameLoop::Sight().Add([] {
            // The list is emptied before the labels are written, so the loop runs over a list that
            // nobody else can change.
            for (const auto& [label, seconds] : std::exchange(awaited, {})) {
                if (label) WriteRemain(*label, seconds);
            }
        });
        return true;
    }();
    return awaited;
}

}  // namespace

// Does its work once. With no icons it returns before setting the flag, so a later call can still
// wire them. AddMadeIcons has to come first: it extends the lists that FitLabels and the loop
// below go through, and makes the bundle's label.
void TimedOfferHud::Wire() {
    if (_wired || icons.empty()) return;
    _wired = true;
    AddMadeIcons();
    FitLabels();
    for (std::size_t i = 0; i < icons.size() && i < offerIds.size(); ++i) {
        if (!icons[i]) continue;
        OnTap(icons[i], CLICK(OnClickOffer, offerIds[i]));
    }
}

// Uses the first icon as the template for each offer the layout has no icon for. The lists are
// built as copies and put in place together, matched by index: an id, its icon and its label.
void TimedOfferHud::AddMadeIcons() {
    const Ref<Node> first = icons.front();
    if (!first) return;
    std::vector<std::string> ids = offerIds;
    std::vector<Ref<Node>> made = icons;
    std::vector<Ref<Label>> texts = labels;
    // Where the layout has fewer labels than icons, empty ones fill the gap, so that a label added
    // below gets the same index as its icon.
    texts.resize(std::max(texts.size(), made.size()));
    const Ref<Node> parent = grid ? grid->node : first->Parent();

    std::vector<const TimedOffers::Offer*> offers;
    for (const TimedOffers::Offer& offer : TimedOffers::All()) offers.push_back(&offer);
    offers.push_back(&TimedOffers::AdFree());
    for (const TimedOffers::Offer* offer : offers) {
        // The ids grow inside this loop, so an id that comes twice still gets one icon.
        if (std::ranges::find(ids, offer->id) != ids.end()) continue;
        const Ref<Node> copy = first->Clone(parent);
        copy->SetName(std::string("Offer_") + offer->id);
        // Starts hidden; Refresh shows it when its offer is active.
        copy->SetActive(false);
        SetPicture(copy, offer->tex);
        ids.push_back(offer->id);
        made.push_back(copy);
        texts.push_back(copy->GetInChildren<Label>(Search::All));
    }
    offerIds = std::move(ids);
    icons = std::move(made);
    labels = std::move(texts);

    _bundleIcon = first->Clone(parent);
    _bundleIcon->SetName(std::string("Offer_") + BUNDLE_ID);
    _bundleIcon->SetActive(false);
    SetPicture(_bundleIcon, kBundleSprite);
    _bundleLabel = _bundleIcon->GetInChildren<Label>(Search::All);
    // The bundle's icon takes the place of the first growth pack's icon among the siblings.
    // Without such an icon it stays where the clone was put.
    const auto growth = std::ranges::find(offerIds, kFirstGrowthPack);
    if (growth != offerIds.end()) {
        const Ref<Node> growthIcon = icons[static_cast<std::size_t>(growth - offerIds.begin())];
        if (growthIcon) _bundleIcon->SetSiblingIndex(growthIcon->SiblingIndex());
    }
    OnTap(_bundleIcon, CLICK(OnClickGrowthPacks));
}

void TimedOfferHud::OnClickOffer(const std::string& id) {
    PlayTap();
    TimedOffers::Open(TimedOffers::Get(id));
}

// Prefers the list of all packs; if that does not open, the first active pack opens by itself.
void TimedOfferHud::OnClickGrowthPacks() {
    PlayTap();
    if (UIGrowthPackList::Show()) return;
    for (const TimedOffers::Offer& offer : TimedOffers::All()) {
        if (offer.growthDays > 0 && TimedOffers::IsActive(&offer)) {
            // OpenDetail, since Open would try the list again for a growth pack.
            TimedOffers::OpenDetail(&offer);
            return;
        }
    }
}

void TimedOfferHud::FitLabels() {
    if (grid && grid->cellSize.x < CELL_W) grid->cellSize.x = CELL_W;
    std::vector<Ref<Label>> all = labels;
    all.push_back(_bundleLabel);
    for (const Ref<Label>& label : all) {
        if (!label) continue;
        // WriteRemain relies on this mode: it takes a font smaller than the nominal one as the
        // sign that the text is too long.
        label->SetOverflow(Overflow::Shrink);
        UiElement::Of(label->node)->SetWidth(LABEL_W);
    }
}

// The label must not be null, as it is dereferenced below; Refresh checks it before each call.
void TimedOfferHud::ShowRemain(const Ref<Label>& label, double seconds) {
    std::vector<std::pair<Ref<Label>, double>>& awaited = RemainsAwaited();
    const auto waiting = std::ranges::find(awaited, label, &std::pair<Ref<Label>, double>::first);
    if (!FrameLoop::PicturesMade()) {
        if (waiting != awaited.end()) {
            // A label waits at most once, with its latest time, so the list does not grow with
            // every tick.
            waiting->second = seconds;
        } else {
            awaited.emplace_back(label, seconds);
        }
        return;
    }
    // An entry still waiting holds an older time and would overwrite the one written here, so it
    // is removed first.
    if (waiting != awaited.end()) awaited.erase(waiting);
    WriteRemain(*label, seconds);
}

void TimedOfferHud::OnEnable() {
    const Ref<TimedOfferHud> self(this);
    // Removes the earlier listener before adding one, so that enabling twice does not refresh
    // twice.
    TimedOffers::Changed().Remove(_changed);
    _changed = TimedOffers::Changed().Add(self, [self] {
        if (self) self->Refresh();
    });
    // Makes the next frame evaluate at once instead of waiting out the old tick.
    _next = 0;
}

void TimedOfferHud::OnDisable() {
    TimedOffers::Changed().Remove(_changed);
    _changed = 0;
}

void TimedOfferHud::OnFrame() {
    const double now = Time::Unscaled();
    // Between ticks the element only asks to rest until the next one, so the work below runs about
    // once a second.
    if (now < _next) return RestFramesUntil(_next);
    _next = now + kTickSeconds;
    RestFramesUntil(_next);
    // Evaluated before Refresh, so that the icons follow the state of this tick and not the last.
    Errors::Guard("timed offers", [] { TimedOffers::Evaluate(); });
    Refresh();
    // A growth pack's report that did not reach the server goes again, once a minute.
    if (now >= _nextReport) {
        // Set before sending, so an attempt that achieves nothing waits its minute too.
        _nextReport = now + kReportSeconds;
        GrowthPackRecord::SendPending();
    }
}

void TimedOfferHud::Refresh() {
    bool changed = false;
    // Touches an icon only when its state differs, and notes the change so that the grid is laid
    // out once at the end, or not at all.
    const auto show = [&](const Ref<Node>& icon, bool shown) {
        if (!icon || icon->ActiveSelf() == shown) return;
        icon->SetActive(shown);
        changed = true;
    };
    for (std::size_t i = 0; i < icons.size() && i < offerIds.size(); ++i) {
        const TimedOffers::Offer* offer = TimedOffers::Get(offerIds[i]);
        // An id without an offer stays hidden. So does a growth pack, which is reached through the
        // bundle's icon.
        const bool shown = offer && offer->growthDays <= 0 && TimedOffers::IsActive(offer);
        show(icons[i], shown);
        if (shown && i < labels.size() && labels[i]) {
            // An offer without hours has no countdown, and its label is emptied so that no earlier
            // or cloned text remains.
            if (offer->hours > 0)
                ShowRemain(labels[i], TimedOffers::RemainSec(offer));
            else
                labels[i]->SetText(std::string());
        }
    }
    const bool bundle = TimedOffers::GrowthBundleActive();
    show(_bundleIcon, bundle);
    if (bundle && _bundleLabel) ShowRemain(_bundleLabel, TimedOffers::GrowthBundleRemain());
    if (changed && grid) grid->Reposition();
}

}  // namespace vorlane
