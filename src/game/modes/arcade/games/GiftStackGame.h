#pragma once

#include <array>
#include <memory>

#include "arcade/MiniGameArcade.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"

namespace vorlane {

class Material;
class ParticleSystem;

/// Gift-stack: a gift swings above the stack and a tap drops it; what overhangs the gift below is cut off, a drop close
/// enough lands exactly, three exact drops in a row widen the stack again, and a drop beside the stack ends the run.
/// The key Space drops as a tap does.
class GiftStackGame : public MiniGameArcadeGame {
public:
    static constexpr float BoxH = 44;
    static constexpr int TowerBoxes = 9;
    static constexpr float W = 1.0f / 44;
    static constexpr float Depth = 3.4f;
    static constexpr float RibbonW = 0.32f;
    static constexpr int Shown = 14;
    static constexpr Vec3 StageOrigin{26000, 12000, -26000};

    bool OnStage() const { return Stage() != nullptr; }
    /// The stage's gift of the kept layer `fromTop` below the top, shown or not.
    Ref<Node> StageGift(int fromTop) const { return tower3D.at(static_cast<std::size_t>(fromTop)).root; }

    std::int32_t Score() const override { return rules ? rules->Score() : 0; }
    std::int32_t Ticks() const override { return rules ? rules->Ticks() : 0; }
    std::string Replay() const override { return rules ? rules->Replay() : std::string(); }
    /// A tap anywhere: the box drops at the next step, once it has been out long enough.
    void Tap();

protected:
    bool Over() const override { return rules && rules->Over(); }
    void Build(std::int32_t seed) override;
    void OnPointerDown(Vec2 /*local*/) override { Tap(); }
    void ReadKeys() override;
    void StepTick() override;
    void Abort() override;
    void Render(float dt) override;

private:
    struct BoxView {
        Ref<Sprite> body;
        Ref<Sprite> ribbon;
        Ref<Sprite> bow;
    };

    /// A gift on the stage.
    struct Gift3D {
        Ref<Node> root;
        Ref<Node> body;
        Ref<Node> ribbonZ;
        Ref<Node> ribbonX;
        Ref<Node> bow;
        Vec3 velocity;
        Vec3 spin;
        float life = 0;
    };

    BoxView MakeBox(const std::string& name, bool withBow, int depth);
    void Build2D();
    void Build3D();
    Gift3D MakeGift(const std::string& name, bool withBow);
    void ShapeGift(Gift3D& gift, float centerX, float y, float width, const std::shared_ptr<Material>& body);
    const std::shared_ptr<Material>& Paper(std::int32_t layer) const;
    void Cut3D(float centerPx, float widthPx, float direction);
    void Miss3D();
    void Perfect3D();
    void Render3D(float dt);
    static Color LayerColor(std::int32_t layer);
    static void DrawBox(BoxView& box, float center, float y, float width, std::int32_t layer, float flash);
    std::int32_t CenterAt(std::int32_t age) const;
    void Dropped(std::int32_t result, std::int32_t center, std::int32_t width);
    void RenderLabels();

    std::unique_ptr<MiniGameArcade::GiftStack> rules;
    std::array<BoxView, TowerBoxes> tower;
    BoxView moving;
    Ref<Sprite> ground;
    Ref<Label> perfectLabel;
    Ref<Label> streakLabel;
    std::vector<Piece> pieces;
    int nextPiece = 0;
    std::int32_t layerStartTicks = 0;
    bool pressed = false;
    bool missed = false;
    float towerOffset = 0;
    float perfectTime = 0;
    float missY = 0;
    float missVelocity = 0;
    float missX = 0;
    std::int32_t missWidth = 0;
    std::array<Gift3D, Shown> tower3D;
    Gift3D moving3D;
    std::array<Gift3D, 3> cut3D;
    std::array<std::shared_ptr<Material>, 5> paper;
    std::shared_ptr<Material> topPaper;
    std::shared_ptr<Material> ribbonGold;
    std::shared_ptr<Material> ribbonRed;
    Ref<ParticleSystem> sparkle;
    Ref<Node> cameraNode;
    float camHeight = 0;
    float miss3DVelocity = 0;
    float miss3DY = 0;
    RandomStream cutRandom{0x47494654};
};

}  // namespace vorlane
