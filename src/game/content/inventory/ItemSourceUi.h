#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class Label;

/// Lists where an item can be found, as links.
class ItemSourceUi {
public:
    /// Shows `baseText` and the sources under it, and returns how many those are.
    static int AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                        const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo);
};

}  // namespace vorlane
