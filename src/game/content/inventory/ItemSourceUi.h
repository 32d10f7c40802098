#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class Label;

/// Lists where an item can be found, as links that lead there.
class ItemSourceUi {
public:
    static constexpr int SHORTCUT_FONT_SIZE = 20;
    static constexpr float SHORTCUT_LINE_SPACING = 10;

    /// Fills a label of its own, which grows with the list and hides when there is nothing to say.
    static void Apply(Ref<Label> label, int itemKey, const std::vector<std::string>& fallbackKeys);
    /// Shows `baseText` and the sources under it, and returns how many those are.
    /// @param beforeGo runs before a link is followed; may be empty.
    static int AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                        const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo);
};

}  // namespace vorlane
