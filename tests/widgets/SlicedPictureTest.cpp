#include <gtest/gtest.h>

#include <memory>

#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "support/WidgetTest.h"
#include "widgets/DrawOrder.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kSide = 16;
constexpr float kBorder = 4;

/// A picture with borders whose pixels all differ, so that any texel read in the wrong place shows.
std::shared_ptr<Texture> Picture() {
    auto picture = std::make_shared<Texture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            picture->SetPixel(x, y,
                              Color32(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                                      static_cast<std::uint8_t>(128 + x * 4 - y * 4), 255));
        }
    }
    return picture;
}

class SlicedPictureTest : public WidgetTest {
protected:
    Ref<TextureWidget> Show(Vec2 size, Vec2 at, bool bordered = true) {
        const Ref<TextureWidget> widget = root->AddChild("Picture")->Add<TextureWidget>();
        widget->SetTexture(picture);
        if (bordered) widget->border = {kBorder, kBorder, kBorder, kBorder};
        widget->SetSize(size);
        widget->node->SetLocalPosition({at.x, at.y, 0});
        return widget;
    }

    static std::size_t TrianglesPainted() {
        DrawList2D list;
        PaintWidgets(list);
        return list.Indices().size() / 3;
    }

    std::shared_ptr<Texture> picture = Picture();
};

// Slices that the picture is spread over alike are drawn as one piece: a box as long as its picture along an axis
// needs no cut there. A box squeezed below its borders keeps its cuts, since its picture jumps over the middle.
TEST_F(SlicedPictureTest, NeighbouringSlicesSpreadAlikeAreOnePiece) {
    const struct {
        Vec2 size;
        std::size_t triangles;
    } cases[] = {
        {{kSide, kSide}, 2},  // at its own size: one piece
        {{40, kSide}, 6},     // stretched across: three columns, one row
        {{kSide, 40}, 6},     // stretched upward: one column, three rows
        {{40, 40}, 18},       // stretched both ways: all nine
        {{6, kSide}, 12},     // squeezed: two columns around an empty middle, and the rows scaled apart
    };
    for (const auto& [size, triangles] : cases) {
        const Ref<TextureWidget> widget = Show(size, {0, 0});
        EXPECT_EQ(TrianglesPainted(), triangles) << size.x << " x " << size.y;
        widget->node->Destroy();
    }
}

TEST_F(SlicedPictureTest, APictureAtItsOwnSizeLooksTheSameWithBordersOrWithout) {
    Screen::SetSize(1280, 720);
    Graphics::OpenOffscreen();
    Show({kSide, kSide}, {-100, 0});
    Show({kSide, kSide}, {100, 0}, false);
    App::StepFrame(true);
    const TexturePtr shot = Graphics::Capture();
    Graphics::Close();
    ASSERT_NE(shot, nullptr);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Vec2 drawn =
                At(-100 - kSide / 2.0f + static_cast<float>(x) + 0.5f, kSide / 2.0f - static_cast<float>(y) - 0.5f);
            const int column = static_cast<int>(drawn.x);
            const int row = 719 - static_cast<int>(drawn.y);
            ASSERT_EQ(shot->GetPixel(column, row), shot->GetPixel(column + 200, row)) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace vorlane
