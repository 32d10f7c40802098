/*
 * Puts the product's description on the shop card of a pass that is not of the daily kind. The
 * first call makes the label and moves the picture out of its way; later calls find that label by
 * its name and only set the text anew.
 */
#include "game/content/shop/MonthlyPassSlotUi.h"

#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

/// A pass card's picture is smaller, and its line stands between it and the items.
constexpr Vec2 kLabelAt{0, 27};
constexpr float kPictureSize = 120;
constexpr float kPictureTop = 52;
constexpr float kLabelWidth = 230;
constexpr int kLabelFont = 18;
constexpr int kLabelDepth = 110;

}  // namespace

void MonthlyPassSlotUi::Apply(BMSlotBase& card) {
    const Tables::BM* row = card.BmTables;
    if (!row) return;
    const MonthlyPassManager::Def* pass = MonthlyPassManager::Find(row->key);
    if (!pass || pass->kind == MonthlyPassManager::Kind::Daily) return;

    // The card's own node holds the line: on the item strip it would cover the items.
    Ref<Label> label = card.node->Find<Label>(LABEL_NAME);
    if (!label) {
        // A card without this label is left as it is.
        if (!card.BMBuyCountTxt) return;
        const float top = UiElement::Of(card.node)->Size().y / 2;
        if (card.BMImage) {
            UiElement::Of(card.BMImage->node)->SetSize({kPictureSize, kPictureSize});
            // Puts the picture's upper edge kPictureTop below the card's: on a card 400 high, top
            // is 200 and the centre lands at 200 - 52 - 60 = 88.
            card.BMImage->node->SetLocalPosition({0, top - kPictureTop - kPictureSize / 2, 0});
        }
        label = Theme::Caption(card.node, LABEL_NAME, "", {kLabelAt.x, kLabelAt.y, kLabelWidth, 0})
                    .Font(kLabelFont)
                    .Fit(Overflow::GrowHeight)
                    .Depth(kLabelDepth);
    }
    std::string text = Utility::GetText(row->BM_Description_Text);
    // This one product gets a coloured line above its description.
    if (row->key == MonthlyPassManager::GOBLIN_BM)
        text = "[FFD27A]" + Utility::GetText("UI_Store_MPass_FirstDiscount") + "[-]\n" + text;
    label->SetText(text);
    label->node->SetActive(true);
}

}  // namespace vorlane
