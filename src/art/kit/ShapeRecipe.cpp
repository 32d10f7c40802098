/*
 * Walks the lines of a recipe depth first and adds their shapes to one MeshBuilder. AddChildren
 * hands every line to AddLine, which sets placement and brush for each copy and calls AddOnce;
 * that either goes back to AddChildren for `group` and `use` or picks the line's function from
 * kShapeKinds. What nested lines inherit travels in the builder's brush, while `depth` and
 * `mirrored` belong to the object and are put back as each level ends.
 */
#include "art/kit/ShapeRecipe.h"

#include <algorithm>

namespace vorlane::art {
namespace {

/// Deeper than this, a shape must be using itself.
constexpr int kMaxDepth = 16;

// AddLine and SetBrush read these for whatever kind of line; AddOnce joins them with the kind's
// own before calling Expect, so a key newly read there belongs here too.
constexpr std::string_view kCommonKeys = "at turn scale color glow rough speckle smooth flat bone mirror around";

struct ShapeKind {
    std::string_view name;
    std::string_view keys;
    void (*add)(MeshBuilder&, const Recipe&);
};

int Sides(const Recipe& line, int fallback) {
    return std::clamp(line.Integer("sides", fallback), 2, 64);
}

int Rings(const Recipe& line, int fallback) {
    return std::clamp(line.Integer("rings", fallback), 1, 32);
}

std::vector<Vec2> Points(const Recipe& line) {
    std::vector<Vec2> points;
    for (const auto& row : line.Rows("points", 2)) points.emplace_back(row[0], row[1]);
    if (points.size() < 2) line.Fail("points are missing");
    return points;
}

void AddTube(MeshBuilder& builder, const Recipe& line) {
    std::vector<MeshBuilder::Joint> path;
    for (const auto& row : line.Rows("path", 4)) path.push_back({{row[0], row[1], row[2]}, row[3]});
    builder.Tube(path, Sides(line, 5));
}

void AddFace(MeshBuilder& builder, const Recipe& line) {
    std::vector<Vec3> corners;
    for (const auto& row : line.Rows("corners", 3)) corners.emplace_back(row[0], row[1], row[2]);
    builder.Face(corners, line.Has("both"));
}

// Serves two kinds: a cone is a cylinder whose second radius is forced to 0, whatever `r` gives
// for it.
void AddCylinder(MeshBuilder& builder, const Recipe& line) {
    const Vec2 radii = line.Pair("r", {0.5f, 0.5f});
    builder.Cylinder(radii.x, line.kind == "cone" ? 0 : radii.y, line.Number("h", 1), Sides(line, 6));
}

void AddRing(MeshBuilder& builder, const Recipe& line) {
    const Vec2 radii = line.Pair("r", {0.5f, 1});
    builder.Ring(radii.x, radii.y, Sides(line, 16), line.Number("arc", 360));
}

constexpr Vec3 kHalfUnit{0.5f, 0.5f, 0.5f};

// AddOnce searches this by name. A row's `keys` must list what its function reads beyond
// kCommonKeys, through helpers such as Sides and Rings too.
constexpr ShapeKind kShapeKinds[] = {
    {"box", "size taper bevel",
     [](MeshBuilder& builder, const Recipe& line) {
         builder.Box(line.Vector("size", Vec3::One), line.Pair("taper", Vec2::One), line.Number("bevel", 0));
     }},
    {"cylinder", "r h sides", AddCylinder},
    {"cone", "r h sides", AddCylinder},
    {"lathe", "points sides",
     [](MeshBuilder& builder, const Recipe& line) { builder.Lathe(Points(line), Sides(line, 6)); }},
    {"sphere", "r sides rings",
     [](MeshBuilder& builder, const Recipe& line) {
         builder.Sphere(line.Vector("r", kHalfUnit), Sides(line, 8), Rings(line, 5));
     }},
    {"dome", "r sides rings",
     [](MeshBuilder& builder, const Recipe& line) {
         builder.Dome(line.Vector("r", kHalfUnit), Sides(line, 8), Rings(line, 3));
     }},
    {"ball", "r fine",
     [](MeshBuilder& builder, const Recipe& line) { builder.Ball(line.Vector("r", kHalfUnit), line.Has("fine")); }},
    {"torus", "r thick sides rings",
     [](MeshBuilder& builder, const Recipe& line) {
         builder.Torus(line.Number("r", 0.5f), line.Number("thick", 0.1f), Sides(line, 10), Rings(line, 4));
     }},
    {"tube", "path sides", AddTube},
    {"slab", "points depth ridge",
     [](MeshBuilder& builder, const Recipe& line) {
         builder.Slab(Points(line), line.Number("depth", 0), line.Has("ridge"));
     }},
    {"disc", "r sides",
     [](MeshBuilder& builder, const Recipe& line) { builder.Disc(line.Number("r", 0.5f), Sides(line, 10)); }},
    {"ring", "r sides arc", AddRing},
    {"face", "corners both", AddFace},
};

}  // namespace

MeshPtr ShapeRecipe::Build(const Recipe& recipe) {
    MeshBuilder builder;
    AddChildren(builder, recipe);
    return builder.Build(recipe.Name());
}

void ShapeRecipe::AddChildren(MeshBuilder& builder, const Recipe& recipe) {
    // Groups count as well as uses: the sixteenth nested call still passes, the seventeenth fails.
    if (++depth > kMaxDepth) recipe.Fail("this shape uses itself");
    for (const Recipe& line : recipe.children) AddLine(builder, line);
    --depth;
}

void ShapeRecipe::AddLine(MeshBuilder& builder, const Recipe& line) {
    const Brush inherited = builder.brush;
    const Mat4 placement =
        Mat4::TRS(line.Vector("at", {}), Quat::Euler(line.Vector("turn", {})), line.Vector("scale", Vec3::One));
    // With `around=4` and `mirror` the line is added eight times; 0 or less adds nothing.
    const int copies = line.Integer("around", 1);
    for (int half = 0; half < (line.Has("mirror") ? 2 : 1); ++half) {
        // Toggled rather than set, since a mirror within a mirrored half faces the first way
        // again; the same line after the copies undoes it.
        mirrored ^= half == 1;
        for (int copy = 0; copy < copies; ++copy) {
            const Quat turn = Quat::Euler(0, 360 * static_cast<float>(copy) / static_cast<float>(copies), 0);
            // Read from the right: the line's own placement, the turn about the y axis, the
            // mirroring in x, then what was inherited. So `at` sets how far out the copies of
            // `around` stand; four of them are 90 degrees apart.
            builder.Push(inherited.placement * Mat4::Scale({half == 1 ? -1.0f : 1.0f, 1, 1}) * Mat4::Rotate(turn) *
                         placement);
            // The pushed matrix already holds it; nested lines, which inherit this brush, would
            // multiply it in twice.
            builder.brush.placement = {};
            SetBrush(builder.brush, line);
            AddOnce(builder, line);
            builder.Pop();
            // The next copy and the next line must start from the parent's brush, not from what
            // this line set.
            builder.brush = inherited;
        }
        mirrored ^= half == 1;
    }
}

void ShapeRecipe::AddOnce(MeshBuilder& builder, const Recipe& line) {
    if (line.kind == "group" || line.kind == "use") {
        line.Expect(kCommonKeys, line.kind == "use" ? 1 : 0);
        return AddChildren(builder, line.kind == "use" ? book.Get("shape", line.Name(), line) : line);
    }
    const auto* kind = std::ranges::find(kShapeKinds, line.kind, &ShapeKind::name);
    if (kind == std::end(kShapeKinds)) line.Fail("there is no shape called " + line.kind);
    line.Expect(std::string(kCommonKeys) + ' ' + std::string(kind->keys));
    kind->add(builder, line);
}

void ShapeRecipe::SetBrush(Brush& brush, const Recipe& line) const {
    // One colour fills both ends, as front and back are then the same; with none, the inherited
    // pair stays.
    if (const auto colors = line.Colors("color", palette); !colors.empty()) {
        brush.bottom = colors.front();
        brush.top = colors.back();
    }
    brush.glow = line.Number("glow", brush.glow);
    brush.roughness = line.Number("rough", brush.roughness);
    brush.speckle = line.Number("speckle", brush.speckle);
    // `flat` beats both an inherited `smooth` and one on the same line; a nested line may turn it
    // on again.
    brush.smooth = (brush.smooth || line.Has("smooth")) && !line.Has("flat");
    if (const auto bones = line.List("bone"); findBone && !bones.empty()) {
        brush.bone = findBone(bones.front(), mirrored);
        brush.topBone = findBone(bones.back(), mirrored);
    }
}

}  // namespace vorlane::art
