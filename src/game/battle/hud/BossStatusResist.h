#pragma once

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class CharacterInfoTag;
class ObjectControl;
class UiBossBuffTag;

/// The chance that a boss or an elite shrugs off stun, blindness, silence and damage over time.
class BossStatusResist {
public:
    static constexpr float kMaxChance = 0.8F;

    static constexpr float kDefaultBoss = 0.5F;
    static constexpr float kDefaultElite = 0.25F;

    // Fractions; the remote combat balance overwrites them.
    static inline float Boss = kDefaultBoss;
    static inline float Elite = kDefaultElite;
    static inline const bool kKept = RunState::Keep(Boss, Elite);

    /// 0 for every other kind of actor.
    static float BaseOf(Ref<ObjectControl> actor);
    static int PercentOf(Ref<ObjectControl> actor);
    static int BossPercent();
    static std::string NameText(int pct);
    static std::string DescText(int pct);
};

/// Shows that resistance: as the first icon of the boss's buff bar, and as a mark beside an elite's health gauge.
class BossStatusResistIcon {
public:
    static constexpr const char* ICON = "st_cha_s009";
    static constexpr const char* SLOT_NAME = "BossStatusResistSlot";
    static constexpr const char* MARK_NAME = "StatusResistMark";
    static constexpr int DESC_KEY = -9001;

    static void OnTagActive(Ref<UiBossBuffTag> bar, bool on);
    static void OnTagSet(Ref<CharacterInfoTag> tag);
    /// Call it when one of the chances has changed.
    static void RefreshAll();
    /// Moves the icon back to the front, after another was added to the bar.
    static void KeepFirst(Ref<UiBossBuffTag> bar);
};

/// The mark on an elite's health gauge. It hides itself once the elite is gone or its tag serves another.
class StatusResistMark : public Component {
public:
    void Bind(Ref<CharacterInfoTag> tag);

private:
    void OnFrame() override;

    Ref<CharacterInfoTag> _tag;
    Ref<ObjectControl> _owner;
};

}  // namespace vorlane
