// Writes the derby stadium's resources into FOLDER: each `model` of data/art/stadium as a stadium model file with its
// albedo picture, and the pictures that the stadium and the derby's screen draw (turf, clay, night sky, beams, halos,
// placards, the number font and the home-run logo).
//
// A stadium model file is little-endian: the bytes "1SRH", the vertex count and the triangle count as 32-bit
// integers, then per vertex eight floats (position, normal, texture coordinates), then three 32-bit indices a
// triangle. Vertex colours do not travel in it: each colour of the recipe becomes a block of the albedo picture, and
// the vertex's texture coordinates point into the middle of its block.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "art/kit/MeshBuilder.h"
#include "art/kit/Recipe.h"
#include "art/kit/ShapeRecipe.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace vorlane::art {
namespace {

// Converts stadium recipes into binary meshes with small colour pictures, and computes further
// textures pixel by pixel. Run creates the folder and loads the palette, passes each model to
// WriteModel, then saves the drawn pictures. Hash and Mix supply grain and blending for the
// surfaces, while Font and Write put the lettering on the placards, the number font and the logo.
// Nothing random or timed goes into the drawn pictures, so they come out alike on each run. In the
// pictures, row 0 is the bottom; only Write counts its rows from the top.
constexpr std::uint32_t kMagic = 0x48525331;  // "1SRH" read as a little-endian integer
// With 4-pixel blocks, 8 to a row, the albedo picture is 32 x 32 and holds at most 64 colours.
constexpr int kBlock = 4;
constexpr int kBlocksAcross = 8;

// Shifting puts the lowest byte first whatever the host's byte order: kMagic goes out as 31 53 52
// 48, which reads "1SRH".
void PutInt(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Copies the float's bits unchanged instead of converting its value, so 1.0 is stored as 00 00 80
// 3f.
void PutFloat(std::string& out, float value) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    PutInt(out, raw);
}

void Save(const Texture& picture, const std::filesystem::path& file) {
    if (!picture.SavePng(file)) throw std::runtime_error("cannot write " + file.string());
}

// Works in two passes over the vertices: the first gives each distinct colour a block number, the
// second writes the vertices with coordinates into those blocks. Numbering starts anew for each
// model, so each needs an albedo picture of its own.
void WriteModel(const Recipe& model, const RecipeBook& book, const Palette& palette,
                const std::filesystem::path& folder) {
    model.Expect("albedo", 1);
    const MeshPtr mesh = ShapeRecipe(book, palette).Build(model);
    std::map<std::uint32_t, int> blocks;
    // Alpha is left out of the key, so colours that differ only in alpha share a block.
    const auto key = [](Color32 c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b}; };
    // emplace leaves a known colour as it is, and the size is read before the insertion, so blocks
    // are numbered 0, 1, 2 and so on in order of first appearance, without gaps.
    for (const MeshVertex& vertex : mesh->Vertices())
        blocks.emplace(key(vertex.color), static_cast<int>(blocks.size()));
    // This must come before the painting: a 65th colour would get block 64, whose row lies outside
    // the picture.
    if (blocks.size() > kBlocksAcross * kBlocksAcross) model.Fail("has more colours than its picture holds");

    constexpr int kSize = kBlock * kBlocksAcross;
    Texture albedo(kSize, kSize);
    albedo.Fill(Color32(255, 255, 255));
    for (const auto& [colour, block] : blocks) {
        const Color32 c(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                        static_cast<std::uint8_t>(colour));
        for (int y = 0; y < kBlock; ++y) {
            for (int x = 0; x < kBlock; ++x) {
                albedo.SetPixel((block % kBlocksAcross) * kBlock + x, (block / kBlocksAcross) * kBlock + y, c);
            }
        }
    }

    std::string out;
    PutInt(out, kMagic);
    PutInt(out, static_cast<std::uint32_t>(mesh->Vertices().size()));
    PutInt(out, static_cast<std::uint32_t>(mesh->Indices().size() / 3));
    for (const MeshVertex& vertex : mesh->Vertices()) {
        for (int axis = 0; axis < 3; ++axis) PutFloat(out, vertex.position[axis]);
        for (int axis = 0; axis < 3; ++axis) PutFloat(out, vertex.normal[axis]);
        const int block = blocks.at(key(vertex.color));
        // The half block aims at the centre, away from neighbouring colours that filtering could
        // mix in. Block 9 is column 1, row 1, so both coordinates are 1.5 / 8 = 0.1875, or 6
        // pixels in, the middle of pixels 4 to 7.
        PutFloat(out, (static_cast<float>(block % kBlocksAcross) + 0.5f) / kBlocksAcross);
        PutFloat(out, (static_cast<float>(block / kBlocksAcross) + 0.5f) / kBlocksAcross);
    }
    for (const std::uint32_t index : mesh->Indices()) PutInt(out, index);
    // Binary mode matters because a byte that happens to equal a newline must not be translated.
    std::ofstream(folder / model.Name(), std::ios::binary) << out;
    Save(albedo, folder / (std::string(model.Text("albedo")) + ".png"));
}

// ---- Pictures drawn in code ----

float Hash(int x, int y) {
    // Unsigned arithmetic lets the products wrap without undefined behaviour. The low 16 bits
    // divided by 65535 give a value from 0 to 1, both ends included, and the same x and y give the
    // same value.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// The clamp lets callers overshoot: Panorama passes up * 1.3, which exceeds 1 from row 99 upwards,
// and the sky simply stays at its darkest colour there.
Color32 Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

/// Mown stripes, two of them in one repeat of the turf.
Texture Grass() {
    Texture picture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool light = x < 32;
            // Grain moves a pixel at most 12% towards the lighter green, so the two stripes stay
            // distinct.
            const float grain = Hash(x, y) * 0.12f;
            picture.SetPixel(x, y, Mix(Color::Hex(light ? 0x3f9a4e : 0x2f7f3f), Color::Hex(0x6cc26a), grain));
        }
    }
    return picture;
}

// The same grain method as the turf, but with up to 70% of the lighter colour and no stripes, for
// a much rougher surface.
Texture Clay() {
    Texture picture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.SetPixel(x, y, Mix(Color::Hex(0xb0744a), Color::Hex(0xd49a66), Hash(x, y) * 0.7f));
        }
    }
    return picture;
}

/// A night sky over a town's lights, darkest at the top.
Texture Panorama() {
    constexpr int kWidth = 512;
    constexpr int kHeight = 128;
    Texture picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float up = static_cast<float>(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            Color32 c = Mix(Color::Hex(0x3a3f7a), Color::Hex(0x0b1030), up * 1.3f);
            // Fewer than one pixel in a hundred becomes a star. The limit of 0.35 keeps stars
            // above the roofs, which reach 0.28 at most.
            if (up > 0.35f && Hash(x, y) > 0.992f) c = Color32(255, 244, 214);
            // The integer division gives nine neighbouring columns the same height, which makes
            // flat-roofed buildings between 0.18 and 0.28 of the picture high.
            const float skyline = 0.18f + 0.1f * std::fabs(std::sin(static_cast<float>(x / 9) * 1.7f));
            // Painted over the sky. Dividing by 3 makes each 3 x 3 square share one hash, so a
            // window is lit or dark as a whole, and the 0.03 margin keeps the top few rows below a
            // roof unlit.
            if (up < skyline)
                c = (Hash(x / 3, y / 3) > 0.93f && up < skyline - 0.03f) ? Color32(255, 200, 110) : Color32(22, 20, 44);
            picture.SetPixel(x, y, c);
        }
    }
    return picture;
}

/// A soft beam, bright at its middle and fading to the sides and the ground.
Texture Beam() {
    Texture picture(32, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Sampling at pixel centres makes the beam symmetric: columns 15 and 16 both give
            // 0.96875, columns 0 and 31 both 0.03125. Squaring this narrows the bright core.
            const float across = 1 - std::fabs((static_cast<float>(x) + 0.5f) / 16 - 1);
            const float along = static_cast<float>(y) / 63;
            picture.SetPixel(x, y, Color(1, 1, 1, across * across * (0.25f + 0.75f * along)));
        }
    }
    return picture;
}

Texture Halo() {
    Texture picture(64, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Both axes are scaled to run from -1 to 1, so the circle of radius 1 becomes an
            // ellipse twice as wide as it is high.
            const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / 16 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Clamping has to precede the squaring: in a corner r is about 1.38, and the square of
            // -0.38 would give a visible alpha of about 0.14.
            picture.SetPixel(x, y, Color(1, 1, 1, std::clamp(1 - r, 0.0f, 1.0f) * std::clamp(1 - r, 0.0f, 1.0f)));
        }
    }
    return picture;
}

// A 5 x 7 font for the few characters that the pictures need, top row first.
const std::map<char, std::array<std::string_view, 7>>& Font() {
    // Built on the first call and shared afterwards. Each row must be five characters long,
    // because Write indexes columns 0 to 4 unchecked, and a character without an entry makes its
    // at() throw.
    static const std::map<char, std::array<std::string_view, 7>> font{
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    };
    return font;
}

/// Writes `text` with its top left at (left, top), `pixel` picture pixels a font pixel, with a dark outline.
void Write(Texture& picture, std::string_view text, int left, int top, int pixel, Color fill, Color outline) {
    const auto plot = [&](int x, int y, Color c) {
        // Clips whatever falls outside the picture, such as an outline at its edge, and flips y,
        // since text rows count downwards from the top.
        if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height())
            picture.SetPixel(x, picture.Height() - 1 - y, c);
    };
    // The outline of the whole text is laid down first; drawn glyph by glyph, a later outline
    // would cover parts of fills already drawn.
    for (int pass = 0; pass < 2; ++pass) {
        int cursor = left;
        for (const char c : text) {
            const auto& rows = Font().at(c);
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if (rows[row][column] != '#') continue;
                    const int x0 = cursor + column * pixel;
                    const int y0 = top + row * pixel;
                    // The outline widens with the font pixel: 1 for size 2, 2 for sizes 3 and 4,
                    // and 3 for size 7.
                    const int grow = pass == 0 ? pixel / 3 + 1 : 0;
                    for (int y = y0 - grow; y < y0 + pixel + grow; ++y) {
                        for (int x = x0 - grow; x < x0 + pixel + grow; ++x) {
                            // Runs from 0 at the top of the text to nearly 1 at its foot, taking
                            // away more blue than green, so the fill grows warmer downwards.
                            const float shade = static_cast<float>(y - top) / (7.0f * pixel);
                            plot(x, y,
                                 pass == 0 ? outline : Color(fill.r, fill.g - 0.18f * shade, fill.b - 0.3f * shade, 1));
                        }
                    }
                }
            }
            // Five columns and one blank column between characters.
            cursor += 6 * pixel;
        }
    }
}

/// A tall board with a gold frame and its multiplier.
Texture Placard(std::string_view text, Color ground) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 256;
    Texture picture(kWidth, kHeight);
    picture.Fill(Color32(0, 0, 0, 0));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool edge = x < 5 || x >= kWidth - 5 || y < 5 || y >= kHeight - 5;
            // Full ground colour at mid-height; at the bottom row glow is 0.5, which gives about
            // 0.8 of its brightness.
            const float glow = 1 - std::fabs(static_cast<float>(y) / kHeight - 0.5f);
            picture.SetPixel(x, y, edge ? Color32(Color::Hex(0xf2c45a)) : Mix(ground * 0.6f, ground, glow));
        }
    }
    // Longer texts need the smaller size to fit the 64 pixels: "x1.5" is 46 wide at size 2 but
    // would be 69 at size 3. "x2" is 33 wide at size 3. The subtracted pixel drops the gap after
    // the last character.
    const int pixel = text.size() > 2 ? 2 : 3;
    const int width = static_cast<int>(text.size()) * 6 * pixel - pixel;
    for (int k = 0; k < 3; ++k) {
        Write(picture, text, (kWidth - width) / 2, 40 + 64 * k, pixel, Color::Hex(0xfff3c0), Color::Hex(0x2a1606));
    }
    return picture;
}

/// The glyphs "0123456789.x=m! " in an 8 x 2 grid, top row first.
Texture NumberFont() {
    // The order fixes each glyph's cell, so whatever reads the picture must use the same one: 'x'
    // is index 11, which is column 3 of the second row.
    constexpr std::string_view kGlyphs = "0123456789.x=m! ";
    constexpr int kCell = 64;
    Texture picture(8 * kCell, 2 * kCell);
    picture.Fill(Color32(0, 0, 0, 0));
    for (int i = 0; i < 16; ++i) {
        const char glyph[2] = {kGlyphs[i], 0};
        // A glyph is 35 x 49 at size 7, and its outline adds 3 on each side. From this offset it
        // covers 9 to 49 across and 3 to 57 down, so it never spills into the next cell.
        Write(picture, glyph, (i % 8) * kCell + 12, (i / 8) * kCell + 6, 7, Color::White, Color::Hex(0x2a1606));
    }
    return picture;
}

Texture Logo() {
    constexpr int kSize = 256;
    Texture picture(kSize, kSize);
    picture.Fill(Color32(0, 0, 0, 0));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / 128 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / 128 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Twelve whole waves around the circle, so the rays join without a seam where atan2
            // jumps from pi to -pi.
            const float ray = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 12);
            // Alpha falls to 0 exactly at radius 0.95, so the glow has no hard rim.
            if (r < 0.95f) picture.SetPixel(x, y, Color(1, 0.78f, 0.3f, (0.95f - r) * 0.55f * (0.5f + 0.5f * ray)));
        }
    }
    // The words come after the rays because their pixels must replace the glow, not lie under it.
    Write(picture, "HOME", 128 - 58, 62, 4, Color::Hex(0xffe08a), Color::Hex(0x3a1a06));
    Write(picture, "RUN", 128 - 43, 132, 4, Color::Hex(0xffe08a), Color::Hex(0x3a1a06));
    return picture;
}

int Run(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const RecipeBook& book = RecipeBook::Open("stadium");
    const Recipe* colours = book.Find("palette", "stadium");
    // A book without this palette is accepted and gives an empty one.
    const Palette palette = colours ? colours->AsPalette() : Palette{};
    for (const Recipe* model : book.All("model")) WriteModel(*model, book, palette, folder);
    Save(Grass(), folder / "grass.png");
    Save(Clay(), folder / "clay.png");
    Save(Panorama(), folder / "panorama.png");
    Save(Beam(), folder / "beam.png");
    Save(Halo(), folder / "halo.png");
    Save(Placard("x2", Color::Hex(0xc0392b)), folder / "placard_x2.png");
    Save(Placard("x1.5", Color::Hex(0x1f6fb0)), folder / "placard_x15.png");
    Save(NumberFont(), folder / "numfont.png");
    // The logo goes into the parent of the given folder, beside it rather than in it.
    Save(Logo(), folder / ".." / "homerun_logo.png");
    return 0;
}

}  // namespace
}  // namespace vorlane::art

// Returns 2 for wrong arguments and 1 when an exception ended the run; files written before that
// remain.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vorlane-stadium FOLDER\n";
        return 2;
    }
    try {
        return vorlane::art::Run(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
