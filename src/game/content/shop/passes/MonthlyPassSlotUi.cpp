#include "game/content/shop/MonthlyPassSlotUi.h"

#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kLabelAt{0, -95};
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
        if (!card.BMBuyCountTxt) return;
        label = Theme::Caption(card.node, LABEL_NAME, "", {kLabelAt.x, kLabelAt.y, kLabelWidth, 0})
                    .Font(kLabelFont)
                    .Fit(Overflow::GrowHeight)
                    .Depth(kLabelDepth);
    }
    std::string text = Utility::GetText(row->BM_Description_Text);
    if (row->key == MonthlyPassManager::GOBLIN_BM)
        text = "[FFD27A]" + Utility::GetText("UI_Store_MPass_FirstDiscount") + "[-]\n" + text;
    label->SetText(text);
    label->node->SetActive(true);
}

}  // namespace vorlane
