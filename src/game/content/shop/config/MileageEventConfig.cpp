/*
 * Runs a time-limited bonus on mileage amounts, driven by a remote document. The document arrives
 * in Apply, which replaces the shared state and redraws an open shop. The bonus functions all pass
 * through RateFor, which passes through IsActive, so outside the event window they give 0. Reward
 * code calls ApplyBonus to raise quantities, while the shop calls SetShopMileage to show the same
 * numbers on a label and to fit the label around the longer text. ApplyBonus and FormatShopMileage
 * start the subscription themselves, so callers need no set-up step.
 */
#include "game/content/shop/MileageEventConfig.h"

#include <algorithm>
#include <cmath>

#include "arcade/EventTuning.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Errors.h"
#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr const char* kBonusTextKey = "UI_MILEAGE_EVENT_BONUS";
// {0} is the base amount, {1} the bonus and {2} the percent; the percent is shown before the
// bonus. With 1000 and a rate of 0.5 it gives "+1,000", then "EVENT +50%", then "+500", the last
// two in colour tags.
constexpr const char* kBuiltInBonusFormat = "+{0} [ffd24a]EVENT +{2}%[-] [8bff70]+{1}[-]";
constexpr int kMileageKey = ToInt(GOODS_TYPE::MILEAGE);
constexpr float kLeftAnchoredMinWidth = 190;
constexpr float kIconGap = 6;

std::string Thousands(std::int64_t value) {
    return ToText(value, "#,0");
}

/// What each mileage label looked like before it was first changed.
struct Layout {
    float width = 0;
    int fontSize = 0;
    int maxLines = 0;
    float height = 0;
};

// Keyed by the label's address. SetShopMileage resizes labels, so their current size can't serve
// as the base for a second change.
std::map<const Label*, Layout>& Originals() {
    static std::map<const Label*, Layout> originals;
    [[maybe_unused]] static const bool kept = RunState::Keep(originals);
    return originals;
}

// A label counts as hot when a node named "HotGoods" is among itself and its ancestors, or when
// its card is in the open shop's HotBMSlotList. With no shop or no card the answer is false.
bool IsHotLayout(const Ref<Label>& label) {
    for (Ref<Node> at = label->node; at; at = at->Parent()) {
        if (at->Name() == "HotGoods") return true;
    }
    const Ref<UIPayShop> shop = UIPayShop::Instance;
    if (!shop) return false;
    const Ref<BMSlotBase> card = label->node->GetInParents<BMSlotBase>();
    if (!card) return false;
    return std::ranges::find(shop->HotBMSlotList, card) != shop->HotBMSlotList.end();
}

bool AnchoredOn(const Ref<Label>& label, Side side) {
    return static_cast<bool>(label->GetAnchor(side).target);
}

}  // namespace

MileageEventConfig::State& MileageEventConfig::S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

void MileageEventConfig::EnsureSubscribed() {
    if (S().subscribed) return;
    // Set before Follow, because Apply copies this flag into the new state; set later, an Apply
    // run from inside Follow would carry over false.
    S().subscribed = true;
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void MileageEventConfig::Apply(const Json& node) {
    // Starts from a fresh state, so a document that can't be read drops the earlier rate, window
    // and products, while loaded and subscribed survive.
    State next{.loaded = S().loaded, .subscribed = S().subscribed};
    if (std::optional<MileageEventTuning> read = ReadMileageEvent(node)) {
        next.rate = read->rate;
        next.startMs = read->startMs;
        next.endMs = read->endMs;
        next.products = std::move(read->products);
        next.loaded = true;
    }
    S() = std::move(next);
    RefreshShopIfOpen();
}

bool MileageEventConfig::Loaded() {
    return S().loaded;
}

std::int64_t MileageEventConfig::NowMs() {
    return ServerClock::UtcNowMs();
}

// The start is inclusive and the end exclusive. A missing start or end (below 1) turns the event
// off instead of leaving that side open, and !(rate > 0) also rejects NaN.
bool MileageEventConfig::IsActive() {
    const State& s = S();
    if (!(s.rate > 0) || s.startMs < 1 || s.endMs < 1) return false;
    const std::int64_t now = NowMs();
    return s.startMs <= now && now < s.endMs;
}

double MileageEventConfig::Rate() {
    return IsActive() ? S().rate : 0;
}

int MileageEventConfig::RatePercent() {
    return RoundToInt(Rate() * 100);
}

// An empty product list means the event rate applies to everything; a filled one limits the event
// to its entries. The pid is looked up first, then bmKey as text. With a rate of 0.5 and entries
// "12" = 0 and "abc" = 1, bmKey 12 gets 0.5, pid "abc" gets 1 and an unlisted product gets 0.
double MileageEventConfig::RateFor(int bmKey, const std::string& pid) {
    const double rate = Rate();
    if (!(rate > 0)) return 0;
    const auto& products = S().products;
    if (!products || products->empty()) return rate;

    auto found = pid.empty() ? products->end() : products->find(pid);
    if (found == products->end()) found = products->find(std::to_string(bmKey));
    if (found == products->end()) return 0;
    return found->second > 0 ? found->second : rate;
}

int MileageEventConfig::RatePercentFor(int bmKey, const std::string& pid) {
    return RoundToInt(RateFor(bmKey, pid) * 100);
}

int MileageEventConfig::BonusOf(int baseQty, int bmKey, const std::string& pid) {
    if (baseQty <= 0) return 0;
    const double rate = RateFor(bmKey, pid);
    // Rounds down: 25 at a rate of 0.5 is 12.5 and gives 12.
    return rate > 0 ? FloorToInt(rate * baseQty) : 0;
}

// Changes qtys in place and returns the total bonus. Keys and quantities pair up by index, and a
// surplus in the longer list is ignored. Rounding happens per entry, so two mileage entries of 25
// at 0.5 add 12 + 12 = 24.
int MileageEventConfig::ApplyBonus(const std::vector<int>& keys, std::vector<int>& qtys, int bmKey,
                                   const std::string& pid) {
    EnsureSubscribed();
    if (keys.empty() || !IsActive()) return 0;
    int added = 0;
    for (std::size_t i = 0; i < std::min(keys.size(), qtys.size()); ++i) {
        if (keys[i] != kMileageKey || qtys[i] <= 0) continue;
        const int bonus = BonusOf(qtys[i], bmKey, pid);
        qtys[i] = SaturatingAdd(qtys[i], bonus);
        added = SaturatingAdd(added, bonus);
    }
    return added;
}

std::string MileageEventConfig::FormatShopMileage(int baseQty, int bmKey, const std::string& pid) {
    EnsureSubscribed();
    const int bonus = BonusOf(baseQty, bmKey, pid);
    if (bonus < 1) return "+" + Thousands(baseQty);

    std::string format = UiManager::Instance ? UiManager::GetText(kBonusTextKey) : "";
    // Getting the key itself back counts as having no translation, just like an empty text.
    if (format.empty() || format == kBonusTextKey) format = kBuiltInBonusFormat;
    return Utility::FmtSafe(format, Thousands(baseQty), Thousands(bonus), RatePercentFor(bmKey, pid));
}

void MileageEventConfig::SetShopMileage(Ref<Label> label, int baseQty, int bmKey, const std::string& pid) {
    if (!label) return;
    label->SetText(FormatShopMileage(baseQty, bmKey, pid));
    const int bonus = BonusOf(baseQty, bmKey, pid);

    Errors::Guard("MileageEvent", [&] {
        // try_emplace stores the size on the first call alone. Reading it anew would double the
        // height again at each redraw of an event label.
        const Layout original =
            Originals()
                .try_emplace(label.Get(), Layout{label->Width(), label->FontSize(), label->MaxLines(), label->Height()})
                .first->second;

        Ref<Label> sideLabel;
        Ref<Sprite> sideIcon;
        if (const Ref<Node> parent = label->node->Parent()) {
            for (const Ref<Node>& child : parent->Children()) {
                if (child == label->node) continue;
                if (!sideLabel) sideLabel = child->Get<Label>();
                if (!sideIcon) sideIcon = child->Get<Sprite>();
            }
        }

        if (bonus < 1) {
            // An earlier call with a bonus may have hidden the neighbour and resized this label,
            // so both are put back.
            if (sideLabel) sideLabel->node->SetActive(true);
            label->SetSize(original.width, original.height);
            label->SetFontSize(original.fontSize);
            label->SetMaxLines(original.maxLines);
            return;
        }
        if (IsHotLayout(label)) {
            // The hot layout has one line, so the neighbour's text is read, the neighbour is
            // hidden and its width is added to this label.
            const std::string sideText = sideLabel ? sideLabel->Text() : "";
            float width = original.width + (sideLabel ? sideLabel->Width() : 0);
            if (sideLabel) sideLabel->node->SetActive(false);
            // A right-anchored label instead takes the space between the icon and its own
            // position. With the label at 100 and an icon 40 wide at -80, the icon ends at -60 and
            // the width is 100 + 60 - 6 = 154, unless the original was wider.
            if (sideIcon && AnchoredOn(label, Side::Right)) {
                const float iconRight = sideIcon->node->LocalPosition().x + sideIcon->Width() * 0.5F;
                width = std::max(original.width,
                                 static_cast<float>(RoundToInt(label->node->LocalPosition().x - iconRight - kIconGap)));
            }
            label->SetSize(width, original.height);
            label->SetFontSize(std::max(original.fontSize, EVENT_FONT));
            label->SetMaxLines(1);
            // The text was rebuilt at the top of this method, so repeated calls don't stack the
            // prefix.
            if (!sideText.empty()) label->SetText(sideText + " " + label->Text());
            return;
        }
        if (sideLabel) sideLabel->node->SetActive(true);
        // Outside the hot layout the event part moves to a second line, which is why the height
        // doubles and two lines are allowed below.
        label->SetText(Concat("+", Thousands(baseQty), "\n[ffd24a]EVENT +", RatePercentFor(bmKey, pid),
                              "%[-] [8bff70]+", Thousands(bonus), "[-]"));
        const float width =
            AnchoredOn(label, Side::Left) ? std::max(original.width, kLeftAnchoredMinWidth) : original.width;
        label->SetSize(width, original.height * 2);
        label->SetFontSize(original.fontSize);
        label->SetMaxLines(2);
    });
}

void MileageEventConfig::RefreshShopIfOpen() {
    const Ref<UIPayShop> shop = UIPayShop::Instance;
    if (!shop || !UiManager::Instance) return;
    // The shop instance may exist without being shown; slots are redrawn only while it is in the
    // popup list.
    if (std::ranges::count(UiManager::Instance->PopupList, Ref<UIPopup>(shop)) == 0) return;
    Errors::Guard("MileageEvent", [&shop] { shop->UpdateSlot(); });
}

}  // namespace vorlane
