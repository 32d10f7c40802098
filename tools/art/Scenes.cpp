// Renders the `scene` recipes of data/art/scenes, such as the title's pictures, as FOLDER/<scene>.png.

#include <filesystem>
#include <iostream>

#include "MapPreview.h"
#include "art/Art.h"
#include "art/kit/Materials.h"
#include "art/kit/ShapeRecipe.h"
#include "art/maps/MapTheme.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace vorlane::art {
namespace {

// Builds a stage of nodes from each scene recipe, lets the engine run it for a few seconds and
// saves the last frame as a PNG. DrawAll prepares the art and an offscreen target once, then calls
// Draw for each scene. Draw hands the recipe's lines to the Add functions by kind, but holds the
// effect lines back for Settle, which spawns them while the scene runs. Screen, Environment and
// Graphics are shared between scenes, so a stage is destroyed before the next one is built. An
// exception from one scene ends the whole run in main.
constexpr double kStep = 1.0 / 60;
/// How long a scene runs before its picture is taken, so that the air is full.
constexpr float kSettleSeconds = 4;

// The position is set before LookAt because the aim depends on where the camera stands, and the
// roll is applied last so that it tilts the aimed view instead of being overwritten by it.
void AddCamera(Ref<Node> stage, const Recipe& line) {
    line.Expect("at look fov roll fog sky");
    const Ref<Camera> camera = stage->AddChild<Camera>("Camera");
    camera->fieldOfView = line.Number("fov", 40);
    camera->backgroundColor = line.ColorOf("sky", {}, Color::Black);
    camera->node->SetPosition(line.Vector("at", {}));
    camera->node->LookAt(line.Vector("look", {}));
    camera->node->Rotate({0, 0, line.Number("roll", 0)});
    camera->node->Add<Bloom>();
    const Vec2 fog = line.Pair("fog", {20, 60});
    // The fog has the background's colour, so distant shapes fade into the sky instead of standing
    // out against it.
    Environment::Current().fog = {true, camera->backgroundColor, fog.x, fog.y};
}

void AddLight(Ref<Node> stage, const Recipe& line) {
    line.Expect("at turn color intensity range");
    // The presence of `at` alone picks the type: even `at` 0 0 0 gives a point light, while a line
    // without it gives a directional one, aimed by `turn`.
    const Ref<Light> light =
        stage->AddChild<Light>("Light", line.Has("at") ? Light::Type::Point : Light::Type::Directional);
    light->color = line.ColorOf("color", {}, Color::White);
    light->intensity = line.Number("intensity", 1.35f);
    light->range = line.Number("range", light->range);
    light->node->SetLocalPose(line.Vector("at", {}), Quat::Euler(line.Vector("turn", {})), Vec3::One);
}

/// A figure is frozen `time` into its `clip`.
void AddTemplate(Ref<Node> stage, const Recipe& line) {
    line.Expect("at turn scale clip time", 1);
    const Ref<Node> shown = Resources::Spawn(line.Name(), stage);
    // Fail must not return here, since the next line uses the node.
    if (!shown) line.Fail("there is no template " + line.Name());
    shown->SetLocalPose(line.Vector("at", {}), Quat::Euler(line.Vector("turn", {})), line.Vector("scale", Vec3::One));
    if (const Ref<ClipPlayer> player = shown->Get<ClipPlayer>()) {
        const std::string_view clip = line.Text("clip", "idle");
        if (!player->Replay(clip)) line.Fail("this figure has no such clip");
        // Set after Replay, so that starting the clip can't undo the chosen time. Speed 0 then
        // holds the pose while Settle steps the scene.
        player->State(clip)->time = line.Number("time", 0);
        player->State(clip)->speed = 0;
    }
}

/// Scenery beyond the map, such as the sky; with a `theme`, the maps' props in that theme's colours.
void AddShapes(Ref<Node> stage, const Recipe& line) {
    line.Expect("unlit theme at");
    MeshBuilder builder;
    // The theme decides both the book in which shapes are looked up and the palette for their
    // colours; without one, the scenes' own book is used with an empty palette.
    if (line.Has("theme")) {
        const std::optional<MapTheme> theme = MapTheme::Named(line.Text("theme", ""));
        if (!theme) line.Fail("there is no such theme");
        ShapeRecipe(RecipeBook::Open("maps"), theme->palette).AddChildren(builder, line);
    } else {
        ShapeRecipe(RecipeBook::Open("scenes"), {}).AddChildren(builder, line);
    }
    const MaterialPtr material = line.Has("unlit") ? std::make_shared<Material>(Shader::Unlit()) : Materials::Scenery();
    stage->AddChild<MeshRenderer>("Shapes", builder.Build(), material)->node->SetPosition(line.Vector("at", {}));
}

/// Runs the scene, starting each effect so that it is `time` old at the end.
void Settle(Ref<Node> stage, std::vector<const Recipe*> effects) {
    // `left` is the time still to run, so an effect is spawned once its `time` is at least that.
    // With `time` 1 it appears after about 180 of the 240 steps; with 4, more than 4 or no `time`
    // it appears at the first step. Erasing the line as it is spawned keeps it from being spawned
    // again.
    for (double left = kSettleSeconds; left > 0; left -= kStep) {
        std::erase_if(effects, [&](const Recipe* line) {
            const bool isDue = line->Number("time", kSettleSeconds) >= left;
            if (isDue) AddTemplate(stage, *line);
            return isDue;
        });
        FrameLoop::Step(kStep, false);
    }
    ClipPlayer::PoseAll();
}

TexturePtr Draw(const Recipe& scene) {
    scene.Expect("size", 1);
    const Vec2 size = scene.Pair("size", {1600, 900});
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));

    const Ref<Node> stage = Node::Create("Stage");
    std::vector<const Recipe*> effects;
    for (const Recipe& line : scene.children) {
        if (line.kind == "map") {
            line.Expect("at", 1);
            const Ref<Node> map = BuildMap(line.Name());
            map->SetParent(stage);
            map->SetPosition(line.Vector("at", {}));
        } else if (line.kind == "camera") {
            AddCamera(stage, line);
        } else if (line.kind == "light") {
            AddLight(stage, line);
        } else if (line.kind == "figure") {
            AddTemplate(stage, line);
        } else if (line.kind == "shapes") {
            AddShapes(stage, line);
        } else if (line.kind == "effect") {
            // Only a pointer is kept, which stays valid because the recipe outlives this call.
            effects.push_back(&line);
        } else {
            line.Fail("a scene holds no " + line.kind);
        }
    }
    Settle(stage, std::move(effects));
    Graphics::DrawFrame(Screen::Width(), Screen::Height());
    stage->Destroy();
    return Graphics::Capture();
}

void DrawAll(const std::filesystem::path& folder) {
    InstallArt();
    Graphics::OpenOffscreen();
    Graphics::Settings().antialiasing = true;
    for (const Recipe* scene : RecipeBook::Open("scenes").All("scene")) {
        const std::filesystem::path file = folder / (scene->Name() + ".png");
        // A scene's name may contain folders: "title/night" needs FOLDER/title to exist before the
        // PNG is saved.
        std::filesystem::create_directories(file.parent_path());
        if (!Draw(*scene)->SavePng(file)) throw std::runtime_error("Cannot write " + file.string());
    }
}

}  // namespace
}  // namespace vorlane::art

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vorlane-scenes FOLDER\n";
        return 2;
    }
    try {
        vorlane::art::DrawAll(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
