#include "game/content/shop/UIExchangeShop.h"

#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// The tables share one key space, so at most one of them has the key.
std::string_view NameKeyOf(int key) {
    if (const auto* row = Tables::Goods::Get(key)) return row->GoodsName;
    if (const auto* row = Tables::Jewel::Get(key)) return row->JewelName;
    if (const auto* row = Tables::Material::Get(key)) return row->MaterialName;
    if (const auto* row = Tables::Ticket::Get(key)) return row->TicketName;
    if (const auto* row = Tables::Piece::Get(key)) return row->PieceName;
    if (const auto* row = Tables::UseItem::Get(key)) return row->UseItemName;
    if (const auto* row = Tables::CostumeItem::Get(key)) return row->ItemName;
    return {};
}

}  // namespace

std::string UIExchangeShop::ItemName(int key) {
    const std::string_view nameKey = NameKeyOf(key);
    const std::string name = nameKey.empty() ? "" : UiManager::GetText(nameKey);
    return name.empty() ? "#" + std::to_string(key) : name;
}

}  // namespace vorlane
