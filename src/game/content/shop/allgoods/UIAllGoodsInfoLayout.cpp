#include "game/content/missions/UprightGrowth.h"
#include "game/content/shop/UIAllGoodsInfo.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Narrow enough for an upright screen, where the window only grows taller.
constexpr Vec2 kWindow{680, 640};
constexpr float kInner = 632;
constexpr Vec2 kRow{kInner, 96};
constexpr Place kList{0, -24, kInner, 528};

}  // namespace

void UIAllGoodsInfo::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    const auto window =
        Theme::ModalWindow(this, "Window", "UI_Goods_List_Title"_key, kWindow, CLICK(ManagerClosePopup));
    const auto listBack = Theme::Inset(window, "ListBack", {kList.center, Vec2(kList.size) + Vec2(8, 8)});
    GoodsInfoSlotGrid = Theme::List(window, "Goods", kList, kRow);
    ScrollView = GoodsInfoSlotGrid->node->GetInParents<class ScrollView>();

    // The row that each entry copies; its holder stays hidden.
    const auto holder = Theme::Group(window, "Template").Hidden();
    const auto card = Theme::Card(holder, "GoodsInfoSlot", {{}, kRow - Vec2(8, 8)});
    const Ref<AllGoodsInfoSlot> row = card->node->Add<AllGoodsInfoSlot>();
    const auto iconBack = Theme::Plate(card, "IconBack", {-264, 0, 72, 72});
    row->GoodsIcon = Theme::Icon(iconBack, "Icon", "goods_gold", {}, 60);
    // The count stands on the name's line, so that the description has the card's width: in the longer languages it
    // takes two lines of it at the theme's size.
    row->GoodsName = Theme::Body(card, "Name", "", {-48, 20, 344, 28}).Left().Lines(1).Tint(Theme::kTitle);
    row->GoodsCountTxt = Theme::Heading(card, "Count", "", {220, 20, 176, 32}).Right().Lines(1);
    row->GoodsDec = Theme::Caption(card, "Description", "", {44, -14, 528, 40}).Left().Lines(2).Tint(Theme::kMuted);
    GoodsInfoSlotObj = card;

    node->Add<UprightGrowth>()->Set(window, kWindow, GoodsInfoSlotGrid, listBack, {}, {});
}

}  // namespace vorlane
