#include "game/content/smithy/EnchantListSlot.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Node.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

namespace {

constexpr Color kPickedGround{1, 0.85f, 0.35f, 1};

}  // namespace

void EnchantListSlot::SetEnchantInfo(const Tables::BuffData* buff) {
    buffTb = buff;
    if (!buff) return;
    const std::string name = UiManager::GetText(buff->nameKey);
    std::string range;
    // A flat row's range is the table's; the roll may add up to 5 on top. A rate keeps its first two decimals, so that
    // a small one (attack speed, 0.2 to 0.5 %) reads as it rolls rather than as "0 ~ 0%".
    if (!buff->coefficientMin.empty() && !buff->coefficientMax.empty()) {
        range = buff->valueType != 0
                    ? Format(" [71f33e]{0:#,0.##} ~ {1}[-]", buff->coefficientMin.front() * 100.0,
                             Utility::PercentText(buff->coefficientMax.front() * 100.0))
                    : Format(" [71f33e]+{0} ~ +{1}[-]", buff->coefficientMin.front(), buff->coefficientMax.front());
    }
    baseText = Format("{0}{1}", name, range);
    if (enchantInfoTxt) enchantInfoTxt->SetText(baseText);
    RefreshPick();
}

void EnchantListSlot::RefreshPick() {
    const Ref<UIEnchant> page = UIEnchant::Instance;
    const bool picked = buffTb && page && page->PickListOpen() && page->PickOptionKey() == buffTb->key;
    if (enchantInfoTxt) {
        enchantInfoTxt->SetText(
            picked ? Concat("[ffd54a]", UiText::Get("UiMsg_Enchant_PickMark", "[선택]", "[Picked]"), "[-] ", baseText)
                   : baseText);
    }
    if (!picked && !bgColorKept) return;
    if (!bg) bg = node->Get<Sprite>();
    if (!bg) return;
    if (!std::exchange(bgColorKept, true)) bgColor = bg->GetColor();
    bg->SetColor(picked ? kPickedGround : bgColor);
}

void EnchantListSlot::OnClick() {
    if (UIEnchant::Instance) UIEnchant::Instance->OnClickListOption(buffTb);
}

}  // namespace vorlane
