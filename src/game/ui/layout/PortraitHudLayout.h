#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

/// Sits on the battle's UI root. In portrait it moves five blocks of the HUD clear of their neighbours. In either
/// orientation it keeps the boss's bars below the title's band, which reaches over them in landscape, and the feed of
/// gains above the field's name, which comes in across it on an upright screen not much taller than wide.
class PortraitHudLayout : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    /// The sleep screen's cover lifts: each layout places what waited under it, before a frame shows the HUD again.
    /// While the sleep screen covers the HUD, nothing sees where its blocks are.
    static void PlaceAfterCover();

    /// The collapsed chat's strip, shown or not, in world space; empty where there is no chat. Upright the HUD stands
    /// the chat on the skills' block, and the feed of gains above it.
    static Rect ChatStrip();

    /// How far right of their designed place the boss's bars are, and how large their health bar is.
    struct BossAside {
        float shift = 0;
        float scale = 1;
    };

private:
    /// Where a block's edges go, in the root's space. An axis without an edge stays as it is.
    struct Edges {
        std::optional<float> left;
        std::optional<float> right;
        std::optional<float> bottom;
        std::optional<float> top;
    };

    struct MovedBlock {
        Ref<Node> t;
        Vec3 pos;
        std::vector<Ref<Component>> disabledAnchors;
    };

    void OnCreate() override;
    void OnFrame() override;
    void PlaceLandscape();
    void OnOrientationChanged();
    void PlaceBlocks();
    void PlaceChat();
    void Place(Ref<Node> block, const Edges& edges);
    /// Moves a block, shown or not, by as much as `leader`, a block under the same parent, was placed away from where
    /// it was laid out.
    void Follow(Ref<Node> block, Ref<Node> leader);
    void Remember(Ref<Node> block);
    void PutBack();
    /// Moves the boss's bars down by `by` from where their anchors put them.
    void LowerBossBars(float by);

    /// Moves the boss challenge's goal panel down by `by` from where its anchor puts it.
    void LowerChallengeGoal(float by);

    /// Moves the feed of gains up by `by` from where it was laid out.
    void RaiseFeed(float by);

    /// Moves the guide's mission in the top right corner down by `by` from where it was laid out.
    void LowerMissions(float by);

    /// Moves the column of view switches up by `by` from where its anchor puts it.
    void RaiseTools(float by);

    /// Moves the collapsed chat down by `by` from where its anchor puts it.
    void LowerChat(float by);

    /// Lets the feed of gains keep at most `rows` rows: upright as many as its band holds under the blocks above it.
    void CapFeed(int rows);

    /// Puts the boss's bars aside as `aside` says.
    void SetBossBarsAside(BossAside aside);

    std::vector<MovedBlock> _saved;
    float _bossDrop = 0;      ///< How far the boss's bars are lowered.
    float _goalDrop = 0;      ///< How far the challenge's goal panel is lowered.
    float _feedLift = 0;      ///< How far the feed of gains is raised.
    float _missionsDrop = 0;  ///< How far the guide's mission is lowered.
    float _toolsLift = 0;     ///< How far the column of view switches is raised.
    float _chatDrop = 0;      ///< How far the collapsed chat is lowered, lying.
    BossAside _bossAside;     ///< Where the boss's bars are put aside.
    double _next = 0;         ///< The unscaled time of the next placing.
    double _settled = 0;  ///< Until this unscaled time, after a turn of the screen, the blocks are placed every frame.
};

}  // namespace vorlane
