#pragma once

#include <array>
#include <cstdint>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class CameraControl;
class Label;
class Sprite;

/// The HUD button that chooses the camera's distance. The choice changes what the player sees, never the battle.
class CameraViewMode : public Component {
public:
    static constexpr int FAR = 0;
    static constexpr int MID = 1;
    static constexpr int NEAR = 2;
    /// Of the rig's offsets, for each distance.
    static constexpr std::array<float, 3> SCALE{1.6F, 1.25F, 0.75F};
    static constexpr const char* PREF_KEY = "CameraViewIndex";

    /// Added to a point before asking whether it is on screen, it gives the answer for the unscaled offset.
    static constinit inline Vec3 WorldShift;
    static inline const bool kRunKept1 = RunState::Keep(WorldShift);

    Ref<Sprite> icon;
    Ref<Label> label;

    /// Makes the whole button, `size` units wide, as a child of `parent`.
    static Ref<CameraViewMode> Create(Ref<Node> parent, Vec2 position, float size);

    /// The chosen distance.
    static int Index();
    /// Scales the rig's offsets, and works out WorldShift.
    static void Apply();

    /// Goes on to the next distance.
    void Cycle();
    void Refresh();

private:
    void OnStart() override { Refresh(); }
    void OnFrame() override { Apply(); }

    static constinit inline int _index = -1;  ///< Negative while the preferences hold no choice.
    /// The preferences' revision that `_index` was read at.
    static constinit inline std::uint64_t _readAt = ~std::uint64_t{0};
    /// The rig that the unscaled offsets were taken from.
    static inline Ref<CameraControl> _owner;
    static constinit inline Vec3 _basePos;
    static constinit inline Vec3 _bossPos;
    static constinit inline bool _bossCaptured = false;
    static inline const bool kRunKept2 = RunState::Keep(_index, _readAt, _owner, _basePos, _bossPos, _bossCaptured);
};

}  // namespace vorlane
