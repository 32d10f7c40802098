// The widget tree of a product card, from the theme's pieces.

#include "game/content/shop/BMSlotBase.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kSmall{232, 300};
constexpr Vec2 kLength{296, 456};
constexpr Vec2 kWidth{600, 280};
constexpr Vec2 kBuySize{184, 56};

}  // namespace

Vec2 BMSlotBase::SizeOf(BMSlotType type) {
    switch (type) {
        case BMSlotType::Width: return kWidth;
        case BMSlotType::Small: return kSmall;
        case BMSlotType::Length: break;
    }
    return kLength;
}

Ref<BMSlotBase> BMSlotBase::Create(Ref<Node> parent, BMSlotType type, std::string name) {
    const Vec2 size = SizeOf(type);
    const auto card = Theme::Card(parent, std::move(name), {Vec2::Zero, size});
    const Ref<BMSlotBase> cell = card.Object()->Add<BMSlotBase>();
    cell->SlotType = type;

    const float top = size.y / 2;
    const float bottom = -size.y / 2;
    // The wide card puts its picture on the left and its words beside it; the others stack them.
    const bool wide = type == BMSlotType::Width;
    const float imageSize = wide ? 176 : (type == BMSlotType::Small ? 120 : 176);
    const Vec2 imageAt = wide ? Vec2{-size.x / 2 + 24 + imageSize / 2, 16} : Vec2{0, top - 64 - imageSize / 2};
    const float textX = wide ? imageAt.x + imageSize / 2 + 16 : -size.x / 2 + 16;
    const float textW = wide ? size.x / 2 - textX - 16 : size.x - 32;

    cell->BMProductNameTxt =
        Theme::Heading(card, "Name", "", {wide ? textX + textW / 2 : 0, top - 32, textW, 40}).Font(Theme::kBodyFont);
    cell->BMImage = Theme::Image(card, "Image", "goods_diamond", {imageAt, {imageSize, imageSize}});
    cell->BMBuyCountTxt =
        Theme::Caption(card, "BuyCount", "", {wide ? textX + textW / 2 : 0, bottom + kBuySize.y + 32, textW, 28})
            .Tint(Theme::kMuted);

    const Vec2 buyAt = wide ? Vec2{size.x / 2 - 16 - kBuySize.x / 2, bottom + 16 + kBuySize.y / 2}
                            : Vec2{0, bottom + 12 + kBuySize.y / 2};
    const auto buy = Theme::MainButton(card, "Buy", "", {buyAt, kBuySize}, CLICK_ON(cell, OnClickBuyBMProduct));
    cell->BuyPoroductBtn = buy;
    cell->BMCostImg = Theme::Icon(buy, "Cost", "com_item_jewel_001", {-kBuySize.x / 2 + 28, 0}, 32);
    cell->BMPriceTxt = Theme::Body(buy, "Price", "", {16, 0, kBuySize.x - 56, 40});

    const auto mileage = Theme::Plate(card, "Mileage", {size.x / 2 - 64, top - 72, 104, 36}).Hidden();
    cell->BMMiliegeObj = mileage;
    Theme::Icon(mileage, "Icon", "goods_mileage", {-34, 0}, 28);
    cell->BMMileageCount = Theme::Caption(mileage, "Count", "", {14, 0, 68, 30});

    const auto lock = Theme::LockCover(card);
    cell->LockImg = lock;
    cell->UnLockRequirementTxt = Theme::Caption(lock, "Requirement", "", {0, -48, size.x - 32, 56});
    lock.Object()->SetActive(false);

    card.Object()->SetActive(false);
    return cell;
}

}  // namespace vorlane
