#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace vorlane {

class Button;
class UIPopup;
namespace Tables {
struct HudEntry;
}

/// The HUD's and the menu's entries: the rows of the HudEntry table, in the order in which they stand, and what the
/// features that own them add once they are built.
class HudEntries {
public:
    /// Finishes a built entry: gives it a tap of its own, a gate that shows it, a badge.
    using Finish = std::function<void(Ref<Button> entry)>;

    /// Has `finish` run on the entry of that key ("<place>/<node>") once it is built. Several may.
    static void OnBuilt(std::string key, Finish finish);
    static void Clear();
    /// Runs what the features gave for the entry.
    static void Finished(const Tables::HudEntry& row, Ref<Button> entry);

    /// The rows of one place, in their order.
    static std::vector<const Tables::HudEntry*> Of(std::string_view place);
    /// The content that gates a window: the lock of the entries that open it, else its registration's.
    static std::string LockOf(const Ref<UIPopup>& popup);
    /// The first entry that opens the window of that class; null for one that no entry opens.
    static const Tables::HudEntry* EntryOf(std::string_view windowClass);

private:
    struct Hook {
        std::string key;
        Finish finish;
    };
    static std::vector<Hook>& Hooks();
};

}  // namespace vorlane
