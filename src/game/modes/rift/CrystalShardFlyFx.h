#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace vorlane {

class Label;
class Sprite;

/// Shows shards that dropped: their icons fly from the fight to the rift's HUD button, which pulses, and a "+N"
/// rises above it. It lives on the UI manager's object.
class CrystalShardFlyFx : public Component {
public:
    static constexpr int MAX_ICONS = 5;
    static constexpr float FLY_SEC = 0.75f;
    static constexpr float STAGGER_SEC = 0.08f;
    static constexpr float ICON_SIZE = 46;
    static constexpr int DEPTH = 900;
    static constexpr const char* RIGHTDOWN_PATH = "Camera/Panel-Base/RightDown";

    static inline Ref<CrystalShardFlyFx> Instance;

    /// Starts the effect for that many shards; false when it cannot be shown.
    static bool Play(int count);

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Icon {
        Ref<Sprite> sprite;
        bool busy = false;
    };

    bool Begin(int count);
    Ref<Node> FindTarget();
    Vec3 StartPoint() const;
    Vec3 InPanel(Ref<Node> of) const;
    Ref<Sprite> TakeIcon();
    Routine Fly(Ref<Sprite> icon, float delay, bool last, int count, Vec3 startPoint);
    Routine Pulse();
    Routine RisePlus(int count);

    Ref<Node> _target;
    Vec3 _baseScale = Vec3::One;
    bool _pulsing = false;
    Ref<Node> _panel;
    std::vector<Icon> _icons;
    Ref<Label> _plus;
    RoutineHandle _plusRoutine, _pulseRoutine;
};

}  // namespace vorlane
