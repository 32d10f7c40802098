/*
 * Builds short shape recipes and checks the finished meshes. The signed volume shows whether a
 * solid is closed and wound outwards, the vertex colours show what a nested shape takes over from
 * its group, and the error texts show which line is blamed. Build sets each case into a small
 * recipe of its own, on whose line count the error test depends.
 */
#include <gtest/gtest.h>

#include "art/kit/ShapeRecipe.h"

namespace vorlane::art {
namespace {

MeshPtr Build(const std::string& lines) {
    const RecipeBook book(Recipe::Parse("shape unit\n  box\nshape test\n  " + lines, "test"));
    return ShapeRecipe(book, {{"leaf", Color::Green}}).Build(*book.Find("shape", "test"));
}

/// Positive when the mesh is closed and faces outwards.
float VolumeOf(const Mesh& mesh) {
    // The shift moves the origin away from the shapes' middle. A closed mesh has the same volume
    // from anywhere, while a hole makes the sum depend on the origin.
    const auto corner = [&](std::size_t i) { return mesh.Vertices()[mesh.Indices()[i]].position + Vec3(3, 2, 1); };
    float volume = 0;
    for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
        volume += Vec3::Dot(corner(i), Vec3::Cross(corner(i + 1), corner(i + 2))) / 6;
    }
    return volume;
}

TEST(ShapeRecipe, EverySolidIsClosedAndFacesOutwards) {
    const std::pair<const char*, float> cases[] = {
        {"box size=1,2,3", 6},
        {"box size=2 bevel=0.1", 7.87f},
        {"use unit at=4,0,0 turn=10,20,30 mirror", 2},
        {"group around=3 scale=2\n    use unit at=1,0,0", 24},
        {"cylinder r=1 h=2 sides=64", 6.27f},
        {"cone r=1 h=3 sides=64 smooth", 3.14f},
        {"sphere r=1,1,2 sides=64 rings=32", 8.34f},
        {"dome r=1 sides=64 rings=32", 2.09f},
        {"ball r=1", 2.54f},
        {"ball r=1 fine", 3.66f},
        {"torus r=1 thick=0.25 sides=64 rings=32", 1.22f},
        {"tube path=0,0,0,1;0,-1,0,1;0,-4,0,0 sides=64", 6.27f},
        {"slab points=0,0;0,2;1,2;1,1;2,1;2,0 depth=1", 3},
        {"slab points=-1,-1;1,-1;1,1;-1,1 depth=3 ridge", 4},
    };
    // Three unit boxes at scale 2 hold 8 each and make 24. The mirrored unit must add to the first
    // for 2; wound the wrong way, it would cancel it.
    for (const auto& [line, volume] : cases) EXPECT_NEAR(VolumeOf(*Build(line)), volume, 0.03) << line;
    // Disc and ring are open sheets without volume, so a normal that points up is checked instead.
    for (const char* line : {"disc", "ring arc=90"}) EXPECT_GT(Build(line)->Vertices()[0].normal.y, 0.99) << line;
}

TEST(ShapeRecipe, PaintsFromThePaletteAndPassesTheBrushDown) {
    const MeshPtr mesh = Build("group color=leaf*0.5..#ff0000/0.2 glow=1\n    use unit");
    for (const MeshVertex& vertex : mesh->Vertices()) {
        // Half of 255 rounds to 128 and an alpha of 0.2 to 51. A box has vertices only at its
        // bottom and top, so no mixed colour turns up.
        EXPECT_EQ(vertex.color, vertex.position.y < 0 ? Color32(0, 128, 0) : Color32(255, 0, 0, 51));
        EXPECT_EQ(vertex.glow, 255);
    }
}

TEST(ShapeRecipe, NamesTheLineThatIsWrong) {
    for (const char* line : {"blob", "box sise=1", "box size=1,2", "box color=bark", "cone h=x", "use nothing"}) {
        try {
            Build(line);
            ADD_FAILURE() << line;
        } catch (const RecipeError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("test:4: ")) << error.what();
        }
    }
    // A shape that uses itself has to be refused, as following it would never end.
    EXPECT_THROW(Build("use test"), RecipeError);
}

}  // namespace
}  // namespace vorlane::art
