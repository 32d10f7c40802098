#pragma once

#include "arcade/TuningShapes.h"
#include "engine/Component.h"

namespace vorlane {

class Json;

/// Writes the operators' damage coefficients into the skill rows, and puts the table's own back when they are dropped.
class SkillCoefRemote : public Component {
public:
    static constexpr const char* FB_PATH = "config/skillCoef";
    static constexpr float MAX_COEF = kMostSkillCoefficient;

    static void Boot();
    /// Takes a value of the node. The rows follow on the next frame.
    static void OnChanged(const Json& node);

private:
    void OnFrame() override;

    /// True when a row changed.
    static bool Apply();
    static bool TryRecalc();

    double _nextCheck = 0;
    bool _recalcPending = false;
};

}  // namespace vorlane
