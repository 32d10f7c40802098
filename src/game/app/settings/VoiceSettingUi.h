#pragma once

#include <string>
#include "engine/Ref.h"

namespace vorlane {

class Grid;
class Node;
class UISetting;

/// The rows of the sound tab that switch the hero's and the enemies' voices.
class VoiceSettingUi {
public:
    static constexpr const char* ROW_CHAR = "VoiceCharSlot";
    static constexpr const char* ROW_ENEMY = "VoiceEnemySlot";

    /// Makes the rows if they are missing, and shows the switches' values.
    static void Ensure(Ref<UISetting> ui);

    /// The text of a key, or the key itself when there is none.
    static std::string T(const char* key);

private:
    /// Lets the sound tab scroll over the added rows, from its top.
    static void EnsureScroll(Ref<UISetting> ui, Ref<Grid> grid);
    static void EnsureRow(Ref<Node> grid, const char* name, const char* titleKey, bool isChar);
    static void Wire(Ref<Node> slot, bool isChar, bool on);
    static void RefreshRow(Ref<Node> row, bool isChar);
};

}  // namespace vorlane
