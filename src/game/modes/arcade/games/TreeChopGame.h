#pragma once

#include <array>
#include <deque>
#include <memory>

#include "arcade/MiniGameArcade.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"
#include "game/modes/arcade/games/MiniGameXmasStage.h"

namespace vorlane {

class ClipPlayer;
class ParticleSystem;

/// Tree-chop: the hero stands left or right of the trunk and chops it down; a tap on a half moves him there and
/// chops. A branch on his side at his height, or one that comes down on him, ends the run; the gauge drains while he
/// waits. The keys Left and Right chop as taps on those halves.
class TreeChopGame : public MiniGameArcadeGame {
public:
    static constexpr float SegH = 84;
    static constexpr int Segments = 8;
    static constexpr int MostQueued = 3;
    static constexpr float U = 1.0f / 84;
    static constexpr float VorlaneHeight = 1.9642857f;
    static constexpr float GroundTop = -2.904762f;
    static constexpr float ChopY = -1.5238096f;
    static constexpr float TrunkW = 2.5f;
    static constexpr float BranchL = 3.1f;
    static constexpr float VorlaneX = 2.7619047f;
    static constexpr Vec3 StageOrigin{-26000, 12000, 26000};

    /// Whether the run is drawn on the 3D stage, and the hero figure there.
    bool OnStage() const { return Stage() != nullptr; }
    Ref<Node> StageVorlane() const { return vorlane3D; }
    Ref<Node> StageTrunk(int i) const { return trunk3D.at(static_cast<std::size_t>(i)); }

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
    void Build2D();
    void Build3D();
    void BuildHud();
    void CacheBranches();
    void Swing();
    void Throw3D(float direction);
    void RenderHud(float dt);
    void Render3D(float dt);
    Ref<Node> Normalize(Ref<Node> model, float width, float height, bool horizontal);
    Ref<Node> Fallback(MiniGameXmasStage::Shape shape, const std::string& name, Color color, Vec3 scale);
    void Ground(Ref<Node> model, float y);
    Ref<Node> Center(Ref<Node> model);
    void Lights(Ref<Node> branch, int seed);
    Ref<Node> Segment(const std::string& fallbackName);

    struct Chunk {
        Ref<Node> pivot;
        Vec3 velocity;
        Vec3 spin;
        float life = 0;
    };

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
    std::array<Ref<Node>, Segments> trunk3D;
    std::array<Ref<Node>, Segments> branch3D;
    std::array<Chunk, 4> chunk3D;
    Ref<Node> vorlane3D;
    Ref<Node> vorlanePivot;
    Ref<ClipPlayer> vorlaneAnim;
    Ref<ParticleSystem> snowBurst;
    Ref<Sprite> star;
    float swingTime = 0;
    float vorlaneLean = 0;
    float starSpin = 0;
    std::int32_t lastSide = 0;
    RandomStream chunkRandom{0x43484f50};
};

}  // namespace vorlane
