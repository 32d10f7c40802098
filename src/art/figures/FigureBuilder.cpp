/*
 * Turns a figure's recipe into nodes: a skinned body, a separate weapon for the hero, loose
 * pieces, shadows and a clip player. The constructor merges the recipe first, since the rig and
 * the palette are read from the result, and Build then fills the root. While AddPieces makes the
 * body's shapes, SkinIndexOf gathers the bones they use, and AddBody gets their nodes from NodeOf.
 * The frame is scaled only once body and weapon are in place.
 */
#include "art/figures/FigureBuilder.h"

#include <algorithm>
#include <array>
#include <map>

#include "art/figures/FigureClips.h"
#include "art/kit/Materials.h"
#include "art/kit/ShapeRecipe.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Renderer.h"

namespace vorlane::art {
namespace {

constexpr int kMaxLikeDepth = 4;
/// What recipes call the colours of a figure's line in the list.
constexpr std::array kListedColors{"a", "b", "c"};
/// The keys and words of a piece line that place it. Any other key is a colour, and any other word a shape.
constexpr std::string_view kPlacing[] = {"at",    "turn",    "scale", "color",  "glow",
                                         "rough", "speckle", "bone",  "mirror", "around"};

constexpr float kCoreShadowShare = 0.6f;
constexpr float kCoreShadowOpacity = 0.15f;

bool IsPlacing(std::string_view name) {
    return std::ranges::find(kPlacing, name) != std::end(kPlacing);
}

// Any other kind is taken for a socket's name, so a misspelt one fails later in SocketOf.
bool IsPieceLine(const Recipe& line) {
    return line.kind != "palette" && line.kind != "enlarge" && line.kind != "loose";
}

const Rig& RigOf(const Recipe& recipe) {
    static std::map<const Recipe*, Rig> rigs;
    // Keyed by the recipe's address, so a recipe must stay where it is in memory. A map does not
    // move its entries, so the rig pointers that builders keep hold while other rigs are added.
    return rigs.try_emplace(&recipe, recipe).first->second;
}

/// A line of that kind which reports its errors where `source` stands.
Recipe BlankLine(const Recipe& source, std::string kind) {
    Recipe line = source;
    line.kind = std::move(kind);
    line.words.clear();
    line.values.clear();
    line.children.clear();
    return line;
}

const MaterialPtr& MetalMaterial() {
    static const MaterialPtr material = [] {
        auto made = std::make_shared<Material>(*Shader::Find(FigureBuilder::kMetalShader), "CostumeMetal");
        made->values = Materials::Figure()->values;
        return made;
    }();
    return material;
}

}  // namespace

FigureBuilder::FigureBuilder(const FigureEntry& entry) : book(RecipeBook::Open("figures")), entry(entry) {
    const Recipe* own = book.Find("figure", entry.model);
    if (!own) throw RecipeError("There is no recipe for the figure " + entry.model);
    recipe = BlankLine(*own, own->kind);
    Read(*own, 0);
    rig = &RigOf(book.Get("rig", recipe.Text("rig"), recipe));
    palette = MakePalette();
}

void FigureBuilder::Read(const Recipe& figure, int depth) {
    if (depth > kMaxLikeDepth) figure.Fail("this figure is like itself");
    figure.Expect("like rig moves size shadow", 1);
    // The figure that this one is like is read first, and its values end up behind this one's and
    // its children in front. So this figure's values win, and its palette lines are laid over the
    // other's.
    if (figure.Has("like")) Read(book.Get("figure", figure.Text("like"), figure), depth + 1);
    // The first value of a key counts.
    recipe.values.insert(recipe.values.begin(), figure.values.begin(), figure.values.end());
    recipe.children.insert(recipe.children.end(), figure.children.begin(), figure.children.end());
}

Palette FigureBuilder::MakePalette() const {
    Palette made;
    for (std::size_t i = 0; i < kListedColors.size() && !entry.colors.empty(); ++i) {
        // Missing colours repeat the last one: two listed colours fill a and b, and c gets the
        // second again. Without listed colours the three names stay unset here.
        made[kListedColors[i]] = entry.colors[std::min(i, entry.colors.size() - 1)];
    }
    for (const Recipe& line : book.Get("palettes", "common", recipe).children) made = line.AsPalette(std::move(made));
    for (const Recipe& line : recipe.children) {
        if (line.kind == "palette") made = line.AsPalette(std::move(made));
    }
    return made;
}

void FigureBuilder::Build(Ref<Node> root) {
    frame = root->AddChild("Figure");
    boneNodes.assign(rig->Bones().size(), nullptr);
    if (entry.group == FigureGroup::Hero) {
        // Wings, mounts and capes look for bones that no piece may follow.
        for (std::size_t bone = 0; bone < boneNodes.size(); ++bone) NodeOf(static_cast<int>(bone));
    }
    AddBody();
    AddHeroWeapon();
    // Waits until the body is bound and the weapon is placed, both of which are worked out before
    // scaling. AddShadows reads this scale, so it has to come after.
    frame->SetLocalScale(recipe.Vector("size", Vec3::One));

    AddLoosePieces(root);
    AddShadows(root);
    AddClips(root);
    if (entry.group != FigureGroup::Hero && entry.group != FigureGroup::Pet) root->Add<Outline>()->SetEnabled(false);
}

const Rig::Socket& FigureBuilder::SocketOf(const Recipe& line) const {
    const Rig::Socket* socket = rig->FindSocket(line.kind);
    if (!socket) line.Fail("this rig has no socket " + line.kind);
    return *socket;
}

Mat4 FigureBuilder::PlacementOf(const Rig::Socket& socket) const {
    Mat4 placement = socket.placement;
    for (const Recipe& line : recipe.children) {
        // Applied in the socket's own space, so pieces grow about the socket. Several enlarge
        // lines multiply: 1.2 and 1.5 make 1.8.
        if (line.kind == "enlarge") placement = placement * Mat4::Scale(line.Vector(socket.name, Vec3::One));
    }
    return placement;
}

// Splits the line: placing keys and words go to a group, other keys become colours over the
// figure's palette, and each other word becomes a use line in the group. The words helmet and
// mirror with the keys at and b give a group with at and mirror, a child that uses helmet, and a
// palette with b.
void FigureBuilder::AddPieces(MeshBuilder& builder, const Recipe& line, const Mat4& placement, bool skinned) {
    Recipe group = BlankLine(line, "group");
    Recipe colors = BlankLine(line, "palette");
    for (const auto& value : line.values) (IsPlacing(value.first) ? group : colors).values.push_back(value);
    for (const std::string& word : line.words) {
        (IsPlacing(word) ? group : group.children.emplace_back(BlankLine(line, "use"))).words.push_back(word);
    }
    group.children.insert(group.children.end(), line.children.begin(), line.children.end());
    if (skinned && !group.Has("bone")) group.values.emplace_back("bone", SocketOf(line).bone);

    ShapeRecipe shapes(book, colors.AsPalette(palette));
    if (skinned) {
        shapes.findBone = [&](std::string_view name, bool mirrored) {
            const int bone = rig->FindBone(name, mirrored);
            if (bone == Rig::kNoBone) line.Fail("this rig has no bone " + std::string(name));
            // The mesh needs the bone's place in skinBones, not the rig's own number for it.
            return SkinIndexOf(bone);
        };
    }
    Recipe holder = BlankLine(line, "shape");
    holder.children.push_back(std::move(group));
    builder.Paint(palette.at("a")).Push(placement);
    shapes.AddChildren(builder, holder);
    builder.Pop();
}

int FigureBuilder::SkinIndexOf(int bone) {
    // Bones are numbered in the order of their first use: 5, 2, 5 gives 0, 1, 0. Bones that no
    // shape asks for take no place in the list.
    auto found = std::ranges::find(skinBones, bone);
    if (found == skinBones.end()) found = skinBones.insert(found, bone);
    return static_cast<int>(found - skinBones.begin());
}

Ref<Node> FigureBuilder::NodeOf(int index) {
    if (index == Rig::kNoBone) return frame;
    if (!boneNodes.at(index)) {
        const Rig::Bone& bone = rig->Bones()[index];
        boneNodes[index] = NodeOf(bone.parent)->AddChild(bone.nodeName);
        // A bone's rotation is given in the figure's space, so the parent's is taken off to get
        // the local one.
        boneNodes[index]->SetLocalPose(rig->LocalPosition(bone), rig->ParentRotation(bone).Inverse() * bone.rotation,
                                       Vec3::One);
    }
    return boneNodes[index];
}

bool FigureBuilder::IsHeroWeapon(const Recipe& line) const {
    return entry.group == FigureGroup::Hero && line.kind == "hand";
}

void FigureBuilder::AddBody() {
    MeshBuilder builder;
    for (const Recipe& line : recipe.children) {
        if (IsPieceLine(line) && !IsHeroWeapon(line)) AddPieces(builder, line, PlacementOf(SocketOf(line)), true);
    }
    const Ref<SkinnedMeshRenderer> body = frame->AddChild<SkinnedMeshRenderer>("Skin");
    body->mesh = builder.Build(entry.model);
    body->SetSharedMaterial(Materials::Figure());
    // Keeps the order of skinBones, since the mesh's indices point into this list. The bones must
    // all be in it, at rest, before the pose is bound.
    for (const int bone : skinBones) body->bones.push_back(NodeOf(bone));
    body->BindToCurrentPose();
}

void FigureBuilder::AddHeroWeapon() {
    for (const Recipe& line : recipe.children) {
        if (!IsHeroWeapon(line)) continue;
        const Rig::Socket& socket = SocketOf(line);
        const Ref<Node> holder = NodeOf(rig->FindBone(socket.bone));
        MeshBuilder builder;
        // Takes the placement from the frame's space into the holding bone's, so the weapon stands
        // where the socket puts it while the bones are at rest, and then follows the bone.
        AddPieces(builder, line, holder->WorldMatrix().Inverse() * frame->WorldMatrix() * PlacementOf(socket), false);
        holder->AddChild<MeshRenderer>(entry.model + "_w", builder.Build(entry.model + "_w"), MetalMaterial());
    }
}

void FigureBuilder::AddLoosePieces(Ref<Node> root) {
    for (const Recipe& line : recipe.children) {
        if (line.kind != "loose") continue;
        line.Expect("at", 1);
        MeshBuilder builder;
        ShapeRecipe(book, palette).AddChildren(builder, line);
        // Hangs from the root and not from the frame, so neither the bones nor the figure's size
        // affect it.
        const Ref<Node> piece = root->AddChild(line.Name());
        piece->Add<MeshRenderer>(builder.Build(line.Name()), Materials::Figure());
        piece->SetLocalPosition(line.Vector("at", {}));
    }
}

void FigureBuilder::AddShadows(Ref<Node> root) const {
    // Shadows hang from the root, which size does not scale, so the scale is multiplied in: shadow
    // 0.5 with size 2 gives a radius of 1, and a core of 0.6.
    const float radius = recipe.Number("shadow", 0.5f) * frame->LocalScale().x;
    root->AddChild<BlobShadow>("Shadow", radius)->onGroundPlane = true;

    const auto addCore = [&](const char* name) {
        const Ref<BlobShadow> core = root->AddChild<BlobShadow>(name, radius * kCoreShadowShare);
        core->opacity = kCoreShadowOpacity;
        core->onGroundPlane = true;
    };
    addCore("CH_shadow");
    if (entry.group == FigureGroup::Mercenary) addCore("CH_shadow_player");
}

void FigureBuilder::AddClips(Ref<Node> root) const {
    const Ref<ClipPlayer> player = root->Add<ClipPlayer>();
    for (const auto& clip : ClipsOf(book, book.Get("moves", recipe.Text("moves"), recipe), *rig, entry)) {
        player->AddClip(clip);
    }
    player->defaultClip = "idle";
}

}  // namespace vorlane::art
