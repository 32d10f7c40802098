// The widget tree of a product card, from the theme's pieces.

#include <tuple>
#include <utility>
#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/BMSlotTypes.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"

#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kSmall{232, 320};
constexpr Vec2 kLength{296, 456};
constexpr Vec2 kWidth{512, 280};
constexpr Vec2 kBuySize{184, 56};
constexpr float kItemPitch = 80;

}  // namespace

// Length leaves the switch for the shared return, so a value outside the three cases gets the tall
// size too.
Vec2 BMSlotBase::SizeOf(BMSlotType type) {
    switch (type) {
        case BMSlotType::Width: return kWidth;
        case BMSlotType::Small: return kSmall;
        case BMSlotType::Length: break;
    }
    return kLength;
}

// Builds the card with empty texts, which SetBMSlotInfo fills later. The type has to be one of the
// three cases below, because only they assign the cell that the rest of the function writes to.
Ref<BMSlotBase> BMSlotBase::Create(Ref<Node> parent, BMSlotType type, std::string name) {
    const Vec2 size = SizeOf(type);
    const auto card = Theme::Card(parent, std::move(name), {Vec2::Zero, size});
    Ref<BMLengthTypeSlot> tall;
    Ref<BMWidthTypeSlot> wide;
    Ref<BMSmallTypeSlot> small;
    Ref<BMSlotBase> cell;
    switch (type) {
        // The chained assignment keeps the cell both as the base type and as its own type. Just
        // one of tall, wide and small ends up set, and the layout branches further down test
        // which.
        case BMSlotType::Width: cell = wide = card.Object()->Add<BMWidthTypeSlot>(); break;
        case BMSlotType::Small: cell = small = card.Object()->Add<BMSmallTypeSlot>(); break;
        case BMSlotType::Length: cell = tall = card.Object()->Add<BMLengthTypeSlot>(); break;
    }
    cell->SlotType = type;

    // Places are measured from the card's centre and name the centre of each piece, so the edges
    // lie at plus and minus half the size: 160 and -160 on the small card.
    const float top = size.y / 2;
    const float bottom = -size.y / 2;
    // The wide card puts its picture on the left and its words beside it; the others stack them.
    const bool isWide = type == BMSlotType::Width;
    const float imageSize = isWide ? 176 : (type == BMSlotType::Small ? 120 : 176);
    // The picture's centre comes out at (-144, 16) on the wide card, (0, 44) on the small one and
    // (0, 76) on the tall one.
    const Vec2 imageAt = isWide ? Vec2{-size.x / 2 + 24 + imageSize / 2, 16}
                                : Vec2{0, top - (type == BMSlotType::Small ? 56 : 64) - imageSize / 2};
    // textX is the left edge of the words, not their centre. On the wide card it is -144 + 88 + 16
    // = -40 and the width is 256 + 40 - 16 = 280, so the column ends at 240, 16 short of the
    // card's edge, and its labels are centred on 100.
    const float textX = isWide ? imageAt.x + imageSize / 2 + 16 : -size.x / 2 + 16;
    const float textW = isWide ? size.x / 2 - textX - 16 : size.x - 32;

    cell->BMProductNameTxt =
        Theme::Heading(card, "Name", "", {isWide ? textX + textW / 2 : 0, top - 32, textW, 40}).Font(Theme::kBodyFont);
    cell->BMImage = Theme::Image(card, "Image", "goods_diamond", {imageAt, {imageSize, imageSize}});
    cell->BMBuyCountTxt =
        Theme::Caption(card, "BuyCount", "", {isWide ? textX + textW / 2 : 0, bottom + 12 + kBuySize.y + 18, textW, 28})
            .Tint(Theme::kMuted);

    const Vec2 buyAt = isWide ? Vec2{size.x / 2 - 16 - kBuySize.x / 2, bottom + 16 + kBuySize.y / 2}
                              : Vec2{0, bottom + 12 + kBuySize.y / 2};
    const auto buy = Theme::MainButton(card, "Buy", "", {buyAt, kBuySize}, CLICK_ON(cell, OnClickBuyBMProduct));
    cell->BuyPoroductBtn = buy;
    // The icon is centred on -64 and ends at -48, just where the 128 wide price label, centred on
    // 16, begins. Changing one of these numbers means changing the other.
    cell->BMCostImg = Theme::Icon(buy, "Cost", "com_item_jewel_001", {-kBuySize.x / 2 + 28, 0}, 32);
    cell->BMPriceTxt = Theme::Body(buy, "Price", "", {16, 0, kBuySize.x - 56, 40});

    // The wide card keeps its words' column clear: the mileage goes under the picture.
    const Vec2 mileageAt = isWide ? Vec2{imageAt.x, bottom + 30} : Vec2{size.x / 2 - 64, top - 72};
    const auto mileage = Theme::Plate(card, "Mileage", {mileageAt.x, mileageAt.y, 104, 36}).Hidden();
    cell->BMMiliegeObj = mileage;
    // FitMileagePlate finds this icon by the name "Icon" and reaches the plate as the label's
    // parent, so the name and the nesting have to stay.
    Theme::Icon(mileage, "Icon", "goods_mileage", {-34, 0}, 28);
    cell->BMMileageCount = Theme::Caption(mileage, "Count", "", {14, 0, 68, 30});

    // The plate starts hidden; ShowValueBadge decides on each refresh whether it appears.
    const auto valueBadge = [&](Pair2 at) {
        const auto badge = Theme::Plate(card, "Value", {at.x, at.y, 120, 36}).Tint(Theme::kGold).Hidden();
        return std::pair<Ref<Node>, Ref<Label>>{badge, Theme::Caption(badge, "Label", "", {0, 0, 112, 30})};
    };
    const auto itemStrip = [&](Place place) {
        return Ref<Grid>(Theme::List(card, "Items", place, {kItemPitch, kItemPitch}, Theme::Scroll::Horizontal));
    };
    if (tall) {
        std::tie(tall->BMRewardValueObj, tall->BMRewardValue) = valueBadge({-size.x / 2 + 76, top - 72});
        tall->ItemSlotGrid = itemStrip({0, bottom + kBuySize.y + 112, size.x - 24, kItemPitch});
        // The grid sits inside the scroll view that the list was built with, so the view is found
        // by walking up from the grid's node.
        tall->ItemScrollView = tall->ItemSlotGrid->node->GetInParents<ScrollView>();
        tall->BMRemoteDescTxt =
            Theme::Caption(card, "RemoteDesc", "", {0, bottom + kBuySize.y + 60, size.x - 24, 28}).Hidden();
    } else if (wide) {
        std::tie(wide->BMRewardValueObj, wide->BMRewardValue) = valueBadge({-size.x / 2 + 76, top - 20});
        wide->BMDescriptionTxt = Theme::Body(card, "Description", "", {textX + textW / 2, top - 88, textW, 64});
        wide->ItemSlotGrid = itemStrip({textX + textW / 2 - 8, bottom + kBuySize.y + 76, textW + 16, kItemPitch});
        wide->ItemScrollView = wide->ItemSlotGrid->node->GetInParents<ScrollView>();
    } else if (small) {
        // The small card has no item strip; one amount under the picture stands for its items.
        small->RewardItemCount =
            Theme::Heading(card, "RewardCount", "", {0, imageAt.y - imageSize / 2 - 18, size.x - 32, 32});
    }

    const auto lock = Theme::LockCover(card);
    cell->LockImg = lock;
    cell->UnLockRequirementTxt = Theme::Caption(lock, "Requirement", "", {0, -48, size.x - 32, 56});
    lock.Object()->SetActive(false);

    // The card is handed back switched off, so its empty texts stay unseen until it is activated.
    card.Object()->SetActive(false);
    return cell;
}

}  // namespace vorlane
