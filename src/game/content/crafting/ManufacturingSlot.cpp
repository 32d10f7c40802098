/*
 * Draws one row of a crafting list and sends a click on it to the panel that is open. The list
 * reuses its cells, so UpdateData runs for each new record and turns the cell into a recipe row, a
 * reforge jewel row or a reforge navigation row. The fields target, reforgeJewelKey and reforgeNav
 * hold which of these it is, and OnClickSlot reads them back later, so each setter has to clear
 * the ones it does not use. The veil comes from the account's stock and the mark from the owning
 * panel's current pick, which lets a redraw rebuild both.
 */
#include "game/content/crafting/ManufacturingSlot.h"

#include "base/Format.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Toggle.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// How dark the veil over a recipe short of its materials is.
constexpr float kBlockedVeil = 0.55f;

std::string JewelName(int key) {
    // An unknown key gives an empty name.
    const Tables::Jewel* jewel = Tables::Jewel::Get(key);
    return jewel ? UiManager::GetText(jewel->JewelName) : std::string();
}

template <class Stack, class KeyOf>
bool Holds(const RecordList<Stack>& list, KeyOf keyOf, int key, int need) {
    const std::shared_ptr<Stack> stack = FindRecord(list, keyOf, key);
    // A missing stack counts as not held even when need is 0.
    return stack && stack->Count >= need;
}

bool IsPartyRecipe(const Tables::ProductionItem& recipe) {
    // Covers every class from 5 up; IsSelectedRecipe narrows this to 5 to 7 for the party panel.
    return recipe.ProductionClassification > 4;
}

}  // namespace

Ref<RecyclingCell> ManufacturingSlot::Make(Ref<Node> parent) {
    // The card is 8 units smaller than the cell in both directions, which leaves a gap between
    // neighbouring rows.
    const Place whole(Vec2::Zero, kCellSize - Vec2(8, 8));
    const auto card = Theme::Card(parent, "ManufacturingSlot", whole);
    const Ref<ManufacturingSlot> slot = card->node->Add<ManufacturingSlot>();
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    slot->targetBg = card;
    slot->targetItem = ItemSlot::Create(card, "Item", {-kCellSize.x / 2 + 52, 0}, 72);
    // The icon takes no touches of its own; clicks are handled by the card.
    slot->targetItem->SetTouchable(false);
    // A recipe short of its materials is veiled dark, under its name, which stays as readable as the others.
    slot->BlockObj = Theme::Solid(card, "Block", Theme::kShade.WithAlpha(kBlockedVeil), whole).Hidden();
    slot->targetName = Theme::Body(card, "Name", "", {48, 0, kCellSize.x - 128, 40}).Left().Lines(3);
    slot->SelectObj = Theme::Image(card, "Select", "ui_round_edge", whole).Tint(Theme::kGold).Hidden();
    return slot;
}

void ManufacturingSlot::UpdateData(std::shared_ptr<IReuseCellData> record, int /*index*/) {
    const auto data = std::dynamic_pointer_cast<ManufacturingCellData>(record);
    if (!data) return;
    // Decided for every record, since a cell that showed a batch row before must get its normal
    // label height back. The batch row's own text contains a line break.
    ApplyNameLabelMode(data->IsReforge && (data->ReforgeNav == 6 || data->ReforgeNav == 8));
    // Named after what it shows, so that scripts and tests find a row wherever the list has put it.
    node->SetName(!data->IsReforge       ? Concat("Recipe", data->Key)
                  : data->ReforgeNav < 1 ? Concat("Jewel", data->Key)
                                         : Concat("Nav", data->ReforgeNav, "_", data->NavValue));
    if (data->IsReforge) {
        if (data->ReforgeNav < 1) {
            SetReforgeInfo(data->Key);
        } else {
            SetReforgeNavInfo(data->ReforgeNav, data->NavValue, data->Key);
        }
        return;
    }
    // Cleared before the recipe lookup, so a reused cell cannot still act as a reforge row when
    // clicked, even if the key has no recipe.
    reforgeJewelKey = 0;
    reforgeNav = 0;
    reforgeNavValue = 0;
    if (const Tables::ProductionItem* recipe = Tables::ProductionItem::Get(data->Key)) SetManufacturingInfo(recipe);
}

std::string ManufacturingSlot::RecipeName(const Tables::ProductionItem& recipe) {
    // A category of 1 or more means a random result, named by grade and line instead of by one
    // item. Category 3 is the skill line, 2 the pet line, and any other value from 1 up the
    // colleague line.
    if (recipe.ResultCategory >= 1) {
        const char* line = recipe.ResultCategory == 3   ? "UI_CRAFT_LINE_SKILL"
                           : recipe.ResultCategory == 2 ? "UI_CRAFT_LINE_PET"
                                                        : "UI_CRAFT_LINE_COLLEAGUE";
        return Utility::FmtSafe(UiText::Get("UI_CRAFT_RANDOM_RESULT", "{0} {1} 랜덤", "Random {0} {1}"),
                                UiManager::GetText(Concat("UI_GRADE_TITLE_", recipe.ResultGrade)),
                                UiManager::GetText(line));
    }
    // The result key is tried in one table after another and the first match gives the name, so
    // the order matters if a key were in two tables. Pieces and parties are looked up only for
    // party recipes.
    const int key = recipe.ResultItem;
    if (const Tables::Item* item = Tables::Item::Get(key)) return UiManager::GetText(item->ItemName);
    if (const Tables::Jewel* jewel = Tables::Jewel::Get(key)) return UiManager::GetText(jewel->JewelName);
    if (const Tables::Material* material = Tables::Material::Get(key)) {
        return UiManager::GetText(material->MaterialName);
    }
    if (const Tables::Hallows* relic = Tables::Hallows::Get(key)) return UiManager::GetText(relic->Hallows_Name);
    // A party recipe always gets the "Craft {0}" wording; the name in it is empty when neither
    // table has the key.
    if (IsPartyRecipe(recipe)) {
        std::string name;
        if (const Tables::Piece* piece = Tables::Piece::Get(key)) {
            name = UiManager::GetText(piece->PieceName);
        } else if (const Tables::Party* party = Tables::Party::Get(key)) {
            name = UiManager::GetText(party->Name);
        }
        return Utility::FmtSafe(UiText::Get("UI_CRAFT_ROW_FMT", "{0} 제작", "Craft {0}"), name);
    }
    return {};
}

bool ManufacturingSlot::IsShortForOnce(const Tables::ProductionItem& recipe) {
    const AccountManager* account = AccountManager::Instance().Get();
    // Without an account the recipe counts as short, so its row is veiled.
    if (!account) return true;
    for (std::size_t i = 0; i < recipe.MaterialKey.size(); ++i) {
        const int key = recipe.MaterialKey[i];
        // A material with no matching count needs 0, but Holds still wants a stack of it to exist.
        const int need = i < recipe.MaterialCount.size() ? recipe.MaterialCount[i] : 0;
        bool holds = true;
        // The size of the key tells which stock to search: above 100000 pieces, 1000 to 100000
        // materials, 100 to 999 jewels. Keys below 100 are not checked in this loop and leave
        // holds true. Key 100000 itself is therefore looked up as a material.
        if (key > 100000) {
            // A universal piece is compared with the account's aggregate count, not with a single
            // stack.
            holds = AccountManager::IsUniversalPieceKey(key)
                        ? account->GetAggregatePieceCount(key) >= need
                        : Holds(account->PieceList, &InvenPiece::PieceKey, key, need);
        } else if (key >= 1000) {
            holds = Holds(account->MaterialList, &InvenMaterial::MaterialKey, key, need);
        } else if (key >= 100) {
            holds = Holds(account->JewelList, &InvenJewel::JewelKey, key, need);
        }
        if (!holds) return true;
    }
    // Reached only when every material is there; what remains is whether the goods suffice for one
    // craft.
    return !UIManufacturingBase::HasGoodsForOnce(&recipe);
}

bool ManufacturingSlot::IsSelectedRecipe(const Tables::ProductionItem& recipe) {
    // Each list's mark follows the panel that owns it, so that a redraw keeps the companion's and the relic's pick.
    if (IsPartyRecipe(recipe) && recipe.ProductionClassification <= 7) {
        return UIPartyManufacturing::Instance && UIPartyManufacturing::Instance->targetProductionItemTb &&
               UIPartyManufacturing::Instance->targetProductionItemTb->key == recipe.key;
    }
    // A class above 7 that is not RELIC falls through to the jewel panel's key below. In all three
    // cases a missing panel means not selected.
    if (recipe.ProductionClassification == static_cast<int>(PRODUCTITEM::RELIC)) {
        return UIRelicManufacturing::Instance && UIRelicManufacturing::Instance->targetProductionItemTb &&
               UIRelicManufacturing::Instance->targetProductionItemTb->key == recipe.key;
    }
    return UIManufacturingJewel::Instance && UIManufacturingJewel::Instance->SelectJewelKey == recipe.key;
}

// Fills the row from a recipe. Text and icon are emptied first so that nothing of the cell's
// previous record shows through; a null recipe leaves the row as it was.
void ManufacturingSlot::SetManufacturingInfo(const Tables::ProductionItem* recipe) {
    if (!recipe) return;
    target = recipe;
    reforgeJewelKey = 0;
    reforgeNav = 0;
    reforgeNavValue = 0;
    targetItem->node->SetActive(true);
    targetItem->SetEmpty();
    targetName->SetText("");
    SetShown(BlockObj, false);

    targetName->SetText(RecipeName(*recipe));
    int icon = recipe->ResultItem;
    // A random result has no single item to show, so the icon is the piece of its grade: a
    // category 2 recipe of grade 3 uses PET_PIECE_BASE + 3.
    if (recipe->ResultCategory >= 1) {
        const int base = recipe->ResultCategory == 3   ? AccountManager::SKILL_PIECE_BASE
                         : recipe->ResultCategory == 2 ? AccountManager::PET_PIECE_BASE
                                                       : AccountManager::COLLEAGUE_PIECE_BASE;
        icon = recipe->ResultGrade + base;
    }
    targetItem->SetSlotInfo(icon, 1);
    // Computed anew on each redraw, so the list has to be refreshed after stock changes for the
    // veil to follow.
    SetShown(BlockObj, IsShortForOnce(*recipe));
    if (const Ref<Toggle> toggle = node->Get<Toggle>()) toggle->SetValueQuietly(false);
    SetShown(SelectObj, IsSelectedRecipe(*recipe));
}

void ManufacturingSlot::SetReforgeInfo(int jewelKey) {
    reforgeJewelKey = jewelKey;
    reforgeNav = 0;
    // With target null and reforgeNav 0, a click on this row takes the jewel branch of
    // OnClickSlot.
    target = nullptr;
    targetItem->node->SetActive(true);
    targetItem->SetEmpty();
    const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
    if (!jewel) return;
    targetItem->SetSlotInfo(jewelKey, 1);
    targetName->SetText(UiManager::GetText(jewel->JewelName));
    SetShown(BlockObj, false);
    if (const Ref<Toggle> toggle = node->Get<Toggle>()) toggle->SetValueQuietly(false);
    const Ref<UIManufacturingJewel> panel = UIManufacturingJewel::Instance;
    // SelectJewelKey holds a jewel key while reforge rows are in use and a recipe key for recipe
    // rows; OnClickSlot writes both kinds.
    SetShown(SelectObj, panel && panel->SelectJewelKey == jewelKey);
}

// Fills a row that steers the reforge screen instead of naming a thing to craft. nav selects the
// kind of row, and the meaning of value depends on it: a grade for 2, a jewel key for 5 and 7, a
// pool for the default rows. Both are kept and handed to the panel on a click.
void ManufacturingSlot::SetReforgeNavInfo(int nav, int value, int iconKey) {
    reforgeNav = nav;
    reforgeNavValue = value;
    reforgeJewelKey = 0;
    target = nullptr;
    targetItem->SetEmpty();
    // Rows without an icon key hide the item slot altogether.
    targetItem->node->SetActive(iconKey >= 1);
    if (iconKey >= 1) targetItem->SetSlotInfo(iconKey, 1);

    const Ref<UIManufacturingJewel> panel = UIManufacturingJewel::Instance;
    std::string name;
    switch (nav) {
        case 2: name = Utility::FmtSafe(UiManager::GetText(Concat("UI_INVENTORY_ITEM_GRADE_", value)), value); break;
        case 3: name = "◀ " + UiManager::GetText("UI_Reforge_Back"); break;
        case 4:
            name = UiManager::GetText("UI_Reforge_ChangeMaterial");
            // The material is added to the label only when the icon key is a known jewel;
            // otherwise the row shows the bare prompt.
            if (Tables::Jewel::Get(iconKey)) name += " : " + JewelName(iconKey);
            break;
        case 5: name = JewelName(value) + Format("  [35c03b]{0}[-]", ReforgeJewel::OwnedCount(value)); break;
        case 6:
            name = "▶ " + UiText::Get("UI_Reforge_BatchRow", "일괄 재련", "Batch Reforge") + "\n[d8a35f]" +
                   UiText::Get("UI_Reforge_BatchRowSub", "(나머지 종류 전부 → 고른 종류)",
                               "(all other kinds → chosen kind)") +
                   "[-]";
            break;
        case 7: {
            // Without a panel to ask, a kind is shown as included. The filled or hollow dot and
            // the colour of the count both follow this flag.
            const bool included = !panel || panel->IsBatchIncluded(value);
            name = (included ? "[35c03b]●[-] " : "[888888]○[-] ") + JewelName(value) +
                   Format(included ? "  [35c03b]{0}[-]" : "  [888888]{0}[-]", ReforgeJewel::OwnedCount(value));
            break;
        }
        // The panel writes this text itself; without a panel the row stays blank.
        case 8: name = panel ? panel->BatchExecRowText() : std::string(); break;
        case 9:
            name = "[d8a35f]" +
                   UiText::Get("UI_Reforge_BatchHint", "녹일 종류를 터치해 ●포함/○제외",
                               "Tap kinds to include ● / exclude ○") +
                   "[-]";
            break;
        default:
            // For these rows value is a pool; one that matches none of the three named pools gets
            // the fourth classification's text.
            name = UiManager::GetText(value == ReforgeJewel::POOL_JEWEL       ? "UI_INVENTORY_ITEM_JEWEL"
                                      : value == ReforgeJewel::POOL_RUNE      ? "UI_BlacksmithShop_Rune"
                                      : value == ReforgeJewel::POOL_GEM_ENEMY ? "UI_Reforge_GemEnemy"
                                                                              : "Production_List_Classification4");
            break;
    }
    targetName->SetText(name);
    SetShown(BlockObj, false);
    // Navigation rows carry no mark, and a cell reused from a selected recipe must drop its old
    // one.
    SetShown(SelectObj, false);
    if (const Ref<Toggle> toggle = node->Get<Toggle>()) toggle->SetValueQuietly(false);
}

void ManufacturingSlot::MarkOnlyThis() {
    if (const Ref<Node> parent = node->Parent()) {
        // Clears the mark on all sibling cells, this one included, so the line after the loop has
        // to come last.
        for (Node* sibling : parent->ChildrenInPlace()) {
            if (const Ref<ManufacturingSlot> slot = sibling->Get<ManufacturingSlot>()) SetShown(slot->SelectObj, false);
        }
    }
    SetShown(SelectObj, true);
}

void ManufacturingSlot::OnClickSlot() {
    const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance;
    // The navigation test comes first, then the jewel test, then the recipe. The setters keep the
    // unused fields cleared, so just one branch applies to a row.
    if (reforgeNav >= 1) {
        // Ignored while a craft runs, so the list cannot change under it.
        if (jewel && !jewel->isManufacturing) jewel->OnClickReforgeNav(reforgeNav, reforgeNavValue);
        return;
    }
    if (reforgeJewelKey >= 1) {
        if (!jewel || jewel->isManufacturing) return;
        jewel->SetReforgeInfo(reforgeJewelKey);
        MarkOnlyThis();
        // Stored so that SetReforgeInfo finds the mark again when the list redraws this cell.
        jewel->SelectJewelKey = reforgeJewelKey;
        return;
    }
    if (!target) return;

    const Tables::ProductionItem* recipe = target;
    // The panels are asked in a fixed order: party, relic, jewel. The party panel also needs a
    // party recipe, so with it visible any other recipe goes on to the next test.
    if (UIPartyManufacturing::IsPanelVisible() && IsPartyRecipe(*recipe)) {
        // Asked before anything is changed, so a refused click leaves both the panel and the mark
        // as they were. The relic and jewel branches do the same.
        if (CraftBusyGate::Block()) return;
        UIPartyManufacturing::Instance->SetManufacturingInfo(recipe);
        MarkOnlyThis();
    } else if (UIRelicManufacturing::Instance && UIRelicManufacturing::Instance->IsOpen()) {
        if (CraftBusyGate::Block()) return;
        UIRelicManufacturing::Instance->SetManufacturingInfo(recipe);
        MarkOnlyThis();
    } else if (jewel && jewel->IsOpen()) {
        if (CraftBusyGate::Block()) return;
        jewel->SetManufacturingInfo(recipe);
        // The jewel panel's mark is read from this key, while the party and relic marks are read
        // from their panel's targetProductionItemTb, so only this branch stores one.
        jewel->SelectJewelKey = recipe->key;
        MarkOnlyThis();
    } else if (!IsPartyRecipe(*recipe)) {
        // With none of the panels taking the click, only this row's mark is shown; its siblings
        // are left alone.
        SetShown(SelectObj, true);
    }
}

void ManufacturingSlot::RorrespondResolution(float width) {
    // Only the card follows the new width, 30 units narrower than the value given.
    if (targetBg) UiElement::Of(targetBg->node)->SetWidth(width - 30);
}

void ManufacturingSlot::ApplyNameLabelMode(bool multiLine) {
    const Ref<UiElement> label = UiElement::Of(targetName->node);
    // The original height is stored once, on the first call. Later calls start from it and not
    // from the current height, so switching a reused cell back and forth does not make the label
    // grow each time.
    if (!_nameModeSaved) {
        _nameModeSaved = true;
        _nameHeight = label->Height();
    }
    // Two lines grow the label up and down, as far as the row's card reaches.
    label->SetHeight(multiLine ? std::min(_nameHeight + 2 * NAME_MULTI_EXTRA, kCellSize.y - 12) : _nameHeight);
}

}  // namespace vorlane
