#pragma once

#include <set>
#include <string>

#include "base/Event.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// The products that the operators have taken off sale, and the one test whether a product may be shown and sold.
class ShopBlockConfig {
public:
    static constexpr const char* PATH = "config/shopBlock";

    /// Follows the node, once.
    static void EnsureSubscribed();
    /// Applies one value of the node; null blocks nothing.
    static void Apply(const Json& node);

    /// Hidden by the mileage stone's or the costumes' rules, or on the operators' list.
    static bool IsBlocked(int bmKey);

    /// Tells the shop's screens that what is on sale has changed.
    static void NotifyChanged();
    /// The shop's common signal to rebuild its product lists.
    static Event<>& Changed();

    /// The remote list, for diagnostics.
    static std::string Describe();

    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);

private:
    static std::set<int>& Blocked();
};

}  // namespace vorlane
