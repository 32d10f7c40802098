#pragma once

#include <deque>
#include <unordered_map>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace vorlane {

class SpriteRenderer;

/// Leaves fading prints behind everybody who walks on snow or sand.
class SnowFootprint : public Component {
public:
    static constexpr float STEP_DIST = 0.55F;  ///< Between two prints of one actor.
    static constexpr float LIFETIME = 3;
    static constexpr float SIDE_OFF = 0.16F;
    static constexpr float FOOT_SIZE = 1.25F;
    static constexpr float GROUND_Y = 0.2F;
    static constexpr std::size_t MAX_LIVE = 120;
    static constexpr float HOOF_SIDE = 0.24F;
    static constexpr float HOOF_SIZE = 1;
    static constexpr Color FOOT_COLOR{0.1F, 0.08F, 0.06F, 0.65F};

    static constinit inline bool SnowActive = false;
    static inline const bool kKept = RunState::Keep(SnowActive);

    /// Made on first use, for the life of the process.
    static Ref<SnowFootprint> Inst();
    static void SetSnow(bool on);
    /// Reports one step of an actor. @param hoof it rides.
    static void OnUnitMoved(Ref<Node> unit, Vec3 moveDir, bool hoof = false);

    int LiveCount() const { return static_cast<int>(_live.size()); }

private:
    struct UnitState {
        Vec3 lastPos;  ///< Where its last print was made.
        bool leftFoot = false;
    };
    struct Footprint {
        Ref<SpriteRenderer> sr;
        float age = 0;
    };

    void OnCreate() override;
    void OnFrame() override;

    void Track(Ref<Node> unit, Vec3 moveDir, bool hoof);
    void Stamp(Vec3 position, float yaw, bool hoof);
    void RemoveOldest();
    void RemoveAll();

    static inline Ref<SnowFootprint> _inst;

    TexturePtr _sprite;
    TexturePtr _hoofSprite;
    std::deque<Ref<SpriteRenderer>> _pool;
    std::deque<Footprint> _live;                ///< Oldest first.
    std::unordered_map<int, UnitState> _units;  ///< By the instance id of the actor's node.
};

}  // namespace vorlane
