#pragma once

#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// Shows as many of the markers "Pillar0", "Pillar1"... as fit into the pillar skill's range.
class VivuziPillarScale : public Component {
public:
    float First = 2.2f;  ///< The range at which the first marker stands.
    float Spacing = 2.2f;
    int MinPillars = 3;

    /// Unless forced, it leaves a playing effect as it is.
    void Refresh(bool force);
    bool Busy() const;

private:
    void OnEnable() override { Refresh(true); }
    void OnFrame() override;

    void FindMarkers();

    std::vector<Ref<Node>> _pillars;
    int _shown = -1;
    double _nextCheck = 0;  ///< In unscaled time.
};

}  // namespace vorlane
