/*
 * Builds the home run ballpark as a node tree under one scaled root and answers whether a ball has
 * struck its placards or terraces. Shapes are gathered in Geometry buffers, from procedural pieces
 * or model files, then Commit turns each buffer into one mesh with one material and adds it to the
 * scenery totals. The hit tests work on the same angles and seat boxes that the drawing uses, so
 * shape and collision have to change together. Three spaces are in play: world, scenery (under the
 * root's FieldScale) and outfield (scenery times kOutfieldScale). The constructor runs the build
 * steps in order, and Dispose takes the result down once, also when a step throws.
 */
#include "game/modes/arcade/homerun/HomerunStadium.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Random.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/homerun/HomerunAssets.h"

namespace vorlane {
namespace {

constexpr float kNormalEpsilon = 0.00001f;
// An extra scale for pieces laid out in smaller outfield units. A fence at radius 21 and bearing 0
// lands 21 * 3.3333333 = 70 scenery units out, the middle of the clay track that BuildGround draws
// from 66 to 74.
constexpr Vec3 kOutfieldScale{3.3f, 1.4f, 3.3333333f};
constexpr Color kCopper{0.95f, 0.51f, 0.12f, 1};
constexpr Color kViolet{0.46f, 0.29f, 0.63f, 1};
// Together with kMostTriangles this bounds what a model header may ask for: at most 12 + 60000 *
// 32 + 20000 * 12 = 2160012 bytes, so the size sum in ReadModel cannot overflow.
constexpr int kMostVertices = 60000;
constexpr int kMostTriangles = 20000;
constexpr std::uint32_t kCrowdSeed = 271029;
// Indexed by digit. Bit k lights the segment at kOffsets[k] in SetDistance: the entry 6 for digit
// 1 has bits 1 and 2 set, which are the two uprights at x +0.55.
constexpr std::array<int, 10> kDigitMasks{63, 6, 91, 79, 102, 109, 125, 7, 127, 111};

Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    // The direction follows the winding a, b, c, so swapping two corners turns the face around.
    // The length is twice the triangle's area, so a sliver gets a zero normal instead of a
    // division by almost nothing.
    const Vec3 n = Vec3::Cross(b - a, c - a);
    return n.Length() <= kNormalEpsilon ? Vec3::Zero : n.Normalized();
}

Quat Yaw(float degrees) {
    return Quat::AngleAxis(degrees, Vec3::Up);
}

Mat4 Placement(Vec3 position, float yawDegrees, Vec3 scale) {
    return Mat4::TRS(position, Yaw(yawDegrees), scale);
}

/// The little-endian 32-bit value at `offset`; the caller has checked that it is there.
std::int32_t ReadInt(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Starts at the highest byte so each shift makes room for the next lower one: bytes 1, 2, 0, 0
    // give 2 * 256 + 1 = 513. Without the unsigned cast, a byte of 0x80 or more could be
    // sign-extended and overwrite the bits above it.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(value);
}

float ReadFloat(std::string_view bytes, std::size_t offset) {
    const std::uint32_t raw = static_cast<std::uint32_t>(ReadInt(bytes, offset));
    float value = 0;
    // Copying the bits is the defined way to reinterpret them; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void WriteInt(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void WriteFloat(std::string& out, float value) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    WriteInt(out, raw);
}

/// Where a ray from `origin` along the unit `direction` enters the box, or nothing when it misses it.
std::optional<float> EnterBox(Vec3 origin, Vec3 direction, const Bounds& box) {
    // Starting at 0 rather than minus infinity makes an origin inside the box answer 0 and rejects
    // a box that lies wholly behind the ray, whose far limit is negative.
    float near = 0;
    float far = std::numeric_limits<float>::infinity();
    const Vec3 low = box.Min();
    const Vec3 high = box.Max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it already
        // runs between them. Dividing by such a small component would give infinities or NaN.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        // The ray must be inside all three pairs of faces at once. When the latest entry comes
        // after the earliest exit, no such stretch exists.
        if (near > far) return std::nullopt;
    }
    return near;
}

}  // namespace

// ---- Geometry ----

void HomerunStadium::Geometry::AddVertex(Vec3 position, Vec3 normal, Vec2 uv, Color color) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    colors.push_back(color);
}

// Corners run around the edge, and the face looks along Cross(b - a, c - a). Both triangles share
// the diagonal from a to c, but the normal comes from a, b and c alone, so d should lie in their
// plane. A tile above 1 runs the texture coordinates past 1 to repeat the picture.
void HomerunStadium::Geometry::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 tile) {
    const auto first = static_cast<std::uint32_t>(VertexCount());
    const Vec3 normal = FaceNormal(a, b, c);
    AddVertex(a, normal, {0, 0}, color);
    AddVertex(b, normal, {0, tile.y}, color);
    AddVertex(c, normal, {tile.x, tile.y}, color);
    AddVertex(d, normal, {tile.x, 0}, color);
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void HomerunStadium::Geometry::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    const auto first = static_cast<std::uint32_t>(VertexCount());
    const Vec3 normal = FaceNormal(a, b, c);
    // Texture coordinates come from the position on the ground plane, not the corner order, so
    // neighbouring triangles of a disc continue the same pattern without seams.
    for (const Vec3 corner : {a, b, c}) AddVertex(corner, normal, {corner.x * 0.3f, corner.z * 0.3f}, color);
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

// The quad does not turn towards the camera; it keeps the given rotation and faces that rotation's
// backward direction. With Yaw(angle) at Arc(angle, ...) it therefore looks back at the origin.
void HomerunStadium::Geometry::Billboard(Vec3 center, Vec2 size, Quat rotation, Color color) {
    const Vec3 u = rotation * Vec3::Right * (size.x / 2);
    const Vec3 v = rotation * Vec3::Up * (size.y / 2);
    Quad(center - u - v, center - u + v, center + u + v, center + u - v, color);
}

void HomerunStadium::Geometry::GroundQuad(Vec3 center, Vec2 size, float yawDegrees, Vec2 tiles, Color color) {
    const Quat turn = Yaw(yawDegrees);
    const Vec3 u = turn * Vec3::Right * (size.x / 2);
    const Vec3 v = turn * Vec3::Forward * (size.y / 2);
    Quad(center - u - v, center - u + v, center + u + v, center + u - v, color, tiles);
}

void HomerunStadium::Geometry::GroundLine(Vec3 from, Vec3 to, float width, Color color) {
    // The cross product with up gives the horizontal direction across the line, and half the width
    // goes to each side. This corner order makes the strip face upwards whichever way the line
    // runs.
    const Vec3 side = Vec3::Cross(Vec3::Up, to - from).Normalized() * (width / 2);
    Quad(from - side, to - side, to + side, from + side, color);
}

// Each face gets four vertices of its own, 24 in all, because shared corners could not carry a
// separate flat normal for each side.
void HomerunStadium::Geometry::Box(Vec3 center, Vec3 size, Quat rotation, Color color) {
    const Vec3 x = rotation * Vec3::Right * (size.x / 2);
    const Vec3 y = rotation * Vec3::Up * (size.y / 2);
    const Vec3 z = rotation * Vec3::Forward * (size.z / 2);
    // Each face is spanned by s and t with t x s pointing out of the box.
    const auto face = [&](Vec3 middle, Vec3 s, Vec3 t) {
        Quad(middle - s - t, middle - s + t, middle + s + t, middle + s - t, color);
    };
    face(center - z, x, y);
    face(center + z, y, x);
    face(center + y, x, z);
    face(center - y, z, x);
    face(center - x, y, z);
    face(center + x, z, y);
}

// A fan around the centre. A positive rise lifts only the middle point and leaves the rim at the
// centre's height, which turns the disc into a low cone.
void HomerunStadium::Geometry::Disc(int segments, Vec3 center, float radius, Color color, float rise) {
    for (int i = 0; i < segments; ++i) {
        const float from = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
        const float to = 360.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Triangle(center + Vec3::Up * rise, center + Arc(from, radius, 0), center + Arc(to, radius, 0), color);
    }
}

// The strip faces up only when fromDegrees is below toDegrees; reversed angles flip the winding
// and the normals.
void HomerunStadium::Geometry::Annulus(int segments, float inner, float outer, float y, float fromDegrees,
                                       float toDegrees, Color color) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 =
            fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i + 1) / static_cast<float>(segments);
        Quad(Arc(a0, inner, y), Arc(a0, outer, y), Arc(a1, outer, y), Arc(a1, inner, y), color);
    }
}

void HomerunStadium::Geometry::Append(const Geometry& source, const Mat4& matrix) {
    // Taken before any vertex is added, since the source's indices count from its own first
    // vertex. The source must not be this same geometry: the loop below reads its size again on
    // each pass and would never catch up.
    const auto offset = static_cast<std::uint32_t>(VertexCount());
    // Normals need the inverse transpose because the placements scale unevenly, for instance 5.85,
    // 2.1 and 0.7 for the fence. The plain matrix would tilt them off their surfaces. The triangle
    // order is copied as it is, so a mirroring matrix would turn faces inside out.
    const Mat4 normalMatrix = matrix.Inverse().Transposed();
    for (std::size_t i = 0; i < source.VertexCount(); ++i) {
        const Vec3 normal = normalMatrix.Vector(source.normals[i]);
        AddVertex(matrix.Point(source.positions[i]),
                  normal.Length() <= kNormalEpsilon ? Vec3::Zero : normal.Normalized(), source.uvs[i],
                  source.colors[i]);
    }
    for (const std::uint32_t index : source.indices) indices.push_back(index + offset);
}

std::shared_ptr<Mesh> HomerunStadium::Geometry::ToMesh(std::string_view label) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Homerun Stage / " + std::string(label);
    Fill(*mesh);
    return mesh;
}

// Replaces the whole content of an existing mesh and leaves this geometry untouched. SetDistance
// relies on this to redraw the board while its renderer keeps the same mesh object.
void HomerunStadium::Geometry::Fill(Mesh& mesh) const {
    std::vector<MeshVertex> vertices(VertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = positions[i];
        vertices[i].normal = normals[i];
        vertices[i].uv = uvs[i];
        vertices[i].color = colors[i];
    }
    mesh.Set(std::move(vertices), indices);
}

// ---- The model file ----

HomerunStadium::Geometry HomerunStadium::LoadModel(std::string_view name) {
    std::optional<std::string> bytes = Resources::Read(std::string(Path) + std::string(name));
    if (!bytes) throw std::logic_error("Missing stadium model " + std::string(name));
    // The bytes go when this returns or throws.
    return ReadModel(*bytes, name);
}

HomerunStadium::Geometry HomerunStadium::ReadModel(std::string_view bytes, std::string_view name) {
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kVertexBytes = 32;
    constexpr std::size_t kTriangleBytes = 12;
    // Has to come before the ReadInt calls, which do no bounds checks. Data that is too short
    // raises StadiumEndOfData, while wrong values raise StadiumDataError, so callers can tell the
    // two apart.
    if (bytes.size() < kHeader) throw StadiumEndOfData("stadium model " + std::string(name) + " ends in its header");
    const std::int32_t vertexCount = ReadInt(bytes, 4);
    const std::int32_t triangleCount = ReadInt(bytes, 8);
    // The counts are tested while still signed, so a negative one is refused before the casts to
    // size_t below would turn it into a huge number.
    if (static_cast<std::uint32_t>(ReadInt(bytes, 0)) != Magic || vertexCount < 3 || vertexCount > kMostVertices ||
        triangleCount < 1 || triangleCount > kMostTriangles) {
        throw StadiumDataError(std::string(name));
    }
    const auto vertices = static_cast<std::size_t>(vertexCount);
    const auto triangles = static_cast<std::size_t>(triangleCount);
    // Four vertices and two triangles need 12 + 4 * 32 + 2 * 12 = 164 bytes. Longer data is
    // accepted and the rest ignored. After this check the reads below need none of their own.
    if (bytes.size() < kHeader + kVertexBytes * vertices + kTriangleBytes * triangles) {
        throw StadiumEndOfData("stadium model " + std::string(name) + " ends early");
    }
    Geometry geometry;
    std::size_t at = kHeader;
    const auto next = [&] {
        const float value = ReadFloat(bytes, at);
        at += 4;
        return value;
    };
    for (std::size_t i = 0; i < vertices; ++i) {
        // The braces matter: they guarantee that the next() calls run left to right, in file
        // order. As ordinary function arguments they could run in any order and mix up the
        // coordinates.
        const Vec3 position{next(), next(), next()};
        const Vec3 normal{next(), next(), next()};
        const Vec2 uv{next(), next()};
        // The format has no colours. White leaves the tint to the material.
        geometry.AddVertex(position, normal, uv, Color::White);
    }
    geometry.indices.reserve(3 * triangles);
    for (std::size_t i = 0; i < 3 * triangles; ++i) {
        const std::int32_t index = ReadInt(bytes, at);
        at += 4;
        // Merged with other models, an index beyond this one's vertices would draw from theirs, or past them all.
        if (index < 0 || index >= vertexCount) throw StadiumDataError(std::string(name));
        geometry.indices.push_back(static_cast<std::uint32_t>(index));
    }
    return geometry;
}

// The inverse of ReadModel and bound to the same field order: position, normal, uv, then indices.
// Vertex colours are dropped. The limits are applied only on reading, so a geometry meant to be
// loaded again must keep within them.
std::string HomerunStadium::WriteModel(const Geometry& geometry) {
    std::string out;
    WriteInt(out, Magic);
    WriteInt(out, static_cast<std::uint32_t>(geometry.VertexCount()));
    WriteInt(out, static_cast<std::uint32_t>(geometry.indices.size() / 3));
    for (std::size_t i = 0; i < geometry.VertexCount(); ++i) {
        for (int axis = 0; axis < 3; ++axis) WriteFloat(out, geometry.positions[i][axis]);
        for (int axis = 0; axis < 3; ++axis) WriteFloat(out, geometry.normals[i][axis]);
        WriteFloat(out, geometry.uvs[i].x);
        WriteFloat(out, geometry.uvs[i].y);
    }
    for (const std::uint32_t index : geometry.indices) WriteInt(out, index);
    return out;
}

// ---- Hit tests ----

Vec3 HomerunStadium::Arc(float degrees, float radius, float y) {
    // Bearings are measured from +z towards +x, so sine gives x and cosine gives z: 0 degrees is
    // straight ahead, and Arc(90, 21, 0) is (21, 0, 0). Yaw by the same angle turns a piece's own
    // z axis outwards from the origin.
    const float radians = degrees * Math::kDegToRad;
    return {std::sin(radians) * radius, y, std::cos(radians) * radius};
}

bool HomerunStadium::InWindow(float bx, float bz, float height, std::span<const float> angles, float halfDeg,
                              float bottom, float top) {
    if (height < bottom || height > top) return false;
    // The arguments are x first, then z, to match the bearings of Arc. Swapped, they would measure
    // from the x axis.
    const float bearing = std::atan2(bx, bz) * Math::kRadToDeg;
    for (const float angle : angles) {
        // Bearings wrap, so the difference is brought into the range above -180 up to 180. An
        // angle of 170 against a bearing of -170 gives 340, then -20, which is the real gap. The
        // edges of the window count as hits, in angle and in height.
        float difference = std::fmod(angle - bearing, 360.0f);
        if (difference <= -180) difference += 360;
        if (difference > 180) difference -= 360;
        if (std::fabs(difference) <= halfDeg) return true;
    }
    return false;
}

bool HomerunStadium::FencePlacardHit(float bx, float bz, float height) {
    return InWindow(bx, bz, height, FenceAngles, FenceHalfDeg, FenceBandBottom, FenceBandTop);
}

bool HomerunStadium::OutfieldPlacardHit(float bx, float bz, float height) {
    return InWindow(bx, bz, height, OutfieldAngles, OutfieldHalfDeg, OutfieldBottom, OutfieldTop);
}

// The one source for both the visible seating and its collision boxes, in scenery units. With a
// null argument it only computes the boxes. seatFrames and seatBounds are parallel: entry k of one
// belongs to entry k of the other.
HomerunStadium::Terraces HomerunStadium::MakeTerraces(Geometry* drawn) {
    Terraces terraces;
    for (int module = 0; module < 7; ++module) {
        const float angle = -60.0f + 20.0f * static_cast<float>(module);
        const Mat4 frame = Mat4::Translate(Arc(angle, 83, 0)) * Mat4::Rotate(Yaw(angle));
        for (int row = 0; row < 7; ++row) {
            const float height = 2.8f + 1.15f * static_cast<float>(row);
            // Each row is a block standing on the ground, not a thin step: row 3 is 2.8 + 3 * 1.15
            // = 6.25 high and centred at z 3.5. BuildCrowd repeats these formulas to put fans on
            // top.
            const Vec3 center{0, height / 2, 3.5f * static_cast<float>(row) - 7};
            // Stored inverted because Hit carries points from scenery space into the module, where
            // the box is aligned with the axes.
            terraces.seatFrames.push_back(frame.Inverse());
            // The bounds take half sizes, while Box below takes full ones: 14.25 against 28.5, and
            // 1.75 against 3.5.
            terraces.seatBounds.push_back({center, {14.25f, height / 2, 1.75f}});
            if (drawn) {
                const Color color = row % 2 == 0 ? Color(0.35f, 0.24f, 0.49f, 1) : Color(0.44f, 0.3f, 0.57f, 1);
                drawn->Box(frame.Point(center), {28.5f, height, 3.5f}, Yaw(angle), color);
            }
        }
    }
    return terraces;
}

bool HomerunStadium::Terraces::Hit(Vec3 from, Vec3 to, Vec3& point) const {
    const Vec3 f0 = ToScenery(from);
    const Vec3 t0 = ToScenery(to);
    // The fraction of the path at the first contact. Valid fractions end at 1, so 2 means no
    // contact so far.
    float best = 2;
    for (std::size_t k = 0; k < seatFrames.size(); ++k) {
        const Vec3 f = seatFrames[k].Point(f0);
        const Vec3 t = seatFrames[k].Point(t0);
        // A start inside a seat is a contact at once. This comes before the length check so that a
        // ball that has not moved is still caught.
        if (seatBounds[k].Contains(f)) {
            best = 0;
            continue;
        }
        const Vec3 d = t - f;
        const float length = d.Length();
        if (length <= 0.00001f) continue;
        if (const std::optional<float> enter = EnterBox(f, d / length, seatBounds[k]); enter && *enter <= length) {
            // Stored as a share of the path rather than a distance, so it can be applied directly
            // to the unrotated endpoints below.
            best = std::min(best, *enter / length);
        }
    }
    const float g = Math::Clamp01(best);
    // x and z go back to world units through FieldScale; y is taken directly from the world
    // points, as the root does not scale height. On a miss the fraction is clamped to 1, so the
    // point is the end of the path and only the return value tells a hit apart.
    point = {(f0.x + (t0.x - f0.x) * g) * FieldScale, from.y + (to.y - from.y) * g,
             (f0.z + (t0.z - f0.z) * g) * FieldScale};
    return best <= 1;
}

// ---- Building ----

HomerunStadium::HomerunStadium(Ref<Node> parent, Ref<Camera> stageCamera) : camera(stageCamera) {
    root = Node::Create("Homerun stadium", parent);
    root->SetLayer(StageLayer);
    root->SetLocalScale({FieldScale, 1, FieldScale});
    // The root goes in first because Dispose walks this list backwards and must destroy it after
    // the nodes below it.
    owned.push_back(root);
    try {
        if (!HomerunAssets::StadiumShader()) throw std::logic_error("Missing homerun/stadium shader");
        BuildGround();
        BuildArchitecture();
        BuildPlacards();
        BuildSky(stageCamera);
        BuildCrowd();
        BuildBeams();

        digits = std::make_shared<Mesh>();
        digits->name = "Homerun Stage / LED distance";
        Renderer("Live distance in metres", digits, MakeMaterial("Amber LEDs", "", {1, 0.76f, 0.3f, 1}, 0, false, 0),
                 true);
        SetDistance(0);
        BuildFireworks();
        // These two meshes go through Renderer or are refilled later, so Commit never counted
        // them. The LED board's share is 50 triangles: 21 segments and 4 strokes make 25 quads of
        // two triangles each.
        SceneryTriangles += 498;
        SceneryDraws += 2;
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the nodes built so
        // far have to be removed here.
        Dispose();
        throw;
    }
}

HomerunStadium::~HomerunStadium() {
    Dispose();
}

std::shared_ptr<Material> HomerunStadium::MakeMaterial(std::string_view name, std::string_view texture, Color color,
                                                       float shade, bool transparent, float cutoff) {
    const Shader& shader = transparent ? *HomerunAssets::StadiumBlendedShader() : *HomerunAssets::StadiumShader();
    auto material = std::make_shared<Material>(shader, "Homerun Stage / " + std::string(name));
    std::shared_ptr<Texture> picture;
    if (!texture.empty()) picture = Texture::Load(std::string(Path) + std::string(texture));
    // A picture that could not be loaded falls back to plain white, so the material still shows
    // its base colour. Loaded pictures are noted once each, even when several materials share one.
    if (picture) {
        if (std::find(loadedTextures.begin(), loadedTextures.end(), picture) == loadedTextures.end()) {
            loadedTextures.push_back(picture);
        }
    } else {
        picture = Texture::White();
    }
    material->SetTexture("_BaseMap", picture);
    material->SetColor("_BaseColor", color);
    material->SetFloat("_Shade", shade);
    material->SetFloat("_Cutoff", cutoff);
    if (transparent) {
        // A transparent material with a cutoff, like the placards, takes the earlier queue and
        // writes depth. Without a cutoff, like the beams and halos, it blends late and writes
        // none, so it does not hide what is drawn behind it.
        material->renderQueue = cutoff > 0 ? 2450 : RenderQueues::kTransparent;
        material->SetFloat("_ZWrite", cutoff > 0 ? 1.0f : 0.0f);
    }
    return material;
}

Ref<MeshRenderer> HomerunStadium::Renderer(std::string name, std::shared_ptr<Mesh> mesh,
                                           std::shared_ptr<Material> material, bool outfield) {
    const Ref<Node> holder = Node::Create(std::move(name), root);
    holder->SetLayer(StageLayer);
    if (outfield) holder->SetLocalScale(kOutfieldScale);
    owned.push_back(holder);
    return holder->Add<MeshRenderer>(std::move(mesh), std::move(material));
}

void HomerunStadium::Commit(std::string name, const Geometry& geometry, std::shared_ptr<Material> material,
                            bool outfield) {
    // Must run before the last line, which moves the name away.
    std::shared_ptr<Mesh> mesh = geometry.ToMesh(name);
    SceneryTriangles += static_cast<int>(geometry.indices.size() / 3);
    SceneryDraws += 1;
    Renderer(std::move(name), std::move(mesh), std::move(material), outfield);
}

void HomerunStadium::BuildGround() {
    Geometry turf;
    // The ground layers overlap, so each gets its own height to keep them from flickering: turf at
    // -0.1, clay at -0.06, inner grass at -0.035, chalk from 0.012 up. A new layer needs a height
    // of its own too.
    turf.GroundQuad({0, -0.1f, 17}, {240, 230}, 0, {18, 16}, {0.62f, 0.86f, 0.77f, 1});
    turf.GroundQuad({0, -0.035f, 13.58f}, {13, 13}, 45, {3, 3}, {0.65f, 0.9f, 0.8f, 1});
    Commit("Turf", turf, MakeMaterial("Mown emerald turf", "grass", Color::White, 0, false, 0), false);

    Geometry clay;
    // Turned by 45 degrees, the 20 unit square reaches 14.14 from its centre, which just takes in
    // the bases set 13.58 away from it.
    clay.GroundQuad({0, -0.06f, 13.58f}, {20, 20}, 45, {5, 5}, Color::White);
    clay.Disc(48, {0, -0.04f, -0.1f}, 3.2f, {0.86f, 0.8f, 0.75f, 1}, 0);
    clay.Disc(40, {0, 0.01f, 12.8f}, 1.95f, Color::White, 0.24f);
    clay.Annulus(64, 66, 74, -0.055f, -78, 78, {0.65f, 0.65f, 0.68f, 1});
    Commit("Clay", clay, MakeMaterial("Warm infield clay", "clay", {0.84f, 0.75f, 0.68f, 1}, 0.12f, false, 0), false);

    Geometry chalk;
    const Color white{0.88f, 0.89f, 0.8f, 1};
    for (const float s : {-1.0f, 1.0f}) {
        chalk.GroundLine({0, 0.012f, -0.6f}, {75 * s, 0.012f, 75}, 0.055f, white);
        // Gives 1 to 2.1 on one side and -2.1 to -1 on the other, so left stays the smaller x on
        // both.
        const float left = 1.55f * s - 0.55f;
        const float right = 1.55f * s + 0.55f;
        constexpr float kY = 0.016f;
        chalk.GroundLine({left, kY, -1}, {right, kY, -1}, 0.045f, white);
        chalk.GroundLine({left, kY, 1.5f}, {right, kY, 1.5f}, 0.045f, white);
        chalk.GroundLine({left, kY, -1}, {left, kY, 1.5f}, 0.045f, white);
        chalk.GroundLine({right, kY, -1}, {right, kY, 1.5f}, 0.045f, white);
        chalk.Box({13.58f * s, 0.025f, 13.58f}, {0.45f, 0.07f, 0.45f}, Yaw(45), white);
    }
    chalk.Box({0, 0.025f, 27.16f}, {0.45f, 0.07f, 0.45f}, Yaw(45), white);
    // The mound's top is at 0.01 + 0.24 = 0.25, and this slab spans 0.2425 to 0.2675, so it sits
    // slightly sunk into the clay. Changing the mound's rise means moving it as well.
    chalk.Box({0, 0.255f, 12.8f}, {0.75f, 0.025f, 0.22f}, Quat::Identity, white);
    const auto plate = [&](Vec2 a, Vec2 b, Vec2 c) {
        chalk.Triangle({a.x, 0.018f, a.y}, {b.x, 0.018f, b.y}, {c.x, 0.018f, c.y}, white);
    };
    // Two triangles make the rectangle and the third its point at z -0.7. The corners run
    // clockwise seen from above so that all three face up.
    plate({-0.65f, 0.4f}, {0.65f, 0.4f}, {0.65f, -0.2f});
    plate({-0.65f, 0.4f}, {0.65f, -0.2f}, {-0.65f, -0.2f});
    plate({-0.65f, -0.2f}, {0.65f, -0.2f}, {0, -0.7f});
    Commit("Chalk", chalk, MakeMaterial("Chalk", "", Color::White, 0.2f, false, 0), false);
}

void HomerunStadium::BuildArchitecture() {
    const Geometry fence = LoadModel("fence");
    const Geometry bleacher = LoadModel("bleacher");
    const Geometry tower = LoadModel("tower");
    const Geometry scoreboard = LoadModel("scoreboard");

    Geometry fences;
    for (int i = 0; i < 9; ++i) {
        const float angle = -64.0f + 16.0f * static_cast<float>(i);
        fences.Append(fence, Placement(Arc(angle, 21, 0), angle, {5.85f, 2.1f, 0.7f}));
    }
    Commit("Lantern fence", fences,
           MakeMaterial("Lantern fence", "fence_albedo", {1.12f, 1.1f, 1.06f, 1}, 0.2f, false, 0), true);

    Geometry bleachers;
    for (int i = 0; i < 7; ++i) {
        const float angle = -60.0f + 20.0f * static_cast<float>(i);
        const float radians = angle * Math::kDegToRad;
        bleachers.Append(bleacher,
                         Placement({std::sin(radians) * 25, -0.1f, std::cos(radians) * 25}, angle, {8.7f, 4.8f, 5.6f}));
    }
    Commit("Violet grandstands", bleachers,
           MakeMaterial("Violet grandstands", "bleacher_albedo", {0.85f, 0.91f, 1.05f, 1}, 0.28f, false, 0), true);

    Geometry seating;
    // Kept for Hit. The seating is committed without the outfield scale because the boxes are in
    // scenery units; scaling the drawing alone would pull it away from the collision.
    terraces = MakeTerraces(&seating);
    Commit("Terrace seating", seating, MakeMaterial("Terrace seating", "", Color::White, 0.15f, false, 0), false);

    Geometry towers;
    for (const float angle : {-69.0f, -37.0f, 37.0f, 69.0f}) {
        towers.Append(tower, Placement(Arc(angle, 29, 0), angle, {3.5f, 12, 1.8f}));
    }
    Commit("Floodlight towers", towers,
           MakeMaterial("Floodlight towers", "tower_albedo", {0.94f, 1, 1.1f, 1}, 0.22f, false, 0), true);

    Geometry board;
    board.Append(scoreboard, Placement({0, 2.5f, 30}, 0, {12, 8, 1.2f}));
    Commit("Scoreboard", board, MakeMaterial("Scoreboard", "scoreboard_albedo", {1.08f, 1, 1.12f, 1}, 0.15f, false, 0),
           true);

    Geometry trim;
    for (int i = 0; i < 60; ++i) {
        const float angle = -72.0f + 2.4f * static_cast<float>(i);
        const float radians = angle * Math::kDegToRad;
        trim.Box({std::sin(radians) * 20.5f, 1.38f, std::cos(radians) * 20.5f}, {0.58f, 0.075f, 0.07f}, Yaw(angle),
                 kCopper);
    }
    for (const float s : {-1.0f, 1.0f}) {
        trim.Box({19 * s, 3.5f, 17}, {0.1f, 7, 0.1f}, Quat::Identity, kCopper);
        for (int j = 0; j < 8; ++j) {
            const float radians = s * (12.0f + 8.0f * static_cast<float>(j)) * Math::kDegToRad;
            const Vec3 p{std::sin(radians) * 21.2f, 2.45f, std::cos(radians) * 21.2f};
            trim.Triangle(p - Vec3(0.4f, 0, 0), p + Vec3(0.4f, 0, 0), p - Vec3(0, 0.65f, 0),
                          j % 2 == 0 ? kCopper : kViolet);
        }
    }
    // The front of this dark panel is at z 29.17. The LED quads at 29.12 lie just before it; a
    // thicker or nearer panel would cover them.
    trim.Box({0, 7.1f, 29.23f}, {8.5f, 3, 0.12f}, Quat::Identity, {0.025f, 0.07f, 0.085f, 1});
    trim.Box({0, 8.65f, 29.14f}, {8.7f, 0.07f, 0.08f}, Quat::Identity, kCopper);
    trim.Box({0, 5.55f, 29.14f}, {8.7f, 0.07f, 0.08f}, Quat::Identity, kCopper);
    Commit("Stadium trim", trim, MakeMaterial("Stadium trim", "", Color::White, 0.15f, false, 0), true);
}

void HomerunStadium::BuildPlacards() {
    placardX2 = MakeMaterial("Placard x2", "placard_x2", Color::White, 0.05f, true, 0.02f);
    placardX15 = MakeMaterial("Placard x1.5", "placard_x15", Color::White, 0.05f, true, 0.02f);
    Geometry fence;
    // The same angle list feeds FencePlacardHit, so a placard that is moved is also hit in its new
    // place. Its size and height here have to be kept in step with the hit band by hand.
    for (const float angle : FenceAngles) {
        fence.Billboard(Arc(angle, 21.4f, 4.2428575f), {0.80644125f, 4.2857146f}, Yaw(angle), Color::White);
    }
    Geometry outfield;
    for (const float angle : OutfieldAngles) {
        outfield.Billboard(Arc(angle, 14.747476f, 4.642857f), {1.6748447f, 7.857143f}, Yaw(angle), Color::White);
    }
    Commit("Fence placards x2", fence, placardX2, true);
    Commit("Outfield placards x1.5", outfield, placardX15, true);
}

void HomerunStadium::BuildSky(Ref<Camera> stageCamera) {
    Geometry sky;
    sky.Quad({-330, -180, 0}, {-330, 180, 0}, {330, 180, 0}, {330, -180, 0}, Color::White);
    const Ref<MeshRenderer> drawn =
        Renderer("Night panorama", sky.ToMesh("Night panorama"),
                 MakeMaterial("Night panorama", "panorama", {0.68f, 0.74f, 0.88f, 1}, 0, false, 0), true);
    if (stageCamera) {
        const Vec3 scale = drawn->node->LocalScale();
        // Fixed to the camera, the panorama stays 220 units ahead and shows no parallax. Its scale
        // is saved and set again with the pose. It no longer hangs under the root, so destroying
        // the root would not remove it; its own entry in the owned list does that.
        drawn->node->SetParent(stageCamera->node, Keep::Local);
        drawn->node->SetLocalPose({0, 0, 220}, Quat::Identity, scale);
    }
    SceneryTriangles += 2;
    SceneryDraws += 1;
}

void HomerunStadium::BuildCrowd() {
    const Ref<Node> model = Resources::Template(HomerunAssets::PumpkinPath);
    const Ref<MeshRenderer> filter = model ? model->GetInChildren<MeshRenderer>() : Ref<MeshRenderer>();
    if (!filter || !filter->mesh) throw std::logic_error("the crowd model has no mesh");
    fanMesh = filter->mesh;
    // Where the mesh sits relative to the top of its template, so an instance can be placed as
    // though by the template's own origin.
    fanModel = model->WorldMatrix().Inverse() * filter->node->WorldMatrix();
    for (int k = 0; k < 3; ++k) {
        fanMaterials[k] = Resources::Load<Material>("MiniGame/Crowd/pumpkin_fan_" + std::to_string(k));
        if (!fanMaterials[k]) throw std::logic_error("Missing instanced pumpkin fan material");
    }

    RandomStream random(kCrowdSeed);
    // Eighteen fans per module, six in each of rows 1, 3 and 5, since the | 1 turns an even row
    // into the next odd one. Fan 25 belongs to module 1 at -40 degrees, row 7 / 3 = 2 becomes 3,
    // and column 1 puts it at x -7 before the random shift, on a seat 6.25 high.
    for (int i = 0; i < CrowdCount; ++i) {
        const float angle = static_cast<float>(i / 18) * 20 - 60;
        const Mat4 frame = Mat4::Translate(Arc(angle, 83, 0)) * Mat4::Rotate(Yaw(angle));
        const int row = ((i % 18) / 3) | 1;
        // The seed is fixed, so the crowd looks the same on each run. Four draws are made per fan
        // in this order; adding, removing or swapping one changes the fans that follow.
        const auto u1 = static_cast<float>(random.NextDouble());
        const auto u2 = static_cast<float>(random.NextDouble());
        const auto u3 = static_cast<float>(random.NextDouble());
        const auto u4 = static_cast<float>(random.NextDouble());
        fanSeats[i] = frame.Point({static_cast<float>(i % 6) * 4.6f - 11.6f + (u1 - 0.5f) * 0.7f,
                                   2.8f + 1.15f * static_cast<float>(row), 3.5f * static_cast<float>(row) - 7});
        fanScale[i] = 1.9f + 0.6f * u2;
        fanPhase[i] = 2 * Math::kPi * u3;
        fanYaw[i] = angle + (u4 - 0.5f) * 24;
    }
    for (int k = 0; k < 3; ++k) {
        const Ref<Node> holder = Node::Create("Pumpkin fans " + std::to_string(k), root);
        holder->SetLayer(StageLayer);
        owned.push_back(holder);
        fanDraws[k] = holder->Add<HomerunCrowdDraw>();
        fanDraws[k]->mesh = fanMesh;
        fanDraws[k]->SetSharedMaterial(fanMaterials[k]);
        // A pointer into this object, so the draw component sees new matrices without being told,
        // but the stadium must stay at its address as long as the component lives.
        fanDraws[k]->matrices = &fanMatrices[k];
    }
    SceneryTriangles += static_cast<int>(fanMesh->TriangleCount()) * CrowdCount;
    SceneryDraws += 3;
    DrawCrowd(0);
}

void HomerunStadium::BuildBeams() {
    Geometry hazes;
    Geometry halos;
    for (const float angle : {-69.0f, -37.0f, 37.0f, 69.0f}) {
        const float radians = angle * Math::kDegToRad;
        // The second component is a z coordinate, not a height. At radius 28.5 the light sits a
        // little nearer than the towers at 29, whose angles are repeated here and must match.
        const Vec2 p{std::sin(radians) * 28.5f, std::cos(radians) * 28.5f};
        hazes.Quad({p.x - 4, 1.4f, p.y - 1}, {p.x - 0.3f, 11.4f, p.y - 0.4f}, {p.x + 0.3f, 11.4f, p.y - 0.4f},
                   {p.x + 4, 1.4f, p.y - 1}, {0.74f, 0.84f, 1, 0.22f});
        halos.Billboard({p.x, 11.4f, p.y}, {3.8f, 1.6f}, Quat::Identity, {1, 0.92f, 0.72f, 0.7f});
    }
    Commit("Soft floodlights", hazes, MakeMaterial("Soft floodlights", "beam", Color::White, 0, true, 0), true);
    Commit("Lamp halos", halos, MakeMaterial("Lamp halos", "halo", Color::White, 0, true, 0), true);
}

void HomerunStadium::BuildFireworks() {
    std::vector<MeshVertex> vertices(SparkCount * 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(SparkCount * 6);
    for (std::uint32_t i = 0; i < SparkCount; ++i) {
        const std::array<Vec2, 4> uv{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            vertices[4 * i + corner].uv = uv[corner];
            vertices[4 * i + corner].normal = {0, 0, -1};
            vertices[4 * i + corner].color = Color32(0, 0, 0, 0);
        }
        // The index pattern is fixed for the whole pool: spark i owns vertices 4i to 4i + 3. They
        // start with zero alpha, and the renderer stays off until there is something to show.
        indices.insert(indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
    }
    sparks = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    sparks->name = "Homerun Stage / fireworks (pooled)";
    sparkMaterial = MakeMaterial("Celebration sparks", "", Color::White, 0, true, 0);
    sparkRenderer = Renderer("Eight pooled stadium fireworks", sparks, sparkMaterial, false);
    sparkRenderer->SetEnabled(false);
}

// ---- The LED board ----

std::array<int, 3> HomerunStadium::BoardDigits(int metres) {
    const int m = std::clamp(metres, 0, 160);
    // The clamp to 160 is what lets the hundreds digit be only 0 or 1. 137 gives 1, 3, 7, and 42
    // gives 0, 4, 2, so leading zeros are shown.
    return {m >= 100 ? 1 : 0, (m / 10) % 10, m % 10};
}

void HomerunStadium::SetDistance(int metres) {
    // Does nothing after Dispose or before the board's mesh exists, so the constructor has to
    // create that mesh before its first call.
    if (disposed || !digits) return;
    shownDistance = std::clamp(metres, 0, 160);
    // The order here is the bit order of kDigitMasks and of kSizes: top, upper and lower right,
    // bottom, lower and upper left, middle. The three tables can only be changed together.
    constexpr std::array<Vec2, 7> kOffsets{Vec2{0, 0.85f},  Vec2{0.55f, 0.43f},   Vec2{0.55f, -0.43f},
                                           Vec2{0, -0.85f}, Vec2{-0.55f, -0.43f}, Vec2{-0.55f, 0.43f},
                                           Vec2{0, 0}};
    constexpr Vec2 kAcross{0.93f, 0.12f};
    constexpr Vec2 kUpright{0.12f, 0.67f};
    constexpr std::array<Vec2, 7> kSizes{kAcross, kUpright, kUpright, kAcross, kUpright, kUpright, kAcross};
    constexpr float kZ = 29.12f;
    Geometry board;
    const std::array<int, 3> shown = BoardDigits(metres);
    for (int d = 0; d < 3; ++d) {
        const Vec2 center{1.65f * static_cast<float>(d) - 2.45f, 7.15f};
        for (int segment = 0; segment < 7; ++segment) {
            const bool lit = (kDigitMasks[shown[d]] >> segment & 1) != 0;
            const Vec2 at = center + kOffsets[segment];
            // Unlit segments are drawn dark rather than left out, so the board looks like real
            // LEDs and its triangle count is the same for each distance.
            board.Billboard({at.x, at.y, kZ}, kSizes[segment], Quat::Identity,
                            lit ? Color::White : Color(0.1f, 0.14f, 0.14f, 1));
        }
    }
    // This bar and the three strokes below it form the letter m for metres.
    board.Billboard({2.6f, 6.8f, kZ}, {0.9f, 0.1f}, Quat::Identity, Color::White);
    for (int k = 0; k < 3; ++k) {
        board.Billboard({2.2f + 0.4f * static_cast<float>(k), 6.5f, kZ}, {0.1f, 0.65f}, Quat::Identity, Color::White);
    }
    board.Fill(*digits);
}

// ---- Teardown ----

void HomerunStadium::Dispose() {
    if (disposed) return;
    // Set before anything is destroyed, so a second call, such as the destructor's after an
    // explicit Dispose, returns at once.
    disposed = true;
    if (root) root->SetActive(false);
    // Backwards, so children go before the root. The check skips nodes that are already gone.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (*it) (*it)->Destroy();
    }
    owned.clear();
    // Dropped before ReleaseUnused, because a picture still held by this list would count as in
    // use.
    loadedTextures.clear();
    Resources::ReleaseUnused();
}

}  // namespace vorlane
