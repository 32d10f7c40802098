#pragma once

#include <vector>

#include "engine/Node.h"

namespace vorlane {

/// The places, scales and sizes of some parts of a screen as they were built, to put them back before the screen
/// arranges them otherwise for another shape, and when it takes its design again.
class AsBuilt {
public:
    /// Keeps the node as it stands now, unless it is kept already: what was kept first is the design.
    void Keep(const Ref<Node>& node);
    /// Keeps the node and each of its direct children.
    void KeepWithChildren(const Ref<Node>& node);
    /// Puts every kept node that is still there back as it was kept.
    void PutBack() const;
    bool Keeps(const Ref<Node>& node) const;
    bool Empty() const { return poses.empty(); }

private:
    struct Pose {
        Ref<Node> node;
        Vec3 position;
        Vec3 scale;
        Vec2 size;
        bool sized = false;
    };
    std::vector<Pose> poses;
};

}  // namespace vorlane
