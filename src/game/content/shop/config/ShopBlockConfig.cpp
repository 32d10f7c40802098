#include "game/content/shop/ShopBlockConfig.h"

#include <charconv>
#include <exception>
#include <utility>

#include "arcade/Tolerant.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

std::optional<int> ProductKey(std::string_view text) {
    const std::string_view trimmed = TrimView(text);
    int key = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), key);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || key <= 0) return std::nullopt;
    return key;
}

void AddKey(std::set<int>& keys, std::string_view text) {
    if (const std::optional<int> key = ProductKey(text)) keys.insert(*key);
}

std::set<int> ReadBlocked(const Json& node) {
    std::set<int> keys;
    if (node.IsArray()) {
        for (const Json& item : node.Items()) {
            if (!item.IsNull()) AddKey(keys, item.ToText());
        }
    } else if (node.IsObject()) {
        // A flag that does not read as a switch still blocks.
        for (const auto& [key, flag] : node.Members()) {
            if (Tolerant::Bool(flag).value_or(true)) AddKey(keys, key);
        }
    } else if (!node.IsNull()) {
        const std::string text = node.ToText();
        for (const std::string_view piece : SplitViews(text, ',')) AddKey(keys, piece);
    }
    return keys;
}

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
    std::set<int> next = ReadBlocked(node);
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

void ShopBlockConfig::NotifyChanged() {
    if (Changed().IsEmpty()) return;
    try {
        Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[ShopBlock] a listener failed: {0}", error.what());
    }
}

std::string ShopBlockConfig::Describe() {
    if (Blocked().empty()) return "(없음)";
    std::string text;
    for (const int key : Blocked()) text += (text.empty() ? "" : ", ") + std::to_string(key);
    return text;
}

}  // namespace vorlane
