#pragma once

#include <array>
#include <memory>

#include "arcade/MiniGameArcade.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"

namespace vorlane {

/// Gift-stack: a gift swings above the stack and a tap drops it; what overhangs the gift below is cut off, a drop close
/// enough lands exactly, three exact drops in a row widen the stack again, and a drop beside the stack ends the run.
/// The key Space drops as a tap does.
class GiftStackGame : public MiniGameArcadeGame {
public:
    static constexpr float BoxH = 44;
    static constexpr int TowerBoxes = 9;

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

    BoxView MakeBox(const std::string& name, bool withBow, int depth);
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
};

}  // namespace vorlane
