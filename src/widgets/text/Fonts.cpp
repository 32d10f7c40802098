/*
 * Turns UTF-8 text into positioned glyphs, and single glyphs into distance fields. Shape cuts the
 * text into runs of one face and hands each to HarfBuzz; Rasterize has FreeType render a glyph by
 * its id. Both go through one FontStack, which opens handles on demand and holds the chosen Han
 * face and the shared shaping buffer. Both libraries open the same file and index for a face
 * number, so glyph numbers from one are valid in the other.
 */
#include "widgets/text/Fonts.h"

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"

namespace vorlane {
namespace {

struct FaceFile {
    const char* name;
    unsigned index;  ///< Within a font collection.
};

// The four Han faces are in the order of Fonts::HanStyle; only the chosen one takes part in the fallback.
constexpr std::uint16_t kFirstHanFace = 1;
constexpr std::uint16_t kHanFaceCount = 4;
// This order is the fallback order, and a place in it is the face number that a GlyphId carries.
// The four Han entries must stay together from kFirstHanFace on.
constexpr std::array kFaceFiles{
    FaceFile{"NotoSans-Bold.ttf", 0},           FaceFile{"NotoSansCJK-Bold.ttc", 1},
    FaceFile{"NotoSansCJK-Bold.ttc", 0},        FaceFile{"NotoSansCJK-Bold.ttc", 2},
    FaceFile{"NotoSansCJK-Bold.ttc", 3},        FaceFile{"NotoSansThai-Bold.ttf", 0},
    FaceFile{"NotoSansDevanagari-Bold.ttf", 0}, FaceFile{"NotoSansSymbols2-Regular.ttf", 0},
    FaceFile{"NotoSansSymbols-Bold.ttf", 0},    FaceFile{"NotoSansMath-Regular.ttf", 0},
};
constexpr UChar32 kReplacementCharacter = 0xFFFD;

/// Owns a handle of a C library.
template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

/// The loaded faces. Shaping and rasterising open their own handles, so measuring text never starts FreeType.
class FontStack {
public:
    static FontStack& Get() {
        static FontStack stack;
        return stack;
    }

    // With the Japanese style hanFace is 2, so faces 0, 2, 5 and onwards are asked in turn, while
    // 1, 3 and 4 are passed over. Asking a face opens it, so a character that none has opens all
    // the eligible ones.
    std::optional<std::uint16_t> FaceFor(UChar32 character) {
        for (std::uint16_t face = 0; face < kFaceFiles.size(); ++face) {
            const bool isOtherHan = face >= kFirstHanFace && face < kFirstHanFace + kHanFaceCount && face != hanFace;
            if (!isOtherHan && Has(face, character)) return face;
        }
        return std::nullopt;
    }

    bool Has(std::uint16_t face, UChar32 character) {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(Shaper(face), static_cast<hb_codepoint_t>(character), &glyph);
    }

    hb_font_t* Shaper(std::uint16_t face) {
        auto& font = shapers.at(face);
        if (!font) {
            const Owned<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file_or_fail(PathOf(face).c_str()));
            if (!file) throw std::runtime_error("Missing font " + PathOf(face));
            // The font keeps its own reference to the face, and the face to the file, so both
            // local owners can let go at the end of the block.
            const Owned<hb_face_t, hb_face_destroy> opened(hb_face_create(file.get(), kFaceFiles.at(face).index));
            font.reset(hb_font_create(opened.get()));
        }
        return font.get();
    }

    FT_Face Outlines(std::uint16_t face) {
        auto& opened = outlines.at(face);
        if (!opened) {
            FT_Face handle = nullptr;
            if (FT_New_Face(Rasterizer(), PathOf(face).c_str(), kFaceFiles.at(face).index, &handle) != 0) {
                throw std::runtime_error("Missing font " + PathOf(face));
            }
            opened.reset(handle);
            FT_Set_Pixel_Sizes(handle, 0, GlyphField::kPixelsPerEm);
        }
        return opened.get();
    }

    std::uint16_t hanFace = kFirstHanFace;
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};

private:
    static std::string PathOf(std::uint16_t face) {
        return (Resources::Folder() / "Fonts" / kFaceFiles.at(face).name).string();
    }

    FT_Library Rasterizer() {
        if (!rasterizer) {
            FT_Library library = nullptr;
            if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
            rasterizer.reset(library);
            const FT_Int spread = GlyphField::kSpread;
            // The bsdf module makes a field from a bitmap, which is the route that Rasterize
            // takes.
            FT_Property_Set(library, "bsdf", "spread", &spread);
        }
        return rasterizer.get();
    }

    std::array<Owned<hb_font_t, hb_font_destroy>, kFaceFiles.size()> shapers;
    // Declared before the outlines so that it is destroyed after them: FT_Done_FreeType frees any
    // faces still open, and FT_Done_Face would then work on freed memory.
    Owned<FT_LibraryRec_, FT_Done_FreeType> rasterizer;
    std::array<Owned<FT_FaceRec_, FT_Done_Face>, kFaceFiles.size()> outlines;
};

/// Marks and joiners belong to the character before them, and must be shaped with it.
bool ExtendsCluster(UChar32 character) {
    // U+0301, a combining accent, falls in the mark group, and U+200D, the zero width joiner, in
    // the format group.
    return (U_GET_GC_MASK(character) & (U_GC_M_MASK | U_GC_CF_MASK)) != 0;
}

/// The main face has Devanagari letters but shapes a run as one script, so such letters get a run of their own.
bool NeedsOwnRun(UChar32 character) {
    UErrorCode status = U_ZERO_ERROR;
    return character > 0x7F && uscript_getScript(character, &status) == USCRIPT_DEVANAGARI;
}

void ShapeRun(std::string_view text, std::size_t begin, std::size_t end, std::uint16_t face,
              std::vector<ShapedGlyph>& glyphs) {
    // Shape closes an empty run when the first character needs another run than the one it starts
    // with.
    if (begin == end) return;
    hb_font_t* font = FontStack::Get().Shaper(face);
    hb_buffer_t* buffer = FontStack::Get().buffer.get();
    hb_buffer_clear_contents(buffer);
    // HarfBuzz gets the whole text with the run marked inside it, so letters see their neighbours
    // across the run's edges, and cluster values count bytes from the start of the text, not of
    // the run.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in only what is still unset, so the direction stays left to right.
    hb_buffer_guess_segment_properties(buffer);
    // Without ligatures, a colour or the caret can start at any letter.
    constexpr hb_feature_t kNoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &kNoLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, &count);
    // With 1000 units per em, an advance of 600 becomes 0.6.
    const float toEms = 1.0f / static_cast<float>(hb_face_get_upem(hb_font_get_face(font)));
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({.id = {face, static_cast<std::uint16_t>(infos[i].codepoint)},
                          .byte = infos[i].cluster,
                          .advance = static_cast<float>(places[i].x_advance) * toEms,
                          .offsetX = static_cast<float>(places[i].x_offset) * toEms,
                          .offsetY = static_cast<float>(places[i].y_offset) * toEms});
    }
}

}  // namespace

void Fonts::SetHanStyle(HanStyle style) {
    FontStack::Get().hanFace = kFirstHanFace + static_cast<std::uint16_t>(style);
}

Fonts::HanStyle Fonts::CurrentHanStyle() {
    return static_cast<HanStyle>(FontStack::Get().hanFace - kFirstHanFace);
}

void Fonts::Shape(std::string_view text, std::size_t begin, std::size_t end, std::vector<ShapedGlyph>& glyphs) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t runBegin = begin;
    std::uint16_t runFace = 0;
    bool inOwnRun = false;
    for (std::size_t at = begin; at < end;) {
        const std::size_t start = at;
        UChar32 character = 0;
        U8_NEXT(bytes, at, end, character);
        // A malformed sequence comes back negative. The substitute only picks the face; the bytes
        // themselves go to ShapeRun as they are.
        if (character < 0) character = kReplacementCharacter;
        if (ExtendsCluster(character)) continue;

        // A character that no face has goes to face 0, which shapes it to its missing glyph.
        const std::uint16_t face = FontStack::Get().FaceFor(character).value_or(0);
        const bool ownRun = NeedsOwnRun(character);
        // Where face 0 has both, the letter A followed by U+0915 still makes two runs, bytes [0,
        // 1) and [1, 4), since ownRun differs.
        if (face == runFace && ownRun == inOwnRun) continue;
        ShapeRun(text, runBegin, start, runFace, glyphs);
        runBegin = start;
        runFace = face;
        inOwnRun = ownRun;
    }
    ShapeRun(text, runBegin, end, runFace, glyphs);
}

bool Fonts::Covers(char32_t character) {
    return FontStack::Get().FaceFor(static_cast<UChar32>(character)).has_value();
}

GlyphField Fonts::Rasterize(GlyphId id) {
    const FT_Face face = FontStack::Get().Outlines(id.face);
    // The field is taken from the rendered bitmap: taken from the outline, it breaks where contours overlap.
    if (FT_Load_Glyph(face, id.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return {};
    // This refers to the slot's own bitmap, so after FT_Render_Glyph it describes the field, grown
    // by kSpread on each side: 20 x 30 pixels become 36 x 46.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A blank such as the space ends here with an empty field, the same answer as a failure;
    // GlyphAtlas packs neither.
    if (bitmap.width == 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) return {};

    GlyphField field{.width = static_cast<int>(bitmap.width),
                     .height = static_cast<int>(bitmap.rows),
                     .left = face->glyph->bitmap_left,
                     .top = face->glyph->bitmap_top};
    for (int row = 0; row < field.height; ++row) {
        // The pitch may exceed the width; copying only the width leaves the rows tightly packed,
        // as GlyphAtlas reads them.
        const std::uint8_t* first = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        field.pixels.insert(field.pixels.end(), first, first + field.width);
    }
    return field;
}

}  // namespace vorlane
