// Draws templates and maps side by side into one picture, for judging art by eye.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "MapPreview.h"
#include "art/Art.h"
#include "art/BattleView.h"
#include "art/kit/MeshBuilder.h"
#include "art/kit/Recipe.h"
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

constexpr char kUsage[] = R"(usage: vorlane-sheet OUT.png [KEY=VALUE...] SUBJECT...
A subject is a template's path, or map:NAME. Each is drawn once for each time, row by row, and listed.
  cell=256,256   pixels of one picture        columns=6     pictures in a row
  times=0,0.2    seconds after it appears     clip=NAME     the clip that a figure plays
  span=4         units in a picture's height; by default a template's meshes fill it, and a map is seen as in battle
  look=0,1,0     the point looked at          pitch=45      degrees that the camera looks down
  yaw=150        the turn of a template       fly=12        moves it forward that many units a second
  floor=#5a7d4a  the ground's colour          on=MAP        stands the templates on that map instead
  lift=1         raises a template            sun=0         the main light's intensity, 1.35 by default
)";

// Simulated time moves in whole steps of this length, whatever times are asked for.
constexpr double kStep = 1.0 / 60;
/// The player's middle view distance.
constexpr float kViewScale = 1.25f;

// Holds one scene for all subjects: camera, lights and ground stay, while each Draw adds a
// subject, takes its pictures and removes it. Assemble comes last, when all the pictures are
// there.
class Sheet {
public:
    // The member options is read to set times, so it has to stay declared before it. The screen
    // takes the size of one cell, which makes each captured picture exactly one cell of the sheet.
    explicit Sheet(const Recipe& sheetOptions)
        : options(sheetOptions), times(options.Has("times") ? options.Numbers("times") : std::vector{0.0f}) {
        const Vec2 cell = options.Pair("cell", {256, 256});
        Screen::SetSize(static_cast<int>(cell.x), static_cast<int>(cell.y));
        Graphics::OpenOffscreen();
        Graphics::Settings().antialiasing = true;

        camera->fieldOfView = BattleView::kFieldOfView;
        camera->backgroundColor = options.ColorOf("floor", {}, Color::Hex(0x5a7d4a));
        camera->node->SetLocalEulerAngles({options.Number("pitch", BattleView::kCameraAngles.x), 0, 0});
        camera->node->Add<Bloom>();
        const Ref<Light> sun = Node::Create("Sun")->Add<Light>();
        sun->intensity = options.Number("sun", 1.35f);
        sun->node->SetLocalEulerAngles(BattleView::kSunAngles);
        AddSpot();
        if (options.Has("on")) {
            // This map is never destroyed, so it lies under every subject of the sheet.
            BuildMap(std::string(options.Text("on")));
        } else {
            AddFloor();
        }
    }

    void Draw(const std::string& subject) {
        const bool isMap = subject.starts_with("map:");
        const Ref<Node> shown = isMap ? BuildMap(subject.substr(4)) : Resources::Spawn(subject);
        // Reached for a missing template; BuildMap throws by itself for a missing map.
        if (!shown) throw std::runtime_error("There is no template " + subject);
        if (!isMap) {
            shown->SetLocalEulerAngles({0, options.Number("yaw", 150), 0});
            shown->Move(Vec3::Up * options.Number("lift", 0));
        }
        if (const Ref<ClipPlayer> player = shown->GetInChildren<ClipPlayer>())
            player->Replay(options.Text("clip", "idle"));

        double clock = 0;
        for (const float time : times) {
            // The clock runs on from one time to the next, so times should ascend: an earlier one
            // after a later one draws the scene as it stands. A time between steps is passed by
            // the last step, so 0.21 takes 13 steps and is drawn at about 0.217.
            for (; clock < time; clock += kStep) {
                shown->Move(shown->Forward() * static_cast<float>(options.Number("fly", 0) * kStep));
                FrameLoop::Step(kStep, false);
            }
            // Aimed anew for each picture, after the steps, so that a flying subject stays in
            // view.
            Aim(shown, isMap);
            ClipPlayer::PoseAll();
            Graphics::DrawFrame(Screen::Width(), Screen::Height());
            pictures.push_back(Graphics::Capture());
        }
        std::cout << subject << ": " << Graphics::Statistics().triangles << " triangles, "
                  << Graphics::Statistics().drawCalls << " draw calls\n";
        shown->Destroy();
    }

    // Needs at least one picture, since std::clamp requires its upper bound to be no less than 1.
    // Rows are rounded up: 7 pictures in 6 columns give (7 + 5) / 6 = 2.
    Texture Assemble() const {
        const int count = static_cast<int>(pictures.size());
        const int columns = std::clamp(options.Integer("columns", 6), 1, count);
        const int rows = (count + columns - 1) / columns;
        Texture sheet(columns * Screen::Width(), rows * Screen::Height());
        for (int i = 0; i < count; ++i) {
            // Rows are laid from the highest y down: with 7 pictures in 6 columns, the first six
            // start at one cell's height and the seventh at 0.
            sheet.SetRegion(i % columns * Screen::Width(), (rows - 1 - i / columns) * Screen::Height(), Screen::Width(),
                            Screen::Height(), pictures[i]->Bytes());
        }
        return sheet;
    }

private:
    /// The warm light that follows the hero on most maps.
    static void AddSpot() {
        const Ref<Light> spot = Node::Create("Spot")->Add<Light>(Light::Type::Spot);
        spot->node->SetLocalPose(BattleView::kSpotOffset, Quat::Euler(90, 0, 0), Vec3::One);
        spot->color = Color::Hex(0xffb586);
        spot->intensity = spot->range = 150;
        spot->innerSpotAngle = 56;
        spot->spotAngle = 99;
    }

    /// Hides what effects keep below the ground.
    void AddFloor() {
        // Unlit and in the background's colour, so the disc itself does not stand out; the
        // camera's colour must be set before this runs. It lies slightly below 0, so that it does
        // not coincide with flat pieces at ground height.
        const MeshPtr disc = MeshBuilder().Paint(camera->backgroundColor).At({0, -0.01f, 0}).Disc(500, 4).Build();
        Node::Create("Floor")->Add<MeshRenderer>(disc, std::make_shared<Material>(Shader::Unlit()));
    }

    // Moves the camera without turning it. spanPerUnit is the height seen at distance 1, so span /
    // spanPerUnit is the distance at which span fills the picture: at a field of view of 60
    // degrees it is about 1.15, and a span of 4 needs 3.46 units.
    void Aim(Ref<Node> shown, bool isMap) {
        const float spanPerUnit = 2 * std::tan(camera->fieldOfView * Math::kDegToRad / 2);
        const float battleSpan = BattleView::kFollowOffset.Length() * kViewScale * spanPerUnit;
        const Bounds bounds = isMap ? Bounds{} : MeshBoundsOf(shown);
        // Maps get empty bounds and so are never fitted. A given span also turns fitting off, and
        // only then, or without bounds, does look count.
        const bool fitted = bounds.extents != Vec3::Zero && !options.Has("span");
        // Twice the extents' length is the box's whole diagonal, and the rest is a small margin:
        // extents of 1, 1, 1 give about 3.64.
        const float span = options.Number("span", fitted ? 2.1f * bounds.extents.Length() : battleSpan);
        const Vec3 target = fitted ? bounds.center : shown->Position() + options.Vector("look", Vec3::Up);
        camera->node->SetPosition(target - camera->node->Forward() * (span / spanPerUnit));
    }

    // A reference, so the recipe must outlive the sheet, as it does in Run.
    const Recipe& options;
    std::vector<float> times;
    Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    std::vector<TexturePtr> pictures;
};

int Run(const std::vector<std::string>& arguments) {
    // The command line reads like a line of a recipe.
    std::string line = "sheet";
    // Starts at 1 because argument 0 is the output path. With no arguments the line holds no
    // subject, and the usage is printed before arguments.front() is read.
    for (std::size_t i = 1; i < arguments.size(); ++i) line += ' ' + arguments[i];
    const Recipe options = Recipe::Parse(line, "command line").front();
    if (options.words.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // Lists every key that Sheet reads, so a new option belongs here as well as in the usage text.
    options.Expect("cell columns times clip span look pitch yaw fly floor on lift sun", options.words.size());

    // Comes before the sheet, whose constructor already builds a map when on is given.
    InstallArt();
    Sheet sheet(options);
    for (const std::string& subject : options.words) sheet.Draw(subject);
    // Written only after every subject is drawn, so a subject that throws leaves no new picture.
    if (!sheet.Assemble().SavePng(arguments.front())) throw std::runtime_error("Cannot write " + arguments.front());
    return 0;
}

}  // namespace
}  // namespace vorlane::art

// Returns 0 on success, 1 after an exception and 2 when no subject was given.
int main(int argc, char** argv) {
    try {
        return vorlane::art::Run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
