/*
 * Draws simple shapes and gathers them into one list of vertices and indices. Each shape method
 * describes a Solid in its own space and passes it to Emit, which applies the brush: roughness,
 * placement, paint, bones and flat or smooth normals. Brush settings must therefore be made before
 * the shape they are for, and they last until changed. Push and Pop nest groups of transforms, and
 * Build hands over the mesh and empties the lists, but keeps the brush and groups.
 */
#include "art/kit/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "art/kit/Dice.h"
#include "engine/render/StaticBatch.h"

namespace vorlane::art {

/// A shape in its own space: corners, and faces that run clockwise as seen from outside.
struct MeshBuilder::Solid {
    using Index = std::uint32_t;
    using Loop = std::vector<Index>;

    std::vector<Vec3> corners;
    /// Each corner's way from the brush's bottom to its top; by height when left empty.
    std::vector<float> ramp;
    // Empty, or one for each corner.
    std::vector<Vec2> uvs;
    // Emit splits a face as a fan from its first corner, so a face with more than three corners
    // should be convex.
    std::vector<Loop> faces;

    Index Add(Vec3 corner) {
        corners.push_back(corner);
        return static_cast<Index>(corners.size() - 1);
    }

    /// A circle of corners about the y axis of `frame`, or one corner when it has no radius.
    Loop AddCircle(const Mat4& frame, float radius, int sides) {
        // The single corner is the tip of a cone, which Bridge joins with triangles.
        if (radius <= 0) return {Add(frame.Translation())};
        Loop loop;
        for (int side = 0; side < sides; ++side) {
            // The half step turns flat sides to the axes: with four sides the corners lie at 45,
            // 135, 225 and 315 degrees.
            const float angle = 2 * Math::kPi * (static_cast<float>(side) + 0.5f) / static_cast<float>(sides);
            loop.push_back(Add(frame.Point(Vec3(std::sin(angle), 0, std::cos(angle)) * radius)));
        }
        return loop;
    }

    // The loops must have equally many corners, or one of them just one. Both must run the same
    // way round, and going from lower to upper is what makes the faces look outward.
    void Bridge(const Loop& lower, const Loop& upper) {
        const std::size_t sides = std::max(lower.size(), upper.size());
        for (std::size_t i = 0; sides > 1 && i < sides; ++i) {
            Loop face{lower[i % lower.size()], lower[(i + 1) % lower.size()], upper[(i + 1) % upper.size()],
                      upper[i % upper.size()]};
            // Where one loop is a tip, its corner stands twice in a row. Dropping the repeat turns
            // the quad into a triangle.
            face.erase(std::unique(face.begin(), face.end()), face.end());
            faces.push_back(std::move(face));
        }
    }

    /// Joins the loops in order and closes both ends.
    void Skin(const std::vector<Loop>& loops) {
        if (loops.empty()) return;
        for (std::size_t i = 1; i < loops.size(); ++i) Bridge(loops[i - 1], loops[i]);
        // Reversed, because the first end looks the opposite way from the last. A tip has too few
        // corners to need a cap.
        if (loops.front().size() > 2) faces.emplace_back(loops.front().rbegin(), loops.front().rend());
        if (loops.back().size() > 2) faces.push_back(loops.back());
    }

    void RampByHeight() {
        const auto [low, high] = std::ranges::minmax(corners, {}, &Vec3::y);
        for (const Vec3 corner : corners) ramp.push_back(Math::InverseLerp(low.y, high.y, corner.y));
    }

    /// As long as twice the face's area.
    Vec3 NormalOf(const Loop& face) const {
        Vec3 normal;
        // Adds up a fan of triangles, whose signs cancel where the outline bends inward. Fewer
        // than three corners give zero.
        for (std::size_t i = 2; i < face.size(); ++i) {
            normal += Vec3::Cross(corners[face[i - 1]] - corners[face[0]], corners[face[i]] - corners[face[0]]);
        }
        return normal;
    }
};

namespace {

/// How far a face may look down and still be seen by a camera above.
constexpr float kLowestSeenNormal = -0.72f;

// Twice the signed area of the triangle, positive when it runs anticlockwise: (0,0), (1,0), (0,1)
// gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Cuts an anticlockwise outline into triangles by clipping its ears.
std::vector<std::array<std::uint32_t, 3>> Triangulate(std::span<const Vec2> outline) {
    std::vector<std::uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // Stops after a full round without an ear, so an outline that crosses itself ends the loop
    // instead of running forever. A simple outline of n corners gives n - 2 triangles.
    for (std::size_t at = 0, misses = 0; left.size() > 2 && misses < left.size(); at = (at + 1) % left.size()) {
        const std::array ear{left[(at + left.size() - 1) % left.size()], left[at], left[(at + 1) % left.size()]};
        const Vec2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
        const auto inside = [&](std::uint32_t other) {
            const Vec2 point = outline[other];
            return std::ranges::find(ear, other) == ear.end() && Turn(a, b, point) >= 0 && Turn(b, c, point) >= 0 &&
                   Turn(c, a, point) >= 0;
        };
        // An ear must not bend inward or hold another remaining corner. A straight corner may be
        // cut too, and Emit later drops its triangle for having no area.
        if (Turn(a, b, c) < 0 || std::ranges::any_of(left, inside)) {
            ++misses;
            continue;
        }
        triangles.push_back(ear);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        misses = 0;
    }
    return triangles;
}

}  // namespace

MeshBuilder& MeshBuilder::At(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    // Replaces the last placement rather than adding to it. Use Push for transforms that should
    // build up.
    brush.placement = Mat4::TRS(position, Quat::Euler(eulerDegrees), scale);
    return *this;
}

MeshBuilder& MeshBuilder::Paint(Color bottom, Color top) {
    brush.bottom = bottom;
    brush.top = top;
    return *this;
}

MeshBuilder& MeshBuilder::Bone(int bone, int topBone) {
    brush.bone = bone;
    brush.topBone = topBone;
    return *this;
}

MeshBuilder& MeshBuilder::Smooth(bool smooth) {
    brush.smooth = smooth;
    return *this;
}

MeshBuilder& MeshBuilder::Glow(float glow) {
    brush.glow = glow;
    return *this;
}

void MeshBuilder::Push(const Mat4& group) {
    // Stores the product with all outer groups, so the last entry is the whole transform and Pop
    // has nothing to recompute.
    groups.push_back(groups.empty() ? group : groups.back() * group);
}

void MeshBuilder::Pop() {
    // Needs a Push before it, since removing from an empty list is undefined.
    groups.pop_back();
}

MeshBuilder& MeshBuilder::Box(Vec3 size, Vec2 taper, float bevel) {
    const Vec3 half = size / 2;
    Solid solid;
    const auto level = [&](float y, float inset) {
        // The bottom keeps its full size and the top is scaled by `taper`: 0.5 halves its width
        // there, with a straight slope between.
        const Vec2 scale = Vec2::Lerp(Vec2::One, taper, Math::InverseLerp(-half.y, half.y, y));
        const float x = half.x * scale.x - inset;
        const float z = half.z * scale.y - inset;
        // Runs the same way round as AddCircle, as Bridge expects.
        std::vector<Vec2> outline{{x, z}, {x, -z}, {-x, -z}, {-x, z}};
        if (bevel > 0) {
            // With a half width of 1 and a bevel of 0.1, the middle levels reach 1 with corners
            // cut by 0.1, and the end levels reach 0.9 with corners cut by 0.05.
            const float cut = inset > 0 ? bevel / 2 : bevel;
            outline = {{x - cut, z},  {x, z - cut},  {x, cut - z},  {x - cut, -z},
                       {cut - x, -z}, {-x, cut - z}, {-x, z - cut}, {cut - x, z}};
        }
        Solid::Loop loop;
        for (const Vec2 corner : outline) loop.push_back(solid.Add({corner.x, y, corner.y}));
        return loop;
    };
    if (bevel > 0) {
        // The bevel must stay under half the height, or the two middle levels would change places.
        solid.Skin({level(-half.y, bevel), level(bevel - half.y, 0), level(half.y - bevel, 0), level(half.y, bevel)});
    } else {
        solid.Skin({level(-half.y, 0), level(half.y, 0)});
    }
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Lathe(std::span<const Vec2> profile, int sides) {
    Solid solid;
    std::vector<Solid::Loop> loops;
    // A profile point is a radius and a height. Points must run from bottom to top, or the faces
    // would look inward.
    for (const Vec2 point : profile) loops.push_back(solid.AddCircle(Mat4::Translate({0, point.y, 0}), point.x, sides));
    solid.Skin(loops);
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Cylinder(float bottomRadius, float topRadius, float height, int sides) {
    // Stands on the origin, unlike Box, which is centred on it.
    return Lathe(std::array<Vec2, 2>{{{bottomRadius, 0}, {topRadius, height}}}, sides);
}

namespace {

/// Spins a unit circle's profile from `lowestDegrees` of latitude to the pole, scaled by `radii`.
void AddLatitudes(MeshBuilder& builder, Vec3 radii, float lowestDegrees, int sides, int rings) {
    std::vector<Vec2> profile;
    for (int ring = 0; ring <= rings; ++ring) {
        const float degrees = Math::Lerp(lowestDegrees, 90, static_cast<float>(ring) / static_cast<float>(rings));
        // The cosine of a rounded 90 degrees is not quite zero. An exact zero makes the pole one
        // corner instead of a tiny ring.
        const float radius = std::abs(degrees) >= 90 ? 0 : std::cos(degrees * Math::kDegToRad);
        profile.emplace_back(radius * radii.x, std::sin(degrees * Math::kDegToRad) * radii.y);
    }
    const Mat4 placement = builder.brush.placement;
    // Lathe makes round shapes, so the depth comes from a stretch along z: radii of 2 and 3 need
    // 1.5. This takes an x radius other than zero, and the brush's own placement is put back once
    // the shape is drawn.
    builder.brush.placement = placement * Mat4::Scale({1, 1, radii.z / radii.x});
    builder.Lathe(profile, sides).brush.placement = placement;
}

}  // namespace

MeshBuilder& MeshBuilder::Sphere(Vec3 radii, int sides, int rings) {
    AddLatitudes(*this, radii, -90, sides, rings);
    return *this;
}

MeshBuilder& MeshBuilder::Dome(Vec3 radii, int sides, int rings) {
    // Starts at the equator, so the flat base lies at height 0 and Skin closes it.
    AddLatitudes(*this, radii, 0, sides, rings);
    return *this;
}

MeshBuilder& MeshBuilder::Ball(Vec3 radii, bool fine) {
    // An icosahedron: two poles, and two rings of five that are turned against each other.
    constexpr float kRingHeight = 0.4472f;
    // The squares of height and radius, 0.2 and 0.8, add up to 1, which puts the rings on the unit
    // sphere with the poles.
    constexpr float kRingRadius = 0.8944f;
    Solid solid;
    const auto lower = solid.AddCircle(Mat4::Translate({0, -kRingHeight, 0}), kRingRadius, 5);
    // 36 degrees is half the step between five corners, so each upper corner stands over a gap in
    // the lower ring.
    const auto upper =
        solid.AddCircle(Mat4::TRS({0, kRingHeight, 0}, Quat::Euler(0, 36, 0), Vec3::One), kRingRadius, 5);
    solid.Bridge({solid.Add(Vec3::Down)}, lower);
    solid.Bridge(upper, {solid.Add(Vec3::Up)});
    // Ten triangles between the rings, with five at each pole, make the twenty faces.
    for (std::size_t i = 0; i < 5; ++i) {
        solid.faces.push_back({lower[i], lower[(i + 1) % 5], upper[i]});
        solid.faces.push_back({upper[i], lower[(i + 1) % 5], upper[(i + 1) % 5]});
    }

    if (fine) {
        // Keyed by an edge's two ends, smaller index first, so the faces on both sides share one
        // middle. Without that, smooth normals would break along the edge. The 12 corners become
        // 42 and the 20 faces 80.
        std::map<std::pair<Solid::Index, Solid::Index>, Solid::Index> middles;
        const auto middle = [&](Solid::Index a, Solid::Index b) {
            const auto [entry, isNew] = middles.try_emplace({std::min(a, b), std::max(a, b)});
            // Normalizing pushes the middle out onto the unit sphere, which is why the radii are
            // applied only after this step.
            if (isNew) entry->second = solid.Add((solid.corners[a] + solid.corners[b]).Normalized());
            return entry->second;
        };
        // The old faces are moved out first, because inserting into a list while walking it would
        // invalidate the walk.
        for (const Solid::Loop& face : std::exchange(solid.faces, {})) {
            const auto ab = middle(face[0], face[1]), bc = middle(face[1], face[2]), ca = middle(face[2], face[0]);
            solid.faces.insert(solid.faces.end(),
                               {{face[0], ab, ca}, {ab, face[1], bc}, {ca, bc, face[2]}, {ab, bc, ca}});
        }
    }
    for (Vec3& corner : solid.corners) corner = corner * radii;
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Torus(float radius, float thickness, int sides, int tubeSides) {
    Solid solid;
    std::vector<Solid::Loop> loops;
    // Starts at the outer edge and goes up and inward, so that the faces look out. The thickness
    // must be less than the radius, or the inner circles shrink to single corners.
    for (int i = 0; i < tubeSides; ++i) {
        const float angle = 2 * Math::kPi * static_cast<float>(i) / static_cast<float>(tubeSides);
        loops.push_back(solid.AddCircle(Mat4::Translate({0, std::sin(angle) * thickness, 0}),
                                        radius + std::cos(angle) * thickness, sides));
    }
    // The last circle joins the first, so there are no ends to close and Skin isn't used.
    for (std::size_t i = 0; i < loops.size(); ++i) solid.Bridge(loops[i], loops[(i + 1) % loops.size()]);
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Tube(std::span<const Joint> path, int sides) {
    // One point gives no direction, and the ramp below would divide by zero.
    if (path.size() < 2) return *this;
    Solid solid;
    std::vector<Solid::Loop> loops;
    // Each circle is turned as little as possible from the last, so that the tube does not twist.
    Quat frame;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An inner joint faces from the joint before it to the one after, which splits the bend
        // evenly between joints at equal distances. The ends use their one neighbour.
        const Vec3 along = path[std::min(i + 1, path.size() - 1)].position - path[i == 0 ? 0 : i - 1].position;
        frame = Quat::FromTo(frame * Vec3::Up, along) * frame;
        loops.push_back(solid.AddCircle(Mat4::TRS(path[i].position, frame, Vec3::One), path[i].radius, sides));
        // Fills in just the corners added for this joint. The ramp follows the path and not the
        // height: five joints give 0, 0.25, 0.5, 0.75 and 1.
        solid.ramp.resize(solid.corners.size(), static_cast<float>(i) / static_cast<float>(path.size() - 1));
    }
    solid.Skin(loops);
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Slab(std::span<const Vec2> outline, float depth, bool ridge) {
    std::vector<Vec2> points(outline.begin(), outline.end());
    float area = 0;
    Vec2 middle;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The sum is twice the signed area, so its sign tells which way the outline runs. Callers
        // may give either, but Triangulate and the winding of the sides need anticlockwise.
        area += Turn({}, points[i], points[(i + 1) % points.size()]);
        middle += points[i] / static_cast<float>(points.size());
    }
    if (area < 0) std::ranges::reverse(points);

    Solid solid;
    const auto layer = [&](float z) {
        Solid::Loop loop;
        for (const Vec2 point : points) loop.push_back(solid.Add({point, z}));
        return loop;
    };
    if (ridge) {
        // The outline stays at z 0 and rises to a point on both sides, so the edge is sharp and
        // `depth` is the thickness at the middle. The average of the corners must see every edge,
        // or faces would overlap.
        solid.Skin({{solid.Add({middle, -depth / 2})}, layer(0), {solid.Add({middle, depth / 2})}});
        return Emit(std::move(solid));
    }
    const Solid::Loop back = layer(-depth / 2);
    const Solid::Loop front = layer(depth / 2);
    if (depth > 0) solid.Bridge(back, front);
    for (const auto [a, b, c] : Triangulate(points)) {
        solid.faces.push_back({front[a], front[b], front[c]});
        // The same triangle in reverse, so that it looks the other way.
        solid.faces.push_back({back[c], back[b], back[a]});
    }
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Disc(float radius, int sides) {
    Solid solid;
    const Solid::Loop rim = solid.AddCircle({}, radius, sides);
    // All corners have the same height, so the ramp is set by hand: the paint runs from the
    // centre, 0, to the rim, 1. The values must follow the order in which corners are added.
    solid.ramp.assign(rim.size(), 1);
    solid.Bridge(rim, {solid.Add({})});
    solid.ramp.push_back(0);
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Ring(float innerRadius, float outerRadius, int sides, float arc) {
    Solid solid;
    // One more pair of corners than sides. On a full circle the first and last pairs coincide but
    // keep separate uvs, 0 and 1, so a texture can wrap round.
    for (int side = 0; side <= sides; ++side) {
        const float around = static_cast<float>(side) / static_cast<float>(sides);
        // The arc is centred on forward: 90 degrees runs from -45 to 45.
        const Vec3 outward = Quat::Euler(0, (around - 0.5f) * arc, 0) * Vec3::Forward;
        const Solid::Index inner = solid.Add(outward * innerRadius);
        solid.Add(outward * outerRadius);
        solid.ramp.insert(solid.ramp.end(), {0, 1});
        solid.uvs.insert(solid.uvs.end(), {{around, 0}, {around, 1}});
        // Each pass adds an inner and then an outer corner, so the pair before is at `inner - 2`
        // and `inner - 1`.
        if (side > 0) solid.faces.push_back({inner - 1, inner + 1, inner, inner - 2});
    }
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Face(std::span<const Vec3> corners, bool twoSided) {
    Solid solid;
    Solid::Loop face;
    for (const Vec3 corner : corners) face.push_back(solid.Add(corner));
    solid.faces.push_back(face);
    if (twoSided) solid.faces.emplace_back(face.rbegin(), face.rend());
    return Emit(std::move(solid));
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, Color tint) {
    // Goes past Emit, so the brush's paint, roughness, glow and bones are not passed on, just the
    // placement and the tint.
    AppendMesh(vertices, indices, mesh, Placement(), tint);
    return *this;
}

MeshVertex MeshBuilder::VertexOf(const Solid& solid, std::uint32_t corner) const {
    // With a second bone the ramp is also the weight: a corner at 0.25 follows `topBone` by a
    // quarter. Without one, or with the same bone twice, the second weight is 0.
    const bool blends = brush.topBone >= 0 && brush.topBone != brush.bone;
    return {.position = solid.corners[corner],
            .uv = solid.uvs.empty() ? Vec2(0.5f, 0.5f) : solid.uvs[corner],
            .color = Color::Lerp(brush.bottom, brush.top, solid.ramp[corner]),
            .bones = {static_cast<std::uint8_t>(brush.bone), static_cast<std::uint8_t>(blends ? brush.topBone : 0)},
            .secondWeight = Color32::ToByte(blends ? solid.ramp[corner] : 0),
            .glow = Color32::ToByte(brush.glow)};
}

MeshBuilder& MeshBuilder::Emit(Solid solid) {
    if (solid.faces.empty()) return *this;
    // Must precede the placement, so that the paint follows the shape's own height however it is
    // tilted.
    if (solid.ramp.empty()) solid.RampByHeight();

    // Seeded by the vertices so far, so the same calls give the same mesh. A change to one shape's
    // vertex count gives new roughness and speckle to those after it.
    Dice dice(vertices.size());
    const Mat4 placement = Placement();
    for (Vec3& corner : solid.corners) {
        // Braces fix the order of the three throws, which the arguments of a call would not.
        // Moving shared corners, before any are copied, keeps neighbouring faces joined.
        const Vec3 shift{dice.Around(1), dice.Around(1), dice.Around(1)};
        corner = placement.Point(corner + shift * brush.roughness);
    }
    // A negative determinant means that the placement mirrors, as a scale of (-1, 1, 1) does. That
    // flips the winding, so each face is reversed to look outward again.
    if (Vec3::Dot(Vec3::Cross(placement.Column(0), placement.Column(1)), placement.Column(2)) < 0) {
        for (Solid::Loop& face : solid.faces) std::ranges::reverse(face);
    }

    const auto firstShared = static_cast<std::uint32_t>(vertices.size());
    // A smooth shape has one vertex per corner, whose normal starts at zero and gathers those of
    // its faces. A flat one gets separate vertices for each face below.
    for (std::uint32_t corner = 0; brush.smooth && corner < solid.corners.size(); ++corner) {
        vertices.emplace_back(VertexOf(solid, corner)).normal = {};
    }
    for (Solid::Loop& face : solid.faces) {
        const Vec3 area = solid.NormalOf(face);
        // Drops faces without area, whose normal would divide by zero. Written this way round, the
        // test also drops NaN.
        if (!(area.SqrLength() > 0)) continue;
        const Vec3 normal = area / area.Length();
        // Thrown before the test below, so that leaving out hidden faces doesn't change the shade
        // of this shape's others.
        const float shade = 1 + dice.Around(brush.speckle);
        // Leaves out faces whose normal is within about 44 degrees of straight down once placed.
        if (brush.openBelow && normal.y < kLowestSeenNormal) continue;

        for (std::uint32_t& corner : face) {
            if (brush.smooth) {
                corner += firstShared;
                // Unit normals are added, so a small face counts as much as a large one. Smooth
                // shapes get no speckle, as a shared vertex has no face of its own.
                vertices[corner].normal += normal;
                continue;
            }
            MeshVertex& vertex = vertices.emplace_back(VertexOf(solid, corner));
            vertex.normal = normal;
            vertex.color = vertex.color.ToColor().Shaded(shade);
            corner = static_cast<std::uint32_t>(vertices.size() - 1);
        }
        // By now the face holds vertex numbers instead of corners. A quad 0, 1, 2, 3 becomes 0, 1,
        // 2 and 0, 2, 3.
        for (std::size_t i = 2; i < face.size(); ++i) indices.insert(indices.end(), {face[0], face[i - 1], face[i]});
    }
    for (std::size_t i = firstShared; i < vertices.size(); ++i) vertices[i].normal = vertices[i].normal.Normalized();
    return *this;
}

MeshPtr MeshBuilder::Build(std::string name) {
    // Taking the lists leaves them empty, so the builder can start another mesh.
    auto mesh = std::make_shared<Mesh>(std::exchange(vertices, {}), std::exchange(indices, {}));
    mesh->name = std::move(name);
    return mesh;
}

}  // namespace vorlane::art
