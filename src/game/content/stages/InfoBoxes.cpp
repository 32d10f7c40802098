/*
 * Builds and fills the two info boxes, one for things and one for monsters, along with the element
 * texts, portrait and dark strip they use. Each Create lays out a frame with a close button, adds
 * the box as a component to the frame's node and keeps references to its parts; the Show methods
 * later put new content into those same parts. ThingInfoBox::Show turns whichever kind of thing
 * the cell holds into one common call of Fill, while both ways of showing a monster begin with
 * ShowPicture.
 */
#include "game/content/stages/InfoBoxes.h"

#include "base/Format.h"

#include <array>

#include "game/content/inventory/CapNoteColor.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Indexed by the element's number itself, from 0 to 6.
constexpr std::array kElementColors = {"C7C3BF", "E54F2C", "3357D7", "FFC13D", "11A017", "FFFFFF", "383040"};
// Indexed by grade minus 1. Its length also sets the highest grade that ExtrasOf and Fill accept,
// so a colour added here admits one more grade in both.
constexpr std::array kGradeColors = {"442d15", "05870c", "355cee", "8d32cd", "fdd322",
                                     "fa5d18", "fef9d6", "ff59f1", "ff9333"};
constexpr int kAttackAbility = 1;
constexpr int kDefenceAbility = 4;

/// What equipment of one grade comes with.
struct Extras {
    int accessoryStats = 0;
    int stats = 0;
    int options = 0;
    int sockets = 0;
};

// Grades 5 to 9 share the last row: grade 7 comes with 3 accessory stats, 2 stats, 3 options and 3
// sockets. A grade outside 1 to 9 has no extras.
Extras ExtrasOf(int grade) {
    constexpr std::array<Extras, 5> kByGrade = {{{1, 0, 0, 0}, {1, 0, 1, 1}, {2, 1, 1, 2}, {2, 1, 2, 2}, {3, 2, 3, 3}}};
    // This test has to come first: a grade of 0 would wrap around in the unsigned subtraction
    // below, and at() would throw.
    if (grade < 1 || grade > std::ssize(kGradeColors)) return {};
    return kByGrade.at(std::min<std::size_t>(grade, kByGrade.size()) - 1);
}

/// The value of the last such ability, or else of the first ability.
std::int64_t BaseValue(const Tables::Item& item, int ability) {
    // Ability and AbilityValue run in parallel, so a position found in one reads the other. For
    // abilities 4, 1, 1, asking for 1 gives position 2.
    std::size_t position = 0;
    for (std::size_t i = 0; i < item.Ability.size(); ++i) {
        if (item.Ability[i] == ability) position = i;
    }
    return ValueAt(item.AbilityValue, position);
}

std::string JewelLines(const Tables::Jewel& jewel) {
    const Tables::BuffData* buff = Tables::BuffData::Get(jewel.JewelryBuff);
    // A jewel whose buff has no row gets an empty description.
    if (!buff) return {};
    // The coefficient is a fraction and is shown as a percentage: 0.25 is written as 25.
    return CapNoteColor::Red(
        Format(UiManager::GetText(jewel.Jeweldescription), Utility::AsWritten(ValueAt(buff->coefficientMax, 0) * 100)));
}

Piece<Sprite> BoxFrame(Under parent, std::string name, Vec2 position, Vec2 size, Click onClose) {
    const Piece<Sprite> box = Theme::Frame(parent, std::move(name), {position, size});
    UiParts::CornerClose(box, std::move(onClose));
    return box;
}

}  // namespace

std::string ElementText::Icon(int property) {
    // Elements count from 0 and the icons from 1, so element 0 has icon_att_001.
    return Format("icon_att_00{0}", property + 1);
}

std::string ElementText::Name(int property) {
    return UiManager::GetText(Format("Properties_Type_{0}", property));
}

std::string ElementText::Coloured(int property) {
    // Keeps an unknown element from reaching at(), which would throw. Name has no such test and
    // looks up whatever key results.
    if (property < 0 || property >= std::ssize(kElementColors)) return {};
    return Format("[{0}]{1}", kElementColors.at(property), Name(property));
}

Ref<Label> StripLabel(Under parent, std::string name, Place place) {
    const auto strip = Theme::Image(parent, std::move(name), "ui_round", place).Tint(Theme::kNavy);
    // The label is 16 narrower than its strip, so a strip of 200 leaves 184 for the text.
    const Ref<Label> label = Theme::Caption(strip, "Label", "", {0, 0, place.size.x - 16, place.size.y}).Lines(1);
    label->SetColor(Color::White);
    // The colours of elements and grades include dark ones, which a pale rim lifts off the strip.
    label->outlineOfDarkText = Theme::kMuted;
    return label;
}

MonsterPortrait MonsterPortrait::Create(Under parent, Pair2 position, float size) {
    const Ref<Sprite> frame = Theme::Image(parent, "Portrait", "item_bg_empty", {position, Vec2(size, size)});
    // The picture is 8 smaller than the frame, which leaves a rim of the frame visible: 120 in a
    // frame of 128.
    return {frame, Theme::Icon(frame, "Picture", "", {}, size - 8)};
}

void MonsterPortrait::Show(const Tables::Monster& monster, bool asCompanion) const {
    frame->SetSprite(asCompanion ? "item_bg_004" : "item_bg_001");
    picture->SetSprite(monster.Monster_Image);
}

Piece<ThingInfoBox> ThingInfoBox::Create(Under parent, Pair2 position, Click onClose) {
    const auto frame = BoxFrame(parent, "ThingInfo", position, kSize, std::move(onClose));
    const Ref<ThingInfoBox> box = frame->node->Add<ThingInfoBox>();
    box->slot = ItemSlot::Create(frame, "Cell", {-132, 76}, 96);
    box->slot->SetTouchable(false);
    box->nameTxt = Theme::Body(frame, "Name", "", {36, 108, 208, 32}).Left().Tint(Theme::kTitle);
    box->typeTxt = Theme::Caption(frame, "Type", "", {56, 76, 248, 24}).Left();
    box->gradeTxt = StripLabel(frame, "Grade", {32, 44, 200, 28});
    const auto back = Theme::Inset(frame, "Description", {0, -54, 360, 140});
    box->descTxt = Theme::Paragraph(back, "Text", "", {0, 0, 336, 124}).Font(Theme::kCaptionFont);
    return box;
}

// Each line ends with a line break. A ring of grade 3 gets 2 stats, 1 option and 2 sockets, and no
// base value; a weapon of grade 1 gets its attack and nothing else.
std::string ThingInfoBox::EquipmentLines(const Tables::Item& item) {
    const auto type = static_cast<ITEM_TYPE>(item.ItemType);
    const bool isAccessory = type == ITEM_TYPE::RING || type == ITEM_TYPE::NECKLACE;
    const Extras extras = ExtrasOf(item.ItemGrade);

    std::string lines;
    const auto add = [&lines](std::string_view key, std::int64_t value) {
        lines += Format(UiManager::GetText(key) + "\n", value);
    };
    // Below grade 3 the table gives other equipment no stats, so the line would read 0.
    // Accessories have at least one from grade 1 on.
    if (item.ItemGrade > 2 || isAccessory) {
        add("UI_MANUFACTURING_ADD_STAT_TITLE", isAccessory ? extras.accessoryStats : extras.stats);
    }
    // Options and sockets begin at grade 2 in the table.
    if (item.ItemGrade > 1) {
        add("UI_MANUFACTURING_OPTION_TITLE", extras.options);
        add("UI_MANUFACTURING_SOCKET_TITLE", extras.sockets);
    }
    if (type == ITEM_TYPE::WEAPON) {
        add("UI_MANUFACTURING_ATTACK_TITLE", BaseValue(item, kAttackAbility));
    } else if (type == ITEM_TYPE::ARMOR || type == ITEM_TYPE::GLOVE || type == ITEM_TYPE::BOOTS) {
        add("UI_MANUFACTURING_DEFENSE_TITLE", BaseValue(item, kDefenceAbility));
    }
    return lines;
}

// The first target that is set decides, in the order of the tests. When none is, the box keeps
// what it showed before, and the caller learns of it from the result.
bool ThingInfoBox::Show(const ItemSlot& cell) {
    if (const Tables::Goods* goods = cell.targetGoods) {
        // A currency has no type and no grade: the grade of 0 makes Fill hide the grade strip.
        Fill(goods->key, goods->GoodsName, UiManager::GetText(goods->GoodsDescription), "", 0);
    } else if (const Tables::Item* item = cell.targetItem) {
        Fill(item->key, item->ItemName, EquipmentLines(*item), Format("UI_INVENTORY_ITEM_TYPE_{0}", item->ItemType),
             item->ItemGrade);
    } else if (const Tables::Jewel* jewel = cell.targetJewel) {
        Fill(jewel->key, jewel->JewelName, JewelLines(*jewel), "UI_INVENTORY_ITEM_JEWEL", jewel->JewelGrade);
    } else if (const Tables::Material* material = cell.targetMaterial) {
        Fill(material->key, material->MaterialName, UiManager::GetText(material->MaterialDescription),
             "UI_INVENTORY_ITEM_MATERIAL", material->MaterialGrade);
    } else if (const Tables::UseItem* box = cell.targetUseitem) {
        Fill(box->key, box->UseItemName, UiManager::GetText(box->UseItemxDescription), "UI_INVENTORY_ITEM_BOX",
             box->UseItemGrade);
    } else {
        return false;
    }
    return true;
}

// The name and the type come as text keys and are looked up here, while the description has to be
// finished text.
void ThingInfoBox::Fill(int key, const std::string& nameKey, const std::string& description, const std::string& typeKey,
                        int grade) {
    ItemKey = key;
    slot->SetReward(key);
    nameTxt->SetText(UiManager::GetText(nameKey));
    descTxt->SetText(description);
    typeTxt->SetText(UiManager::GetText(typeKey));

    const bool hasGrade = grade >= 1 && grade <= std::ssize(kGradeColors);
    // The label's parent is the strip, so the strip disappears together with its text.
    SetShown(gradeTxt->node->Parent(), hasGrade);
    if (!hasGrade) return;
    const std::string gradeName = UiManager::GetText(Format("UI_INVENTORY_ITEM_GRADE_{0}", grade));
    // The closing [-] ends the grade's colour, so that any title text after it keeps the label's
    // own.
    gradeTxt->SetText(Format(UiManager::GetText("UI_MANUFACTURING_GRADE_TITLE"),
                             Format("[{0}]{1}[-]", kGradeColors.at(grade - 1), gradeName)));
}

Piece<MonsterInfoBox> MonsterInfoBox::Create(Under parent, Pair2 position, Click onClose) {
    const auto frame = BoxFrame(parent, "MonsterInfo", position, kSize, std::move(onClose));
    const Ref<MonsterInfoBox> box = frame->node->Add<MonsterInfoBox>();
    box->portrait = MonsterPortrait::Create(frame, {-116, 0}, 128);
    box->nameTxt = Theme::Body(frame, "Name", "", {50, 44, 180, 48}).Left();
    box->elementImg = Theme::Icon(frame, "ElementIcon", "", {-24, 0}, 32);
    box->elementTxt = StripLabel(frame, "Element", {64, 0, 128, 28});
    box->valueTxt = Theme::Body(frame, "Value", "", {70, -44, 220, 32}).Left().Lines(1);
    return box;
}

void MonsterInfoBox::ShowWithLevel(const Tables::Monster& monster, std::int64_t level) {
    ShowPicture(monster, false);
    nameTxt->SetText(UiManager::GetText(monster.Monster_Name));
    // The plain name is used here, so the strip stays white; ShowWithAttack puts the element's
    // colour on it.
    elementTxt->SetText(ElementText::Name(monster.MonsterProperties));
    valueTxt->SetText(Format(UiManager::GetText("UI_WORLD_MAP_MONSTER_INFO_LEVEL"), level));
}

void MonsterInfoBox::ShowWithAttack(const Tables::Monster& monster, std::int64_t level, bool asCompanion) {
    ShowPicture(monster, asCompanion);
    nameTxt->SetText(Format("[e2ad77]{0}", UiManager::GetText(monster.Monster_Name)));
    elementTxt->SetText(ElementText::Coloured(monster.MonsterProperties));

    const Tables::MonsterIncrease* growth = Tables::MonsterIncrease::Get(monster.MonsterType);
    // The growth is added once per level: an attack of 100 with an increase of 2.5 shows 125 at
    // level 10. A monster type without a growth row shows its bare attack.
    const float gained = growth ? growth->AttackIncrease * static_cast<float>(level) : 0;
    valueTxt->SetText(
        Concat(UiManager::GetText("UI_WORLD_MONSTER_ATTACK"), ' ', gained + static_cast<float>(monster.Attack)));
}

void MonsterInfoBox::ShowPicture(const Tables::Monster& monster, bool asCompanion) {
    // Remembers which monster the box shows, whichever of the two methods filled it.
    MonsterKey = monster.key;
    portrait.Show(monster, asCompanion);
    elementImg->SetSprite(ElementText::Icon(monster.MonsterProperties));
}

}  // namespace vorlane
