/*
 * Turns a reward's key into its shown name by trying the tables in a fixed order, so the first one
 * that has the key decides. Failures stay inside: the caller gets a text even when a lookup
 * throws.
 */
#include <exception>
#include <string>

#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

constexpr int kDiamond = 2;

}  // namespace

std::string UiText::RewardName(int key) {
    try {
        // Tested before the tables, so key 2 takes this text even if a row has the same key.
        if (key == kDiamond) return Utility::GetText("Dia");
        if (const auto* row = Tables::Goods::Get(key)) return Utility::GetText(row->GoodsName);
        if (const auto* row = Tables::Material::Get(key)) return Utility::GetText(row->MaterialName);
        if (const auto* row = Tables::Ticket::Get(key)) return Utility::GetText(row->TicketName);
        if (const auto* row = Tables::UseItem::Get(key)) return Utility::GetText(row->UseItemName);
        if (const auto* row = Tables::Jewel::Get(key)) return Utility::GetText(row->JewelName);
        if (const auto* row = Tables::Item::Get(key)) return Utility::GetText(row->ItemName);
        if (const auto* row = Tables::Piece::Get(key)) return Utility::GetText(row->PieceName);
        if (const auto* row = Tables::Skill::Get(key)) return Utility::GetText(row->SkillName);
        if (const auto* row = Tables::Party::Get(key)) return Utility::GetText(row->Name);
        if (const auto* row = Tables::CostumeItem::Get(key)) return Utility::GetText(row->ItemName);
    } catch (const std::exception&) {
    }
    // Reached by a key that no table has and after a caught exception: an unknown 999 is shown as
    // "999".
    return std::to_string(key);
}

}  // namespace vorlane
