// How each kind of thing looks in a cell.
#include "game/ui/cells/ItemSlot.h"

#include <algorithm>
#include <array>

#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemKind.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

/// The lowest grade has no frame of its own.
constexpr int kPlainGrade = 1;
constexpr int kHighestQuality = 7;
// Jobs from this one up are pets, those below it mercenaries; FillByKey chooses the setter by it.
constexpr int kFirstPetJob = 9;
/// Materials above this key are pieces of something.
constexpr int kLastWholeMaterial = 3000;

// Subtracted from an item's job to give the badge's index: job 2 is entry 0, job 6 entry 4.
constexpr int kFirstCompanionItemJob = 2;
constexpr std::array kCompanionItemBadges = {"com_character_job_icon001", "com_character_job_icon002",
                                             "com_character_job_icon003", "icon_inven_d002", "icon_inven_d003"};

AccountManager& Account() {
    return *AccountManager::Instance();
}

template <class Record>
bool IsOwned(const std::shared_ptr<Record>& record) {
    return record && record->isGet;
}

std::shared_ptr<TicketData> FindTicket(const Tables::Ticket& row) {
    for (const auto& [type, tickets] : Account().TicketDic) {
        if (type == row.TicketType) return FindRecord(tickets, &TicketData::TicketKey, row.key);
    }
    return nullptr;
}

/// A socketing screen marks the kinds of jewel that it does not take.
bool IsRefusedByOpenScreen(JEWEL_TYPE type) {
    // A type outside SOCKET to GEM is never refused. With the RUNE screen up, a GEM is refused and
    // SetJewelInfo puts the lock on it.
    if (!UiManager::Instance || type < JEWEL_TYPE::SOCKET || type > JEWEL_TYPE::GEM) return false;
    switch (UiManager::Instance->PopupType) {
        case FULL_POPUP_TYPE::RUNE: return type != JEWEL_TYPE::RUNE;
        case FULL_POPUP_TYPE::GEM: return type != JEWEL_TYPE::GEM;
        case FULL_POPUP_TYPE::JEWEL: return type != JEWEL_TYPE::SOCKET;
        default: return false;
    }
}

bool IsOpen(const Ref<UIPopup>& popup) {
    return popup && popup->IsOpen();
}

}  // namespace

// ---- Shared steps ----

void ItemSlot::InitTarget() {
    // Assigning through the base resets the targets alone and keeps the cell's widgets. A setter
    // must call this before it stores its own target.
    static_cast<ItemSlotTargets&>(*this) = {};
}

void ItemSlot::InitUI() {
    // Covers what ShowPlain leaves alone: the costume's picture, the awakening stars and the
    // dimming.
    SetShown(IconCostumeImg, false);
    SetAwakenStars(0);
    SetAwakenDim(false);
}

/// An icon and its count, without any badge. An empty name hides the icon.
void ItemSlot::ShowPlain(std::string_view icon, int count) {
    // Setters call this before they show a badge or a lock of their own, since it hides those that
    // an earlier content may have left.
    InitItem();
    SetShown(EnhanceCountTxt, false);
    SetShown(QualityImg, false);
    SetShown(ColleagueItemImg, false);
    SetShown(EquipedObj, false);
    SetShown(LockObj, false);
    SetShown(PieceIconObj, false);

    SetShown(IconImg, !icon.empty());
    ImmortalIcons::Apply(IconImg, icon);
    ShowCount(count, count > 1);
}

/// A count reads whole where it fits the cell at the least font size. A larger one takes the short form of big numbers,
/// and keeps only its highest group when both groups are still too wide, without its "x" when even that is: the
/// description box gives the whole count.
void ItemSlot::ShowCount(std::int64_t count, bool shown, bool grouped) {
    if (countForTheEye && !FrameLoop::PicturesMade()) {
        // Fitting tries the count's texts at the label's sizes, which is their shaping.
        countAwaited = AwaitedCount{count, grouped};
        HearLooks();
    } else {
        // Drops a count that still waits, or the listener would later write it over this newer
        // one.
        countAwaited.reset();
        FitCount(count, grouped);
    }
    SetShown(CountTxt, shown);
}

void ItemSlot::FitCount(std::int64_t count, bool grouped) {
    // A count of 12345 is tried first as "x 12,345" when grouped and as "x 12345" when not.
    UiParts::FitCount(*CountTxt, Format(grouped ? "x {0:#,0}" : "x {0}", count), Utility::ToPowerString(count), "x ",
                      COUNT_LEAST_FONT);
}

void ItemSlot::HearLooks() {
    // The exchange gives the old value, so the listener is added once however often counts have to
    // wait.
    if (std::exchange(hearsLooks, true)) return;
    FrameLoop::Sight().Add(Ref<ItemSlot>(this), [this] {
        // Taking the awaited count clears it, so a later call of the listener does nothing until
        // ShowCount stores another.
        if (const auto awaited = std::exchange(countAwaited, std::nullopt)) FitCount(awaited->count, awaited->grouped);
    });
}

void ItemSlot::OnCloned() {
    // The original's listener fits the original's count: a copy that waits listens for itself.
    hearsLooks = false;
    if (countAwaited) HearLooks();
}

void ItemSlot::ShowGradeFrame(int grade, bool shown) {
    SetShown(GradeImg, shown);
    // Grades below 1, such as 0, take the frame of grade 1. A hidden frame keeps its old picture.
    if (shown) ImmortalIcons::Apply(GradeImg, ImmortalIcons::GradeBgName(std::max(grade, kPlainGrade)));
}

void ItemSlot::HideBorders() {
    for (const Ref<UiEffect>& border : BoxBorderSpineList) {
        border->Stop();
        SetShown(border, false);
    }
}

void ItemSlot::SetEmpty() {
    InitTarget();
    ShowPlain({}, 0);
    ShowGradeFrame(0, false);
    SetShown(SelectObj, false);
    SetShown(NewObj, false);
    SetShown(CombiningEnableNoticeObj, false);
    SetShown(IconCostumeImg, false);
    SetAwakenStars(0);
    if (ItemText) ItemText->SetText("");
}

bool ItemSlot::isEmpty() const {
    // Goods, companions and skills keep their targets in other fields, so a cell that shows one of
    // them counts as empty by this test.
    return !targetItem && !targetJewel && !targetMaterial && !targetPiece && !targetUseitem;
}

// ---- By key ----

void ItemSlot::SetSlotInfo(int key, int count, std::string_view itemText) {
    // Several setters by table row, such as those for equipment and materials, store their target
    // without clearing the rest, so the old targets go here first.
    InitTarget();
    InitUI();
    if (ItemText) {
        ItemText->SetText(itemText);
        SetShown(ItemText, !itemText.empty());
    }
    // With no key the icon and its frame stay as they were; SetReward calls SetEmpty first and so
    // gets a blank cell.
    if (key < 1) return;

    FillByKey(key, count);
    HideBorders();
}

void ItemSlot::FillByKey(int key, int count) {
    // Key 250 goes to the jewels, 2500 to the materials, 20000 to the equipment and 150000 to the
    // companions.
    switch (KindOfKey(key)) {
        case ItemKind::Goods: SetGoodsInfo(Tables::Goods::Get(key), count); break;
        case ItemKind::Material: SetMaterialInfo(Tables::Material::Get(key), count); break;
        case ItemKind::Equipment: SetItemInfo(Tables::Item::Get(key), count, false); break;
        case ItemKind::Piece: SetPieceInfo(Tables::Piece::Get(key), count); break;
        case ItemKind::UseItem: SetUseItemInfo(Tables::UseItem::Get(key), count); break;
        case ItemKind::Relic: SetRelicInfo(Tables::Hallows::Get(key), count); break;
        case ItemKind::Skill: SetSkillInfo(Tables::Skill::Get(key), count); break;
        case ItemKind::Profile: SetCharacterProfileInfo(Tables::CharacterProfile::Get(key), count); break;
        case ItemKind::Jewel:
            // The row is checked here, so an unknown key leaves the icon as it was instead of
            // reaching the setter, which would hide it and log an error.
            if (const auto* row = Tables::Jewel::Get(key)) SetJewelInfo(row, count);
            break;
        case ItemKind::Ticket:
            if (const auto* row = Tables::Ticket::Get(key)) SetTicketInfo(FindTicket(*row), count);
            break;
        case ItemKind::Costume:
            if (const auto* row = Tables::CostumeItem::Get(key)) SetCostumeInfo(row, count);
            break;
        case ItemKind::Companion:
            if (const auto* row = Tables::Party::Get(key)) {
                row->Job >= kFirstPetJob ? SetPetInfo(row, count) : SetMercenaryInfo(row, count);
            }
            break;
        case ItemKind::None: break;
    }
}

void ItemSlot::SetReward(int key, std::int64_t count) {
    // The setters take an int. With a 32-bit int, a count of 3,000,000,000 goes to them as
    // 2,147,483,647, and the comparison below then has the full count written over it.
    const int limited = SaturatingCast<int>(count);
    SetEmpty();
    SetSlotInfo(key, limited);
    // Only goods come in such amounts; they keep the separators that their setter gives them.
    if (count > limited) ShowCount(count, true, KindOfKey(key) == ItemKind::Goods);
}

// ---- Equipment ----

void ItemSlot::SetItemInfo(std::shared_ptr<InvenItem> item, int count) {
    if (!item) return;
    InitItem();
    // This fills the cell from the table and resets the enhancement text, the stars and
    // targetInvenItem, so the record's own values must come after it.
    SetSlotInfo(item->ItemKey, count);

    EnhanceCountTxt->SetText(Format("+{0}", item->EnhanceCount));
    SetShown(EnhanceCountTxt, item->EnhanceCount >= 1 && !ItemProtect::IsWing(targetItem));
    SetAwakenStars(item->AwakenCount);
    // Stored last: the move empties item, which the lines above still read, and the record given
    // replaces the one that the table setter looked up by key.
    targetInvenItem = std::move(item);
}

void ItemSlot::SetItemInfo(const Tables::Item* item, int count, bool showAwaken) {
    if (!item) return;
    InitUI();
    targetItem = item;
    // The record found by key, or null while there is no inventory window; without it the cell
    // shows no stars.
    targetInvenItem = UIInventory::Instance ? UIInventory::Instance->GetItem(item->key) : nullptr;
    targetGrade = item->ItemGrade;

    ShowPlain(item->ItemIcon, count);
    ShowGradeFrame(item->ItemGrade, item->ItemGrade != kPlainGrade);
    SetShown(LockObj, count < 1);
    EnhanceCountTxt->SetText("");
    ShowEquipmentBadges(*item);
    SetAwakenStars(showAwaken && targetInvenItem ? targetInvenItem->AwakenCount : 0);
    DimUnlessAwakenable(item->key);
}

void ItemSlot::ShowEquipmentBadges(const Tables::Item& item) {
    // Job 1 gives -1 and hides the badge; job 2 gives 0. Past the last entry the badge shows but
    // keeps its picture, and the bounds check keeps at() from throwing.
    const int badge = item.Job - kFirstCompanionItemJob;
    SetShown(ColleagueItemImg, badge >= 0);
    if (badge >= 0 && badge < std::ssize(kCompanionItemBadges)) {
        ColleagueItemImg->SetSprite(kCompanionItemBadges.at(badge));
    }

    SetShown(QualityImg, true);
    // The key's last digit is the quality: key 20013 gives icon_class_a003, a digit of 0 counts as
    // 1, and 8 or 9 as 7.
    ImmortalIcons::Apply(QualityImg, Format("icon_class_a00{0}", std::clamp(item.key % 10, 1, kHighestQuality)));
}

// ---- Stacks ----

void ItemSlot::SetMaterialInfo(std::shared_ptr<InvenMaterial> material, int count) {
    InitUI();
    InitTarget();
    // The table setter called next does not clear the targets, so this record survives it; the
    // jewel, piece and use item setters rely on the same order.
    targetInvenMaterial = material;
    if (material) SetMaterialInfo(Tables::Material::Get(material->MaterialKey), count);
}

void ItemSlot::SetMaterialInfo(const Tables::Material* material, int count) {
    if (!material) return;
    InitUI();
    targetMaterial = material;
    targetGrade = material->MaterialGrade;
    ShowPlain(material->MaterialIcon, count);
    ShowGradeFrame(targetGrade, targetGrade != kPlainGrade);
    SetShown(PieceIconObj, material->key > kLastWholeMaterial);
}

void ItemSlot::SetJewelInfo(std::shared_ptr<InvenJewel> jewel, int count) {
    InitUI();
    InitTarget();
    targetInvenJewel = jewel;
    if (jewel) {
        SetJewelInfo(Tables::Jewel::Get(jewel->JewelKey), count);
    } else {
        SetShown(IconImg, false);
    }
}

void ItemSlot::SetJewelInfo(const Tables::Jewel* jewel, int count) {
    InitUI();
    if (!jewel) {
        SetShown(IconImg, false);
        Debug::LogError("[ItemSlot] SetJewelInfo: Jewel 테이블 조회 null — 슬롯 비움(버전 불일치/로딩 경합 의심)");
        return;
    }

    const auto type = static_cast<JEWEL_TYPE>(jewel->JewelType);
    targetJewel = jewel;
    targetGrade = jewel->JewelGrade;
    ShowPlain(jewel->JewelIcon, count);
    ShowGradeFrame(targetGrade, targetGrade != kPlainGrade);
    if (type == JEWEL_TYPE::GEM) IconImg->SetColor(GemTint::Of(jewel->key));
    // Here the lock marks a jewel that the open screen refuses, not one that is not owned. It must
    // follow ShowPlain, which hides the lock.
    SetShown(LockObj, IsRefusedByOpenScreen(type));
}

void ItemSlot::SetPieceInfo(std::shared_ptr<InvenPiece> piece, int count) {
    InitUI();
    InitTarget();
    targetInvenPiece = piece;
    if (piece) SetPieceInfo(Tables::Piece::Get(piece->PieceKey), count);
}

void ItemSlot::SetPieceInfo(const Tables::Piece* piece, int count) {
    if (!piece) return;
    InitUI();
    targetPiece = piece;
    targetGrade = piece->PieceGrade;
    ShowPlain(piece->PieceIcon, count);
    // Writes the count again with separators over the plain one from ShowPlain: where it fits,
    // 12345 turns from "x 12345" into "x 12,345".
    ShowCount(count, count > 1, true);
    ShowGradeFrame(targetGrade, true);
    SetShown(PieceIconObj, true);
}

void ItemSlot::SetUseItemInfo(std::shared_ptr<InvenUseItem> itemBox, int count) {
    InitUI();
    InitTarget();
    targetInvenUseItem = itemBox;
    if (itemBox) SetUseItemInfo(Tables::UseItem::Get(itemBox->UseItemKey), count);
}

void ItemSlot::SetUseItemInfo(const Tables::UseItem* itemBox, int count) {
    if (!itemBox) return;
    InitUI();
    targetUseitem = itemBox;
    ShowPlain(itemBox->UseItemIcon, count);
    ShowGradeFrame(itemBox->UseItemGrade, itemBox->UseItemGrade != kPlainGrade);
}

void ItemSlot::SetGoodsInfo(const Tables::Goods* goods, int count) {
    if (!goods) return;
    InitUI();
    InitTarget();
    targetGoods = goods;
    ShowPlain(goods->GoodsIcon, count);
    ShowCount(count, count > 1, true);
    ShowGradeFrame(0, false);
}

void ItemSlot::SetTicketInfo(const std::shared_ptr<TicketData>& ticket, int count) {
    InitUI();
    // The picture needs a ticket record: without one, or with a key that is not in the table, the
    // cell keeps the icon and count it had.
    const Tables::Ticket* row = ticket ? Tables::Ticket::Get(ticket->TicketKey) : nullptr;
    if (!row) return;
    targetTicketTb = row;
    ShowPlain(row->TicketIcon, count);
    ShowGradeFrame(0, false);
}

// ---- Relics, costumes and profile pictures ----

void ItemSlot::SetRelicInfo(const Tables::Hallows* hallows, int count) {
    if (!hallows) return;
    InitUI();
    ShowPlain(hallows->Hallows_Icon, count);
    ShowGradeFrame(hallows->Hallows_Grade, true);
    SetShown(LockObj, count < 1);
}

void ItemSlot::SetCostumeInfo(const std::shared_ptr<InvenCostume>& costume) {
    // A costume given by its record shows no grade frame and leaves targetGrade alone; one given
    // by its table row is framed unless it is of the plain grade.
    if (const auto* row = costume ? Tables::CostumeItem::Get(costume->key) : nullptr) ShowCostume(*row, false);
}

void ItemSlot::SetCostumeInfo(const Tables::CostumeItem* costume, int /*count*/) {
    if (!costume) {
        SetEmpty();
        return;
    }
    targetGrade = costume->ItemGrade;
    ShowCostume(*costume, costume->ItemGrade != kPlainGrade);
}

void ItemSlot::ShowCostume(const Tables::CostumeItem& row, bool framed) {
    InitUI();
    targetItem = nullptr;
    targetCostumeTb = &row;
    // Hides the usual icon and the count, as a costume has an image of its own. InitUI has hidden
    // that image, so it is shown after both.
    ShowPlain({}, 0);
    ShowGradeFrame(row.ItemGrade, framed);
    SetShown(IconCostumeImg, true);
    ImmortalIcons::Apply(IconCostumeImg, row.ItemIcon);
}

void ItemSlot::SetCharacterProfileInfo(const Tables::CharacterProfile* profile, int /*count*/) {
    if (!profile) return;
    InitUI();
    ShowPlain(profile->Profile_Icon, 0);
    ShowGradeFrame(0, false);
}

// ---- Companions and skills ----

void ItemSlot::ShowCompanion(const Tables::Party& row, int count) {
    InitUI();
    InitTarget();
    targetGrade = row.Grade;
    ShowPlain(row.Icon, count);
    // An immortal companion takes the frame of IMMORTAL_GRADE, while targetGrade keeps the grade
    // of its row.
    ShowGradeFrame(CostumeRevealGate::IsImmortalParty(row.key) ? ItemProtect::IMMORTAL_GRADE : row.Grade, true);
}

void ItemSlot::ShowMercenary(const Tables::Party& row, int count) {
    ShowCompanion(row, count);
    // Set after ShowCompanion, which clears the targets; the pet setters keep the same order.
    targetMer = &row;
    SetShown(MerJobIcon, true);
    MerJobIcon->SetSprite(Format("com_character_job_icon00{0}", row.Job));
}

void ItemSlot::ShowSkill(const Tables::Skill& row, int count) {
    InitUI();
    InitTarget();
    targetSkill = &row;
    targetGrade = row.SkillTier;
    // The usual icon and the grade frame stay hidden for a skill: its own picture and a border by
    // tier take their place.
    ShowPlain({}, count);
    ShowGradeFrame(0, false);
    SetShown(skillImg, true);
    skillImg->SetSprite(row.SkillListIcon);
    SetShown(skillBackImg, true);
    SkillGradeText::ApplyBorder(skillBackImg, row.SkillTier);
}

/// Where rewards are drawn or unboxed, one that is owned already turns into pieces.
void ItemSlot::ShowNewOrPiece(bool owned) {
    // With neither window open the piece badge stays hidden by ShowPlain, and NewObj keeps the
    // state it had.
    if (!IsOpen(UISummonRenewal::Instance) && !IsOpen(UIInventory::Instance)) return;
    SetShown(PieceIconObj, owned);
    SetShown(NewObj, !owned);
}

void ItemSlot::SetMercenaryInfo(int key, bool isOtherInfo) {
    const Tables::Party* row = Tables::Party::Get(key);
    if (!row) return;
    ShowMercenary(*row, 0);
    targetMerInfo = FindRecord(Account().MercenaryList, &MercenaryInfo::MercenaryKey, key);
    // With isOtherInfo the lock stays off whether or not the account owns the mercenary.
    SetShown(LockObj, !isOtherInfo && !IsOwned(targetMerInfo));
}

void ItemSlot::SetMercenaryInfo(const Tables::Party* mercenary, int count) {
    if (!mercenary) return;
    ShowMercenary(*mercenary, count);
    ShowNewOrPiece(IsOwned(FindRecord(Account().MercenaryList, &MercenaryInfo::MercenaryKey, mercenary->key)));
}

void ItemSlot::SetPetInfo(int key, int count, bool isOtherInfo) {
    constexpr int kFirstShownCount = 3;
    const Tables::Party* row = Tables::Party::Get(key);
    if (!row) return;
    ShowCompanion(*row, count);
    // Overrides the rule of ShowPlain, which shows counts from 2 up: here a count of 2 stays
    // hidden and 3 is the first shown.
    SetShown(CountTxt, count >= kFirstShownCount);
    targetPet = row;
    targetPetInfo = FindRecord(Account().PetList, &PetInfo::PetKey, key);
    SetShown(LockObj, !isOtherInfo && !IsOwned(targetPetInfo));
}

void ItemSlot::SetPetInfo(const Tables::Party* pet, int count) {
    if (!pet) return;
    ShowCompanion(*pet, count);
    targetPet = pet;
    ShowNewOrPiece(IsOwned(FindRecord(Account().PetList, &PetInfo::PetKey, pet->key)));
}

void ItemSlot::SetSkillInfo(int key, bool isOtherInfo) {
    const Tables::Skill* row = Tables::Skill::Get(key);
    if (!row) return;
    // ShowSkill hides the piece badge through ShowPlain, so its state is read before that call and
    // put back after it.
    const bool hadPieceBadge = PieceIconObj->ActiveSelf();
    ShowSkill(*row, 0);
    SetShown(PieceIconObj, hadPieceBadge);
    targetSkillInfo = FindRecord(Account().SkillInfoList, &SkillInfo::key, key);
    SetShown(LockObj, !isOtherInfo && !IsOwned(targetSkillInfo));
}

void ItemSlot::SetSkillInfo(const Tables::Skill* skill, int count) {
    if (!skill) return;
    ShowSkill(*skill, count);
    ShowNewOrPiece(IsOwned(FindRecord(Account().SkillInfoList, &SkillInfo::key, skill->key)));
    // Removes the handlers of press and release, so a cell filled this way no longer reacts to
    // those added before; handlers that are wanted must be added after this call.
    button->onPress.Clear();
    button->onRelease.Clear();
}

}  // namespace vorlane
