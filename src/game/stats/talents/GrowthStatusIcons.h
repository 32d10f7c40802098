#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vorlane {

class BuffSlot;
class ObjectControl;

/// Shows the running talent effects: rage and frenzy in the hero's buff bar, and the execute mark on monsters.
class GrowthStatusIcons : public Component {
public:
    static constexpr const char* RAGE_ICON = "st_cha_s013";
    static constexpr const char* FRENZY_ICON = "st_cha_frenzy";
    static constexpr const char* EXEC_ICON = "st_cha_s013";
    static constexpr const char* EXEC_MARK_NAME = "GrowthExecMark";
    // How the HUD's description box tells the two from buffs.
    static constexpr int DESC_KEY_RAGE = -9103;
    static constexpr int DESC_KEY_FRENZY = -9104;

    /// Adds the component to the HUD, unless it is there or talents are switched off.
    static void Ensure();
    /// Marks the monster's health gauge for as long as it is within the execute range.
    static void MarkExecute(Ref<ObjectControl> victim, double maxHp);

    void ShowRageDesc();
    void ShowFrenzyDesc();

private:
    void OnFrame() override;

    static inline Ref<GrowthStatusIcons> _inst;
    // Each is made when it is first wanted.
    Ref<BuffSlot> _rage;
    Ref<BuffSlot> _frenzy;
};

/// The mark on a health gauge. It hides itself, and is used again for the gauge's next monster.
class GrowthExecMark : public Component {
public:
    void Bind(Ref<ObjectControl> owner, double maxHp);

private:
    void OnFrame() override;

    Ref<ObjectControl> _owner;
    double _maxHp = 0;
};

}  // namespace vorlane
