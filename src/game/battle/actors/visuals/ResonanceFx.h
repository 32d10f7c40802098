#pragma once

#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Material.h"

namespace vorlane {

class LineRenderer;
class ObjectControl;

/// The beam from the hero to whatever takes resonance damage. Its times are real seconds.
class ResonanceFx {
public:
    static constexpr std::size_t POOL = 6;
    static constexpr float LIFE = 0.4f;
    static constexpr float MIN_GAP = 0.06f;  ///< Between two new beams.
    static constexpr Color COLOR{0.7f, 0.35f, 1};

    /// One arched line, which rises, thins and fades.
    class Beam : public Component {
    public:
        bool Busy() const { return _t0 >= 0; }
        void Init(Ref<LineRenderer> line);
        void Fire(Vec3 a, Vec3 b);
        /// @param k the share of its life that has passed.
        void Step(float k);

    private:
        static constexpr double kIdle = -1;

        void OnFrame() override;

        Ref<LineRenderer> _lr;
        double _t0 = kIdle;
        Vec3 _a;
        Vec3 _b;
    };

    static void Play(Ref<ObjectControl> victim);

private:
    /// An idle beam; empty while all are busy.
    static Ref<Beam> Get();
    static const MaterialPtr& Mat();

    static constinit inline std::vector<Ref<Beam>> _pool;
    static inline const bool kPoolKept = RunState::Keep(_pool);
    static constinit inline double _last = -1;
    static inline const bool kRunKept = RunState::Keep(_last);
};

}  // namespace vorlane
