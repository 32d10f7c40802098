#pragma once

namespace vorlane::art {

/// The seasonal props under "Event/Halloween/": each is the `shape` of that name in the maps' recipes, with a blob
/// shadow as wide as its `shadow` (or its `radius`).
class SeasonProps {
public:
    static void Install();
};

}  // namespace vorlane::art
