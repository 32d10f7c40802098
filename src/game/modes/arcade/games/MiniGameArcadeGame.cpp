/*
 * Runs a mini-game from Begin to a single report. Begin dresses the node with touch area, night,
 * snow and score and lets the subclass build its rules. Each frame then reads the keys, steps the
 * rules in fixed ticks and draws with the frame time. Once the rules are over, drawing goes on for
 * EndDelay before End hands score and duration to the callback. The running flag gates frames,
 * presses and End, so they do nothing until Begin has finished or once the run has ended.
 */
#include "game/modes/arcade/games/MiniGameArcadeGame.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/games/MiniGameXmasStage.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiInput.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kPieceLife = 0.6f;
constexpr float kGravity = 900;
// A flake wraps 15 units below the lower edge at -270. Adding 570 takes one at -286 back to 284,
// just above the upper edge.
constexpr float kSnowBottom = -285;
constexpr float kSnowWrap = 570;

}  // namespace

// Turns frame time into whole ticks and leaves the rest in the accumulator. From an empty
// accumulator, a frame of 0.04 s gives two steps and carries about 0.0067 s over. One of 0.2 s
// counts as 0.05 s, so a long hitch cannot bring more than three steps.
int MiniGameArcadeGame::StepsFor(float& accumulator, float frameSeconds) {
    accumulator += std::min(frameSeconds, LongestFrame);
    int steps = 0;
    while (steps < MostStepsAFrame && accumulator >= TickSeconds) {
        accumulator -= TickSeconds;
        ++steps;
    }
    // Time owed beyond three steps is dropped: a slow device plays slower rather than in bursts.
    if (accumulator >= TickSeconds) accumulator = 0;
    return steps;
}

void MiniGameArcadeGame::Begin(std::int32_t seed, Ref<Label> font, Done done) {
    audioFx = &MiniGameAudio::For(node);
    fontSource = font;
    finished = std::move(done);

    const Ref<TouchArea> area = TouchArea::Of(node);
    area->box = Rect::FromCenter({0, 0}, {ViewWidth, ViewHeight});
    area->onPress.Add(Ref<MiniGameArcadeGame>(this), [this](bool down) { OnPress(down); });

    Art("mg_night", "Christmas night", ViewWidth, ViewHeight, 0, 0, 10);
    // The snow has a random stream of its own with a fixed seed, so it takes nothing from the
    // run's seed.
    for (int i = 0; i < SnowCount; ++i) {
        const float size = static_cast<float>(visualRandom.Range(8, 19));
        const float x = static_cast<float>(visualRandom.Range(-440, 441));
        const float y = static_cast<float>(visualRandom.Range(-270, 271));
        snow[i] = Art("mg_snowflake", "Snow " + std::to_string(i), size, size, x, y, 13);
        snow[i]->SetOpacity(0.3f + 0.4f * static_cast<float>(visualRandom.NextDouble()));
        snowSpeed[i] = 15 + 25 * static_cast<float>(visualRandom.NextDouble());
    }
    scoreLabel = MakeLabel("Score", 320, 70, -60, 200, 54, 35);
    scoreLabel->SetColor(Color(1, 0.84f, 0.43f, 1));

    // Comes after the audio and score label are set, so the subclass can use them, and before
    // running is set, so that no frame or press reaches half-built rules.
    Build(seed);
    running = true;
    RenderFrame(0);
}

void MiniGameArcadeGame::OnFrame() {
    if (!running) return;
    if (stage) stage->Fit(false);
    // Read before the steps, so that a key press can count in this frame's ticks already.
    ReadKeys();
    const int steps = StepsFor(accumulator, Time::UnscaledDelta());
    for (int step = 0; step < steps && running; ++step) {
        if (Over()) break;
        StepTick();
    }
    RenderFrame(std::min(Time::UnscaledDelta(), LongestFrame));
    if (!Over()) return;
    const float now = static_cast<float>(Time::Unscaled());
    // A negative endAt means that the delay has not begun. It is measured in unscaled time, as the
    // steps are.
    if (endAt < 0) {
        endAt = now + EndDelay;
    } else if (now >= endAt) {
        End();
    }
}

void MiniGameArcadeGame::End() {
    if (!running) return;
    if (!Over()) Abort();
    // Cleared before the report, so a callback that disables the node or calls End again finds the
    // run already ended and reports nothing twice.
    running = false;
    DisposeStage();
    const Done report = std::exchange(finished, nullptr);
    // The product is taken in 64 bits, since ticks times 1000 leaves the 32-bit range above
    // 2,147,483 ticks. 150 ticks report 2500 ms.
    if (report) report(Score(), static_cast<std::int32_t>(std::int64_t{Ticks()} * 1000 / 60), 0);
}

// Covers a node destroyed while a stage is still held; after End there is none left to dispose.
void MiniGameArcadeGame::OnDestroy() {
    DisposeStage();
}

void MiniGameArcadeGame::DisposeStage() {
    // Dropped first: what the disposal destroys must not be drawn through it again.
    const std::unique_ptr<MiniGameXmasStage> gone = std::move(stage);
    if (gone) gone->Dispose();
}

MiniGameXmasStage* MiniGameArcadeGame::CreateStage(Vec3 origin) {
    try {
        // The stage's constructor throws when its shader is not defined, so Install has to come
        // first. Depth 11 lies between the night at 10 and the snow at 13.
        MiniGameXmasStage::Install();
        stage = std::make_unique<MiniGameXmasStage>(node, origin, ViewWidth, ViewHeight, 11);
    } catch (const std::exception& error) {
        Debug::LogWarning("[미니게임] 3D 무대 없이 2D로 그립니다: " + std::string(error.what()));
        stage.reset();
    }
    return stage.get();
}

std::shared_ptr<Texture> MiniGameArcadeGame::Tex(const std::string& name) {
    if (const auto found = textures.find(name); found != textures.end()) return found->second;
    std::shared_ptr<Texture> picture = Texture::Load("MiniGame/xmas/" + name);
    // The white picture is cached under the name too, so a missing file is looked up only once.
    if (!picture) picture = Texture::White();
    textures.emplace(name, picture);
    return picture;
}

void MiniGameArcadeGame::OnPress(bool down) {
    // Releases are ignored, and so are presses during the delay after the rules are over.
    if (!down || !running || Over()) return;
    const Vec3 local = node->PointToLocal(Vec3(UiInput::Current().position.x, UiInput::Current().position.y, 0));
    OnPointerDown({local.x, local.y});
}

void MiniGameArcadeGame::RenderFrame(float dt) {
    // shownScore starts at -1, so the first frame writes the label even for score 0. After that
    // the text is formatted only on a change.
    if (Score() != shownScore) {
        shownScore = Score();
        scoreLabel->SetText(Format("{0:N0}", shownScore));
    }
    for (int i = 0; i < SnowCount; ++i) {
        Vec3 at = snow[i]->node->LocalPosition();
        at.y -= snowSpeed[i] * dt;
        if (at.y < kSnowBottom) at.y += kSnowWrap;
        snow[i]->node->SetLocalPosition(at);
    }
    Render(dt);
}

Ref<Sprite> MiniGameArcadeGame::Art(std::string_view sprite, std::string name, float width, float height, float x,
                                    float y, int depth) {
    const Ref<Sprite> made = Theme::Image(node, std::move(name), sprite, {x, y, width, height});
    made->SetDepth(depth);
    return made;
}

Ref<Sprite> MiniGameArcadeGame::Solid(std::string name, float width, float height, float x, float y, int depth,
                                      Color color) {
    const Ref<Sprite> made = Art("ui_white", std::move(name), width, height, x, y, depth);
    made->SetColor(color);
    return made;
}

Ref<Sprite> MiniGameArcadeGame::AtlasSprite(std::string_view sprite, std::string name, float width, float height,
                                            float x, float y, int depth) {
    if (!Atlas::FindSprite(sprite)) return nullptr;
    return Art(sprite, std::move(name), width, height, x, y, depth);
}

Ref<Label> MiniGameArcadeGame::MakeLabel(std::string name, float width, float height, float x, float y, int size,
                                         int depth) {
    const Ref<Label> made = Theme::Heading(node, std::move(name), "", {x, y, width, height}).Font(size);
    made->SetDepth(depth);
    return made;
}

// Makes a hidden pool. Its pieces have life 0, so RenderPieces skips them until ThrowPiece starts
// one.
std::vector<MiniGameArcadeGame::Piece> MiniGameArcadeGame::MakePieces(std::string_view sprite, int count, float width,
                                                                      float height, int depth) {
    std::vector<Piece> pieces(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        pieces[i].widget = Art(sprite, "Falling piece " + std::to_string(i), width, height, 0, 0, depth);
        pieces[i].widget->node->SetActive(false);
    }
    return pieces;
}

// Starts a piece afresh, even one still in flight. The spin takes the sideways speed, so pieces
// thrown left and right turn in opposite directions.
void MiniGameArcadeGame::ThrowPiece(Piece& piece, float x, float y, float vx, float vy, float width, Color color) {
    piece.position = {x, y};
    piece.velocity = {vx, vy};
    piece.life = kPieceLife;
    piece.angle = 0;
    piece.spin = vx;
    piece.color = color;
    piece.widget->SetWidth(std::max(1.0f, width));
    piece.widget->SetColor(color);
    piece.widget->node->SetLocalPosition({x, y, 0});
    piece.widget->node->SetLocalEulerAngles({0, 0, 0});
    piece.widget->node->SetActive(true);
}

void MiniGameArcadeGame::RenderPieces(std::vector<Piece>& pieces, float dt) {
    for (Piece& piece : pieces) {
        if (piece.life <= 0) continue;
        piece.angle += piece.spin * dt;
        piece.velocity.y -= kGravity * dt;
        piece.life = std::max(0.0f, piece.life - dt);
        piece.position += piece.velocity * dt;
        piece.widget->node->SetLocalPosition({piece.position.x, piece.position.y, 0});
        piece.widget->node->SetLocalEulerAngles({0, 0, piece.angle});
        // The alpha falls with the remaining life: at 0.3 s of 0.6 s the piece shows half of its
        // own alpha.
        piece.widget->SetColor(piece.color.WithAlpha(piece.color.a * piece.life / kPieceLife));
        if (piece.life <= 0) piece.widget->node->SetActive(false);
    }
}

}  // namespace vorlane
