#pragma once

namespace vorlane {

/// What a recipe makes (`ProductionItem::ProductionClassification`).
enum class PRODUCTITEM {
    NONE = 0,
    RELIC = 1,
    JEWEL = 2,
    MANASTONE = 3,
    RUNE = 4,
    COLLEAGUE = 5,
    PET = 6,
    SKILL = 7,
    GEM = 8
};

}  // namespace vorlane
