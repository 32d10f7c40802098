/*
 * Decides which shop products are withheld and tells listeners when that may have changed. A
 * remote document supplies a set of blocked keys, and IsBlocked joins it with the rules of the
 * mileage stone and the costume gates. The Changed event is shared: the limit and mileage stone
 * settings raise it through NotifyChanged too.
 */
#include "game/content/shop/ShopBlockConfig.h"

#include <exception>
#include <utility>

#include "arcade/EventTuning.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

bool subscribed = false;
[[maybe_unused]] const bool kSubscribedKept = RunState::Keep(subscribed);

}  // namespace

std::set<int>& ShopBlockConfig::Blocked() {
    static std::set<int> blocked;
    [[maybe_unused]] static const bool kept = RunState::Keep(blocked);
    return blocked;
}

Event<>& ShopBlockConfig::Changed() {
    static Event<> changed;
    return changed;
}

void ShopBlockConfig::EnsureSubscribed() {
    if (std::exchange(subscribed, true)) return;
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void ShopBlockConfig::Apply(const Json& node) {
    std::set<int> next = ReadShopBlock(node);
    // Compared before the set is replaced, so a document that repeats the same keys raises
    // nothing.
    const bool differs = next != Blocked();
    Blocked() = std::move(next);
    Loaded = true;
    if (differs) NotifyChanged();
}

bool ShopBlockConfig::IsBlocked(int bmKey) {
    if (MileageStoneConfig::IsHidden(bmKey)) return true;
    if (CostumeRevealGate::HidePartyBM(bmKey)) return true;
    if (CostumeRevealGate::HideXmasBM(bmKey)) return true;
    return !Blocked().empty() && Blocked().contains(bmKey);
}

// An exception from a listener is logged and stops here, so the config code that called this
// carries on.
void ShopBlockConfig::NotifyChanged() {
    if (Changed().IsEmpty()) return;
    try {
        Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[ShopBlock] a listener failed: {0}", error.what());
    }
}

// Lists the remote set alone, in ascending order, such as "7, 12"; products hidden by the other
// rules in IsBlocked don't appear.
std::string ShopBlockConfig::Describe() {
    if (Blocked().empty()) return "(없음)";
    std::string text;
    for (const int key : Blocked()) text += (text.empty() ? "" : ", ") + std::to_string(key);
    return text;
}

}  // namespace vorlane
