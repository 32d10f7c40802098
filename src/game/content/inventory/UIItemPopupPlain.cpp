/*
 * Fills the popup for things without equipment stats: materials, jewels, use items, pieces, party
 * members and skills. Each SetInfo overload returns early without a table row, leaving the popup
 * as it was. Otherwise it calls ShowPlain first, which resets the shared title, kind and
 * description, and then adds what its own kind needs. Jewels end in JewelCheck, which chooses the
 * buttons from the state of the smithy page that is open for that kind of stone.
 */
#include "base/Enum.h"
#include "base/Format.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/ItemSourceUi.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kTopPlainBanner = 5;

bool IsGem(const Tables::Jewel& row) {
    return row.JewelType == ToInt(JEWEL_TYPE::GEM);
}

// Gives an empty text when the buff row is missing. Coefficients are fractions shown as
// percentages: 0.05 and 0.1 become 5 and 10. A gem's format receives both, the lower first, while
// other stones receive just the upper value.
std::string Describe(const Tables::Jewel& row) {
    const Tables::BuffData* buff = Tables::BuffData::Get(row.JewelryBuff);
    if (!buff) return {};

    const std::string format = UiManager::GetText(row.Jeweldescription);
    const double most = Utility::AsWritten(ValueAt(buff->coefficientMax, 0) * 100);
    const double least = Utility::AsWritten(ValueAt(buff->coefficientMin, 0) * 100);
    const std::string text = IsGem(row) ? Format(format, least, most) : Format(format, most);
    const std::string heroNote = ZrTargetOptions::DescLine(&row);
    // The line break belongs to the hero note, so a stone without one gets no blank line at the
    // end.
    return CapNoteColor::Red(text) + (heroNote.empty() ? "" : "\n[ff9a6b]" + heroNote + "[-]");
}

/// The smithy's page for that kind of stone, while it is open.
Ref<UISmithy> OpenSocketPage(const Tables::Jewel* row) {
    Ref<UISmithy> page;
    switch (static_cast<JEWEL_TYPE>(row ? row->JewelType : 0)) {
        case JEWEL_TYPE::SOCKET: page = UIJewel::Instance; break;
        case JEWEL_TYPE::RUNE: page = UIRune::Instance; break;
        case JEWEL_TYPE::GEM: page = UIGem::Instance; break;
        case JEWEL_TYPE::NONE: break;
    }
    // The result is null when no case matched, the page has no instance or it is closed, so
    // callers need a single test.
    return page && page->IsOpen() ? page : nullptr;
}

}  // namespace

void UIItemPopup::ShowPlain(ITEM_POPUP_TYPE type, const std::string& name, int grade, std::string_view kindKey,
                            const std::string& description) {
    InitUI(type, MaterialItemObj);
    SetTitle(name, grade, kTopPlainBanner);
    MaterialItemTitleTxt->SetText(UiManager::GetText(kindKey));
    // All plain kinds share this label, so each show binds it anew, here to key 0. The material
    // overload binds its own key afterwards.
    ReforgeStoneExpiry::BindRemainLabel(MaterialItemValueTxt, 0);
    MaterialItemValueTxt->SetText(description);
    plainPage->ResetPosition();
}

// Grade 3 looks up "UI_INVENTORY_ITEM_GRADE_3". The party and skill overloads don't call this.
void UIItemPopup::ShowGrade(int grade) {
    ItemGradeTxt->SetText(UiManager::GetText(Format("UI_INVENTORY_ITEM_GRADE_{0}", grade)));
    ItemGradeTxt->node->SetActive(true);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenMaterial>& material, ITEM_POPUP_TYPE type) {
    const Tables::Material* row = material ? Tables::Material::Get(material->MaterialKey) : nullptr;
    if (!row) return;
    const std::string description = UiManager::GetText(row->MaterialDescription);
    ShowPlain(type, UiManager::GetText(row->MaterialName), row->MaterialGrade, "UI_INVENTORY_ITEM_MATERIAL",
              description);
    ShowGrade(row->MaterialGrade);
    TargetItem->SetMaterialInfo(material);
    // Has to come after ShowPlain, which would otherwise bind the label to key 0 again.
    ReforgeStoneExpiry::BindRemainLabel(MaterialItemValueTxt, row->key);
    ItemSourceUi::Apply(GetLocationTxt, row->key, row->GetLocation);
    // Comes after both the description and the source text are set, because it measures the
    // description to place the sources.
    PlaceSourcesUnderDescription();
    OfferSale(row->SellCost);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type) {
    const Tables::Jewel* row = jewel ? Tables::Jewel::Get(jewel->JewelKey) : nullptr;
    if (!row) return;
    ShowPlain(type, UiManager::GetText(row->JewelName), row->JewelGrade,
              IsGem(*row) ? "UI_INVENTORY_ITEM_GEM" : "UI_INVENTORY_ITEM_JEWEL", Describe(*row));
    ShowGrade(row->JewelGrade);
    TargetItem->SetJewelInfo(jewel);
    ItemSourceUi::Apply(GetLocationTxt, row->key, row->GetLocation);
    PlaceSourcesUnderDescription();
    JewelCheck(jewel, type);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenUseItem>& useItem, ITEM_POPUP_TYPE type) {
    const Tables::UseItem* row = useItem ? Tables::UseItem::Get(useItem->UseItemKey) : nullptr;
    if (!row) return;
    ShowPlain(type, UiManager::GetText(row->UseItemName), row->UseItemGrade, "UI_INVENTORY_ITEM_BOX",
              UiManager::GetText(row->UseItemxDescription));
    ShowGrade(row->UseItemGrade);
    TargetItem->SetSlotInfo(row->key);
    ItemSourceUi::Apply(GetLocationTxt, row->key, {});
    PlaceSourcesUnderDescription();
    ActiveBtnObj(kUse);
    // Follows ActiveBtnObj, as this button sits inside the set chosen there. A single item needs
    // no "use all".
    AllUseBtn->node->SetActive(useItem->Count > 1);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenPiece>& piece, ITEM_POPUP_TYPE type) {
    const Tables::Piece* row = piece ? Tables::Piece::Get(piece->PieceKey) : nullptr;
    if (!row) return;
    ShowPlain(type, UiManager::GetText(row->PieceName), row->PieceGrade, "UI_INVENTORY_ITEM_MATERIAL",
              UiManager::GetText(row->PieceDescription));
    ShowGrade(row->PieceGrade);
    TargetItem->SetPieceInfo(piece);
}

void UIItemPopup::SetInfo(const Tables::Party* row, ITEM_POPUP_TYPE type) {
    if (!row) return;
    ShowPlain(type, UiManager::GetText(row->Name), row->Grade,
              row->Job >= ToInt(PARTY_JOB::PET) ? "UI_PET" : "UI_MERCENARY", "");
    TargetItem->SetSlotInfo(row->key);
}

// The tier's name follows the skill's in brackets, in one colour above tier 1 and another
// otherwise. "Slash" at tier 2 with the tier name "B" gives "Slash [fffce3](B)[-]"; an empty tier
// name leaves just "Slash". The tier also serves as the grade for the title.
void UIItemPopup::SetInfo(const Tables::Skill* row, ITEM_POPUP_TYPE type) {
    if (!row) return;
    const std::string tier = SkillGradeText::Name(row->SkillTier);
    const char* tierFormat = row->SkillTier > 1 ? " [fffce3]({0})[-]" : " [eb8c40]({0})[-]";
    ShowPlain(type, UiManager::GetText(row->SkillName) + (tier.empty() ? "" : Format(tierFormat, tier)), row->SkillTier,
              "UI_SKILL", "");
    TargetItem->SetSkillInfo(row);
}

void UIItemPopup::JewelCheck(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type) {
    if (!jewel) return;
    // Stored before the early return, since CloseHostPanel later uses it to pick the panel to
    // close.
    openPopupType = type;
    if (type == ITEM_POPUP_TYPE::CHAR_INFO) return;
    // The sell button lies outside the button sets, so ActiveBtnObj is not relied on to hide it.
    SellBtnObj->SetActive(false);

    const Tables::Jewel* row = Tables::Jewel::Get(jewel->JewelKey);
    // Only the ETC type looks for a smithy page; the other types that get here end with no
    // buttons. The tests then run in order: a stone already in use can be taken off, an empty page
    // takes it, and a page that is not empty offers a replacement only if a socket is picked.
    const Ref<UISmithy> page = type == ITEM_POPUP_TYPE::ETC ? OpenSocketPage(row) : nullptr;
    if (!page) {
        ActiveBtnObj(kNoButtons);
    } else if (page->isEquip(jewel->JewelKey)) {
        ActiveBtnObj(kTakeOff);
    } else if (JewelSocketEmpty(row)) {
        ActiveBtnObj(kPutOn);
    } else {
        ActiveBtnObj(JewelSocketPicked(row) ? kReplace : kNoButtons);
    }
}

bool UIItemPopup::JewelSocketEmpty(const Tables::Jewel* row) {
    const Ref<UISmithy> page = OpenSocketPage(row);
    return page && page->isEmpty();
}

bool UIItemPopup::JewelSocketPicked(const Tables::Jewel* row) {
    const Ref<UISmithy> page = OpenSocketPage(row);
    // SelectSocket is -1 while no socket is chosen. With a target and SelectSocket 2 this is true,
    // so JewelCheck offers the replacement.
    return page && page->Target() && page->SelectSocket != -1;
}

}  // namespace vorlane
