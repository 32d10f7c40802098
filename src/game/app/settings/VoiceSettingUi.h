#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;
class UISetting;

/// The rows of the sound tab that switch the hero's and the enemies' voices.
class VoiceSettingUi {
public:
    static constexpr const char* ROW_CHAR = "VoiceCharSlot";
    static constexpr const char* ROW_ENEMY = "VoiceEnemySlot";

    /// Makes the rows if they are missing, and shows the switches' values.
    static void Ensure(Ref<UISetting> ui);

private:
    static void EnsureRow(Ref<Node> grid, const char* name, const char* titleKey, bool isChar);
    static void Wire(Ref<Node> slot, bool isChar, bool on);
    static void RefreshRow(Ref<Node> row, bool isChar);
};

}  // namespace vorlane
