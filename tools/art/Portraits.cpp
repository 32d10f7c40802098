// Renders the sprites that data/art/figures.tsv names, as FOLDER/<atlas>/<sprite>.png.

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "art/Art.h"
#include "art/figures/FigureList.h"
#include "engine/Resources.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace vorlane::art {
namespace {

/// Sides in pixels, at the atlas's 1.5 pixels a unit.
constexpr int kPortraitSide = 144;
constexpr int kStandingSide = 288;
constexpr int kSupersampling = 2;

constexpr int kInkPixels = 2;
constexpr Color kInk = Color::Hex(0x161222);

constexpr float kCameraPitch = 12;
constexpr float kCameraDistance = 20;
constexpr Vec3 kLightAngles{32, 28, 0};
/// Degrees that a figure is turned from looking straight out of the picture.
constexpr float kBustTurn = 18;
constexpr float kFigureTurn = 28;
/// Room around a whole figure, as a factor on its size.
constexpr float kMargin = 1.07f;
/// In the model's units: half a bust's side, and how far its middle lies above the head's bone.
constexpr float kBustReach = 0.5f;
constexpr float kBustLift = 0.22f;

/// The square that a picture shows, in the camera's x and y.
struct Framing {
    Vec2 middle;
    float reach = 1;
};

/// Every vertex of a model where its pose puts it.
std::vector<Vec3> PosedVertices(Ref<Node> model) {
    std::vector<Vec3> points;
    const Ref<SkinnedMeshRenderer> body = model->GetInChildren<SkinnedMeshRenderer>();
    for (const MeshVertex& vertex : body->mesh->Vertices()) {
        const auto following = [&](std::size_t bone) {
            return body->bones.at(bone)->PointToWorld(body->mesh->bindPoses.at(bone).Point(vertex.position));
        };
        points.push_back(
            Vec3::Lerp(following(vertex.bones[0]), following(vertex.bones[1]), vertex.secondWeight / 255.0f));
    }
    for (const Ref<MeshRenderer>& piece : model->GetAllInChildren<MeshRenderer>()) {
        for (const MeshVertex& vertex : piece->mesh->Vertices())
            points.push_back(piece->node->PointToWorld(vertex.position));
    }
    return points;
}

/// Averages each block of a supersampled picture. The colours stay multiplied by their alpha.
std::vector<Color> Shrink(const Texture& large, int side) {
    constexpr float kShare = 1.0f / (255 * kSupersampling * kSupersampling);
    std::vector<Color> pixels(static_cast<std::size_t>(side * side), Color::Clear);
    const std::uint8_t* bytes = large.Bytes().data();
    for (int y = 0; y < large.Height(); ++y) {
        for (int x = 0; x < large.Width(); ++x, bytes += 4) {
            Color& pixel = pixels[y / kSupersampling * side + x / kSupersampling];
            pixel = pixel + Color(bytes[0], bytes[1], bytes[2], bytes[3]) * kShare;
        }
    }
    return pixels;
}

/// The highest alpha within an ink line's width of a pixel.
float InkAt(const std::vector<Color>& pixels, int side, int x, int y) {
    float alpha = 0;
    for (int nearY = std::max(y - kInkPixels, 0); nearY <= std::min(y + kInkPixels, side - 1); ++nearY) {
        for (int nearX = std::max(x - kInkPixels, 0); nearX <= std::min(x + kInkPixels, side - 1); ++nearX) {
            const bool isCorner = std::abs(nearX - x) == kInkPixels && std::abs(nearY - y) == kInkPixels;
            if (!isCorner) alpha = std::max(alpha, pixels[nearY * side + nearX].a);
        }
    }
    return alpha;
}

/// Lays the figure over a dark line around it, as the icons have.
Texture Inked(const std::vector<Color>& pixels, int side) {
    Texture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Color figure = pixels[y * side + x];
            const Color sum = figure + kInk * (InkAt(pixels, side, x, y) * (1 - figure.a));
            picture.SetPixel(x, y, sum.a > 0 ? sum.Shaded(1 / sum.a) : kInk.WithAlpha(0));
        }
    }
    return picture;
}

class Studio {
public:
    explicit Studio(std::filesystem::path outFolder) : folder(std::move(outFolder)) {
        Graphics::OpenOffscreen();
        camera->orthographic = true;
        camera->backgroundColor = Color::Clear;
        camera->node->SetLocalEulerAngles({kCameraPitch, 0, 0});
        const Ref<Light> light = Node::Create("Light")->Add<Light>();
        light->intensity = 1.35f;
        light->node->SetLocalEulerAngles(kLightAngles);
    }

    void Portray(const FigureEntry& entry) {
        const Ref<Node> model = Resources::Spawn(entry.path);
        for (const Ref<BlobShadow>& shadow : model->GetAllInChildren<BlobShadow>()) shadow->SetEnabled(false);
        model->Get<ClipPlayer>()->Pose();

        const bool isPet = entry.group == FigureGroup::Pet;
        model->SetLocalEulerAngles({0, 180 + (isPet ? kFigureTurn : -kFigureTurn), 0});
        Framing framing = WholeOf(model);
        if (!entry.standing.empty()) {
            Save(Shoot(framing, kStandingSide), isPet ? "PetStandAtlas" : "MercenaryStandAtlas", entry.standing);
        }
        if (entry.group == FigureGroup::Hero || entry.group == FigureGroup::Mercenary) framing = PoseForBust(model);
        const Texture portrait = Shoot(framing, kPortraitSide);
        for (const std::string& name : entry.portraits) Save(portrait, "PortraitAtlas", name);
        model->Destroy();
    }

private:
    Vec2 Project(Vec3 point) const { return camera->node->DirectionToLocal(point).XY(); }

    Framing WholeOf(Ref<Node> model) const {
        const std::vector<Vec3> points = PosedVertices(model);
        Bounds box{Project(points.at(0)), {}};
        for (const Vec3 point : points) box.Include(Vec3(Project(point)));
        return {box.center.XY(), std::max(box.extents.x, box.extents.y) * kMargin};
    }

    /// Takes away what would be cut off by the picture's edge: the hands shrink to nothing, with what they hold.
    Framing PoseForBust(Ref<Node> model) const {
        model->SetLocalEulerAngles({0, 180 - kBustTurn, 0});
        model->Get<ClipPlayer>()->StopAll();
        for (const char* name : {"Bip001 R Hand", "Bip001 L Hand", "Bip001 Float", "Spear"}) {
            if (const Ref<Node> part = model->FindDeep(name)) part->SetLocalScale(0.001f);
        }
        const Ref<Node> head = model->FindDeep("Bip001 Head");
        const float size = model->Find("Figure")->LocalScale().y;
        return {Project(Vec3::Up * (head->Position().y + kBustLift * size)), kBustReach * size};
    }

    Texture Shoot(const Framing& framing, int side) {
        const int drawnSide = side * kSupersampling;
        camera->targetTexture = std::make_shared<Texture>(drawnSide, drawnSide);
        camera->orthographicSize = framing.reach;
        camera->node->SetPosition(camera->node->DirectionToWorld({framing.middle, -kCameraDistance}));
        Graphics::DrawFrame(1, 1);
        Graphics::ReadBack(*camera->targetTexture);
        return Inked(Shrink(*camera->targetTexture, side), side);
    }

    void Save(const Texture& picture, const char* atlas, const std::string& name) const {
        const std::filesystem::path file = folder / atlas / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        if (!picture.SavePng(file)) throw std::runtime_error("Cannot write " + file.string());
    }

    std::filesystem::path folder;
    Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
};

}  // namespace
}  // namespace vorlane::art

int main(int argc, char** argv) {
    using namespace vorlane::art;
    if (argc != 2) {
        std::cerr << "usage: vorlane-portraits FOLDER\n";
        return 2;
    }
    try {
        InstallArt();
        Studio studio(argv[1]);
        for (const FigureEntry& entry : FigureList::All()) {
            if (!entry.portraits.empty()) studio.Portray(entry);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
