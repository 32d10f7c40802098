#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Grid;

/// Lets a window of the missions or the mailbox take more of an upright screen's height: its list grows, what lies
/// above it moves up with the title bar and what lies below moves down. Lying, the window keeps its designed size.
class UprightGrowth : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    /// The most that a window grows.
    static constexpr float kMostGrowth = 480;
    /// Kept clear of the screen's top and foot.
    static constexpr float kScreenMargin = 48;

    /// Notes the window and its pieces at their designed places, and arranges them for the screen.
    void Set(Ref<Node> window, Vec2 size, Ref<Grid> list, Ref<Node> listBack, std::vector<Ref<Node>> above,
             std::vector<Ref<Node>> below);
    /// How much taller the window is than designed.
    float Growth() const { return growth; }

private:
    void OnLateFrame() override;
    void Arrange();

    Ref<Node> window;
    Vec2 size;
    Ref<Grid> list;
    float listHeight = 0;
    Ref<Node> listBack;
    Vec2 listBackSize;
    std::vector<std::pair<Ref<Node>, Vec3>> above;
    std::vector<std::pair<Ref<Node>, Vec3>> below;
    float growth = -1;
    float arrangedHeight = -1;
};

}  // namespace vorlane
