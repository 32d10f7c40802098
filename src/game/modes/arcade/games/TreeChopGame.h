#pragma once

#include <array>
#include <deque>
#include <memory>

#include "arcade/MiniGameArcade.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"

namespace vorlane {

/// Tree-chop: the hero stands left or right of the trunk and chops it down; a tap on a half moves him there and
/// chops. A branch on his side at his height, or one that comes down on him, ends the run; the gauge drains while he
/// waits. The keys Left and Right chop as taps on those halves.
class TreeChopGame : public MiniGameArcadeGame {
public:
    static constexpr float SegH = 84;
    static constexpr int Segments = 8;
    static constexpr int MostQueued = 3;

    std::int32_t Score() const override { return rules ? rules->Score() : 0; }
    std::int32_t Ticks() const override { return rules ? rules->Ticks() : 0; }
    std::string Replay() const override { return rules ? rules->Replay() : std::string(); }
    /// A tap on one side, as the play area's touch gives it: x below 0 is left.
    void Tap(float localX);
    std::size_t Queued() const { return inputs.size(); }

protected:
    bool Over() const override { return rules && rules->Over(); }
    void Build(std::int32_t seed) override;
    void OnPointerDown(Vec2 local) override { Tap(local.x); }
    void ReadKeys() override;
    void StepTick() override;
    void Abort() override;
    void Render(float dt) override;

private:
    void CacheBranches();
    void RenderHud(float dt);

    std::unique_ptr<MiniGameArcade::TreeChop> rules;
    std::deque<std::int32_t> inputs;
    std::array<Ref<Sprite>, Segments> trunks;
    std::array<Ref<Sprite>, Segments> branches;
    std::array<std::int32_t, Segments> branchSides{};
    Ref<Sprite> vorlane;
    Ref<Sprite> gauge;
    Ref<Label> prompt;
    std::vector<Piece> pieces;
    int nextPiece = 0;
    float punch = 0;
    float treeOffset = 0;
    float promptTime = 0;
    bool began = false;
    bool collisionPlayed = false;
};

}  // namespace vorlane
