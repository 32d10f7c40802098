/*
 * Answers where an item can be obtained, as a list of labelled sources drawn from the tables, the
 * drop index and the shop settings. Equipment other than wings takes a short path: one stage, then
 * a summon, then crafting or combining. For the rest, SourceList does all its work in its
 * constructor, and the caller just reads its lines. The order there matters, because AddPlace
 * keeps the first line for a place and drops later ones, and the fallback texts depend on whether
 * anything was found before them. Boxes that hold the item are searched like the item itself, with
 * the box's name added to the label.
 */
#include "game/content/inventory/ItemSourceIndex.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/inventory/ItemDropIndex.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Kind = ItemSourceIndex::Kind;
using Source = ItemSourceIndex::Source;
using Boxes = std::vector<ItemDropIndex::Box>;

constexpr int kDungeonTypes = 4;
// A dungeon ticket's key is this base plus the dungeon type, so 3001 to 3004 stand for types 1 to
// 4.
constexpr int kDungeonTicketBase = 3000;
constexpr int kBossDungeonType = 5;
// Boss floors are numbered in blocks of kKeysPerBoss from here: 5000 to 5099 belong to boss 0,
// 5100 to 5199 to boss 1.
constexpr int kBossDungeonBase = 5000;
constexpr int kKeysPerBoss = 100;
constexpr int kBosses = 5;
constexpr int kShopTabs = 8;

std::string T(std::string_view key) {
    return ItemSourceIndex::T(key);
}

/// "[Dungeon] Crystal Mine"
std::string In(std::string_view placeKey, const std::string& what) {
    return "[" + T(placeKey) + "] " + what;
}

/// " (Gear Chest)", or nothing for what does not come in a box.
std::string Via(int boxKey) {
    const Tables::UseItem* box = Tables::UseItem::Get(boxKey);
    return box ? " (" + UiManager::GetText(box->UseItemName) + ")" : "";
}

// The kind stays at its default, Text, so the line is information and not a link.
Source PlainText(std::string label) {
    return {.label = std::move(label), .clickable = false};
}

std::string KindText(ItemDropIndex::Dropper kind) {
    switch (kind) {
        case ItemDropIndex::Dropper::Boss: return T("ItemSource_Kind_Boss");
        case ItemDropIndex::Dropper::Elite: return T("ItemSource_Kind_Elite");
        default: return T("ItemSource_Kind_Normal");
    }
}

/// The likeliest stages; and when the player has reached none of them, the best one that he has.
std::vector<Source> TopStages(int item, const Boxes& boxes) {
    // Without an account the best stage is 0, so stages with positive keys all count as not
    // reached.
    const int bestStage = AccountManager::Existing() ? AccountManager::Instance()->BestStage() : 0;
    std::vector<Source> sources;
    bool anyReached = false;
    for (const ItemDropIndex::StageHit& hit : ItemDropIndex::Shared().RankStages(item, boxes)) {
        const bool reached = hit.stage <= bestStage;
        const Tables::Stage* stage = Tables::Stage::Get(hit.stage);
        // The first three stages are taken whether reached or not. After that the walk only looks
        // for a first reached one. If ranks 1 to 4 are unreached and rank 5 is reached, the result
        // is ranks 1, 2, 3 and 5, so the list can hold one more than TOP_STAGES.
        if (!stage || (sources.size() >= ItemSourceIndex::TOP_STAGES && (anyReached || !reached))) continue;

        std::string label = Format("{0}-{1}-{2}", stage->Dfficulty, stage->Chapter, stage->Zone);
        label += " " + KindText(hit.kind) + Via(hit.via) + (reached ? "" : " " + T("ItemSource_NotReached"));
        // For a stage, clickable means that the player has reached it; EquipmentSources relies on
        // this when it picks its one stage.
        sources.push_back(
            {.kind = Kind::Stage, .label = label, .key = hit.stage, .prob = hit.prob, .clickable = reached});
        anyReached = anyReached || reached;
    }
    return sources;
}

std::vector<Source> EquipmentSources(const Tables::Item& row) {
    std::vector<Source> sources;
    const std::vector<Source> stages = TopStages(row.key, ItemDropIndex::Shared().BoxesOf(row.key));
    const auto reached = std::ranges::find(stages, true, &Source::clickable);
    // Equipment gets a single stage line: the likeliest one already reached, or the likeliest of
    // all when none is.
    if (!stages.empty()) sources.push_back(reached != stages.end() ? *reached : stages.front());

    if (row.isSummon == 1) {
        const char* summon = row.Job == ToInt(ITEM_JOB::CHAR)  ? "Get_Location_Gacha1"
                             : row.Job == ToInt(ITEM_JOB::PET) ? "Get_Location_Gacha6"
                                                               : "Get_Location_Gacha5";
        sources.push_back({Kind::Summon, T(summon)});
    }
    // The immortal grade is crafted, and the grades from 2 up to just below it are combined. Grade
    // 1 gets neither line.
    if (row.ItemGrade == ItemProtect::IMMORTAL_GRADE) {
        sources.push_back({Kind::ImmortalCraft, T("UI_BlacksmithShop_Title") + " → " + T("UI_IMMORTAL_CRAFT_TAB")});
    } else if (row.ItemGrade > 1 && row.ItemGrade < ItemProtect::IMMORTAL_GRADE) {
        sources.push_back({Kind::Compose, T("UI_INVENTORY_EQUIPMENT") + " → " + T("UI_INVENTORY_COMPOSE")});
    }
    return sources;
}

// The block and hide lists count only once they are loaded; until then they hide nothing. A
// product whose start or end date does not parse is treated as on sale without a time limit, and
// so is any product while there is no account to give the server time.
bool ShopVisible(const Tables::BM& product) {
    if (ShopBlockConfig::Loaded && ShopBlockConfig::IsBlocked(product.key)) return false;
    if (ShopSaleConfig::Loaded && ShopSaleConfig::IsHidden(product.key)) return false;

    const std::optional<DateTime> start = DateTime::Parse(product.Sales_Start_Date);
    const std::optional<DateTime> end = DateTime::Parse(product.Sales_End_Date);
    if (!start || !end || !AccountManager::Existing()) return true;
    const DateTime now = AccountManager::Instance()->ServerTime();
    // Both ends belong to the sale period.
    return now >= *start && now <= *end;
}

/// The tab on which the shop shows the product now, if it does.
std::optional<int> ShopTabOf(const Tables::BM* product) {
    if (!product || product->BM_SalesLocation < 0 || product->BM_SalesLocation > 1) return std::nullopt;
    if (product->BM_SalesLocation_Tep.empty() || !ShopVisible(*product)) return std::nullopt;
    // Only the first listed tab counts, even if the product names several. The check for an empty
    // list above must come before this call to front.
    const int tab = product->BM_SalesLocation_Tep.front();
    return tab >= 0 && tab < kShopTabs ? std::optional(tab) : std::nullopt;
}

// Tabs count from 0 but their text keys from 1, so tab 0 reads UI_Store_TapButton1. The last tab,
// 7, has a key outside that pattern.
std::string ShopTabName(int tab) {
    return T(tab == kShopTabs - 1 ? "UI_Store_TapButton2_2" : Concat("UI_Store_TapButton", tab + 1));
}

// Reads the number at the end of a key: "Get_Location_Dungeon3" with the prefix
// "Get_Location_Dungeon" gives 3. A text without the prefix gives nothing.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? ParseInt(text.substr(prefix.size())) : std::nullopt;
}

/// The place that one of a row's own location texts stands for, if any.
std::optional<Source> PlaceNamedBy(std::string_view key) {
    // The text counts bosses from 1 and the source from 0, so "Get_Location_ChallengeBoss3" gives
    // key 2. The sources returned here have no label yet; AddFallbacks fills it in.
    if (const auto boss = NumberAfter(key, "Get_Location_ChallengeBoss"))
        return Source{.kind = Kind::ChallengeBoss, .key = *boss - 1};
    if (const auto type = NumberAfter(key, "Get_Location_Dungeon")) return Source{.kind = Kind::Dungeon, .key = *type};
    for (const char* prefix : {"Get_Location_Mercenary", "Get_Location_Pet", "Get_Location_Discover"}) {
        if (key.starts_with(prefix)) return Source{Kind::Dispatch};
    }
    if (key.starts_with("Get_Location_Gacha")) return Source{Kind::Summon};
    if (key == "Get_Location_4") return Source{Kind::Craft};
    return std::nullopt;
}

/// Gathers the sources of anything but equipment.
class SourceList {
public:
    // The boxes are looked up before the body runs, as every step below needs them. AddFallbacks
    // has to stay last, since it adds plain texts only if the earlier steps found nothing.
    SourceList(int item, const std::vector<std::string>& fallbackKeys)
        : item(item), boxes(ItemDropIndex::Shared().BoxesOf(item)) {
        const Tables::Ticket* ticket = Tables::Ticket::Get(item);
        if (ticket) AddTicketSources(*ticket);
        if (item == ToInt(GOODS_TYPE::PURIFIED_STONE)) {
            lines.push_back(PlainText(In("UI_RANK_STAGE_TITLE", T("ItemSource_KillGain"))));
            lines.push_back(PlainText(In("Ui_RestReward_Title", T("ItemSource_RestGain"))));
        }
        for (const Source& stage : TopStages(item, boxes)) lines.push_back(stage);
        ShopSources(ticket ? ItemSourceIndex::MAX_SHOP_LINES_TICKET : ItemSourceIndex::MAX_SHOP_LINES);
        for (const int key : ItemAndBoxes()) AddDungeons(key);
        AddFallbacks(fallbackKeys);
    }

    std::vector<Source> lines;

private:
    // The item comes first, ahead of its boxes, so a direct offer claims a shop tab, the exchange
    // line or a dungeon before one that comes through a box.
    std::vector<int> ItemAndBoxes() const {
        std::vector<int> keys = {item};
        for (const ItemDropIndex::Box& box : boxes) keys.push_back(box.key);
        return keys;
    }

    std::string ViaPart(int key) const { return key == item ? "" : Via(key); }

    /// Each dungeon type, each boss, the expeditions, the summons and crafting get one line at most.
    void AddPlace(Source source) {
        // The pair of kind and key decides what is a repeat. Dungeon types 2 and 3 both get a
        // line, while summons, which leave the key at 0, get one in total. The first label wins,
        // so a ticket's refill line replaces the floor lines of the same dungeon type.
        if (seenType.emplace(source.kind, source.key).second) lines.push_back(std::move(source));
    }

    void AddTicketSources(const Tables::Ticket& ticket) {
        const auto refill = [](std::string_view placeKey, std::string_view defineKey, int fallback) {
            return In(placeKey, Format(T("ItemSource_DailyRefill"), Tables::Define::Int(defineKey, fallback)));
        };
        switch (static_cast<TICKET_TYPE>(ticket.TicketType)) {
            case TICKET_TYPE::DUNGEON:
                // Ticket 3002 gives type 2 and reads the refill count from Dungeon_2_Reset_Ticket,
                // with 3 as the fallback. Keys outside 3001 to 3004 add no line.
                if (const int type = ticket.key - kDungeonTicketBase; type >= 1 && type <= kDungeonTypes) {
                    AddPlace(
                        {Kind::Dungeon, refill("UI_Menu_Dungeon", Concat("Dungeon_", type, "_Reset_Ticket"), 3), type});
                }
                break;
            case TICKET_TYPE::SUMMON:
                AddPlace({Kind::Summon, In("UI_SUMMON", T("UI_SUMMON"))});
                lines.push_back(PlainText(T("ItemSource_GuideMission")));
                break;
            case TICKET_TYPE::BOSS:
                // The key stays 0, so the link opens the first boss, and that boss's own floors
                // add no second line.
                AddPlace({Kind::ChallengeBoss, refill("UI_Menu_ChallengeBoss", "ChallengeBoss_Ticket", 5)});
                break;
            case TICKET_TYPE::ARENA: AddPlace({Kind::Arena, refill("UI_Menu_Arena", "Arena_1_Reset_Ticket", 5)}); break;
            default: break;
        }
    }

    void ShopSources(std::size_t maxLines) {
        const std::vector<int> candidates = ItemAndBoxes();
        std::set<int> tabs;
        for (const int key : candidates) {
            for (const int product : ItemDropIndex::Shared().ProductsOf(key)) {
                const std::optional<int> tab = ShopTabOf(Tables::BM::Get(product));
                // The limit counts tabs, not products, and each tab gets one line, for the first
                // visible product found on it. The limit is tested before the insert, so a tab
                // that comes too late is not recorded either.
                if (!tab || tabs.size() >= maxLines || !tabs.insert(*tab).second) continue;
                lines.push_back(
                    {Kind::Shop, In("UI_Menu_BillingShop", ShopTabName(*tab) + ViaPart(key)), product, *tab});
            }
        }
        // The exchange gets one line, for the item or else the first of its boxes on offer, and it
        // does not count towards maxLines.
        const auto exchanged = std::ranges::find_if(candidates, ExchangeShopConfig::Offers);
        if (exchanged == candidates.end()) return;
        lines.push_back({Kind::Exchange, In("UI_HellMarket_Title", T("ItemSource_Exchange") + ViaPart(*exchanged))});
    }

    void AddDungeons(int key) {
        for (const int floorKey : ItemDropIndex::Shared().DungeonsOf(key)) {
            const Tables::Dungeon* floor = Tables::Dungeon::Get(floorKey);
            if (!floor) continue;
            const std::string name = UiManager::GetText(floor->DungeonName) + ViaPart(key);
            // Floor 5230 gives boss 2. Rounding down matters for keys below the base: 4990 gives
            // -1 and is rejected, where plain integer division would give 0, the first boss.
            const int boss = FloorDiv(floorKey - kBossDungeonBase, kKeysPerBoss);
            if (floor->Type == kBossDungeonType && boss >= 0 && boss < kBosses) {
                AddPlace({Kind::ChallengeBoss, In("UI_Menu_ChallengeBoss", name), boss});
            } else if (floor->Type >= 1 && floor->Type <= kDungeonTypes) {
                AddPlace({Kind::Dungeon, In("UI_Menu_Dungeon", name), floor->Type});
            }
        }
    }

    void AddFallbacks(const std::vector<std::string>& keys) {
        // Noted before the loop, so that several plain texts can be added one after another;
        // testing the list inside the loop would stop after the first.
        const bool foundNothing = lines.empty();
        for (const std::string& key : keys) {
            // An empty key or "0" means that the row names no place. The text is fetched without
            // T, because T would turn a missing text into its key and the check below could not
            // skip it.
            const std::string label = key.empty() || key == "0" ? "" : UiManager::GetText(key);
            if (label.empty()) continue;
            if (std::optional<Source> place = PlaceNamedBy(key)) {
                place->label = label;
                // A named place is added even when other sources were found, since AddPlace drops
                // it if it is already listed.
                AddPlace(*place);
            } else if (foundNothing) {
                lines.push_back(PlainText(label));
            }
        }
    }

    int item;
    Boxes boxes;
    std::set<std::pair<Kind, int>> seenType;
};

}  // namespace

std::vector<Source> ItemSourceIndex::Get(int item, const std::vector<std::string>& fallbackKeys) {
    const Tables::Item* equipment = Tables::Item::Get(item);
    // Wings are rows of the equipment table too, but they are looked up like other items.
    if (equipment && !ItemProtect::IsWing(equipment)) return EquipmentSources(*equipment);
    return SourceList(item, fallbackKeys).lines;
}

std::string ItemSourceIndex::T(std::string_view key) {
    const std::string text = UiManager::GetText(key);
    return text.empty() ? std::string(key) : text;
}

}  // namespace vorlane
