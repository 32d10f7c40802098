#pragma once

namespace vorlane {

class BMSlotBase;

/// The description line on the shop card of a buff or goblin pass.
class MonthlyPassSlotUi {
public:
    static constexpr const char* LABEL_NAME = "MPassDescTxt";

    /// Adds the line to a card of a dated pass, and fills it; other cards are left alone.
    static void Apply(BMSlotBase& card);
};

}  // namespace vorlane
