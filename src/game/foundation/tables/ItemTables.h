#pragma once

// Everything that the player can own. All of these tables share one key space, and the range of a key tells its kind.
// Fields ending in Name, Description or Text hold `TextKey` keys; those ending in Icon, Image or Img hold sprite names.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// Equipment, keys 10000-99999. An immortal item's key is its mythic item's plus 1001.
struct Item : Table<Item> {
    int key = 0;
    int ItemType = 0;       ///< ITEM_TYPE
    int Job = 0;            ///< ITEM_JOB
    int ItemGrade = 0;      ///< 1-11: 9 is mythic, 10 immortal, 11 golden.
    int Quality_Grade = 0;  ///< 1-6, shown as E to S.
    int AbilityCount = 0;
    std::vector<int> Ability;                ///< ITEM_ABILITY codes.
    std::vector<std::int64_t> AbilityValue;  ///< Base value of each ability.
    int OptionCount = 0;                     ///< Enchant option lines.
    std::vector<int> OptionIndex;
    int Enhancement = 0;            ///< Base key of the `EnhancementData` rows.
    int Retenion_Effect_Index = 0;  ///< `BuffData` key of the possession effect; below 1 for none.
    int Enchant = 0;                ///< `EnchantCost` key.
    int SocketCount = 0;
    int RuneCount = 0;
    int JamCount = 0;  ///< Gem option lines.
    std::string ItemName;
    std::string ItemIcon;
    std::string ItemDescription;
    int isDrop = 0;
    std::vector<std::string> GetLocation;  ///< Text keys that tell where to get it; "" and "0" are skipped.
    int isSummon = 0;                      ///< 1 when summons and golden rolls can give it.
    int SellPrice = 0;
    std::vector<int> DisassembleIndex;  ///< Materials gained by dismantling one copy.
    std::vector<int> DisassembleCount;
    int ItemCollectionGuide = 0;  ///< `Collection_knowledge` key.

    VORLANE_JSON_FIELDS(key, ItemType, Job, ItemGrade, Quality_Grade, AbilityCount, Ability, AbilityValue, OptionCount,
                        OptionIndex, Enhancement, Retenion_Effect_Index, Enchant, SocketCount, RuneCount, JamCount,
                        ItemName, ItemIcon, ItemDescription, isDrop, GetLocation, isSummon, SellPrice, DisassembleIndex,
                        DisassembleCount, ItemCollectionGuide);
};

/// One enhancement step: its price, its chance and what it adds to each ability. See `EnhanceKeyUtil`.
struct EnhancementData : Table<EnhancementData> {
    int key = 0;
    std::string inGamePriceKey;
    float probabilitySuccess = 0;  ///< Percent.
    float atk = 0;
    float def = 0;
    float maxHp = 0;
    float hpgen = 0;
    float attackspeed = 0;
    float ManaPoint = 0;
    float ManaPointRegen = 0;
    float CriticalDamagePoint = 0;
    float CriticalChancePoint = 0;
    float HitPoint = 0;
    float DodgePoint = 0;

    /// What this step adds to an ability (an ITEM_ABILITY code); 0 for an unknown code.
    float AbilityGain(int abilityKey) const;

    VORLANE_JSON_FIELDS(key, inGamePriceKey, probabilitySuccess, atk, def, maxHp, hpgen, attackspeed, ManaPoint,
                        ManaPointRegen, CriticalDamagePoint, CriticalChancePoint, HitPoint, DodgePoint);
};

/// The price of enchanting, keyed by `Item::Enchant`.
struct EnchantCost : Table<EnchantCost> {
    int key = 0;
    int UseGoldCount = 0;            ///< Per checked option line.
    std::vector<int> NeedItemIndex;  ///< The enchant stone of each grade tab.
    std::vector<int> NeedItemCount;

    VORLANE_JSON_FIELDS(key, UseGoldCount, NeedItemIndex, NeedItemCount);
};

/// The name of an ability, keyed by its ITEM_ABILITY code.
struct Ability : Table<Ability> {
    int key = 0;
    std::string AbilityName;

    VORLANE_JSON_FIELDS(key, AbilityName);
};

/// Materials, keys 1000-2999.
struct Material : Table<Material> {
    int key = 0;
    std::string MaterialName;
    std::string MaterialIcon;
    std::string MaterialDescription;
    int MaterialGrade = 0;
    int MaterialValue = 0;
    int SellCost = 0;
    std::vector<std::string> GetLocation;

    VORLANE_JSON_FIELDS(key, MaterialName, MaterialIcon, MaterialDescription, MaterialGrade, MaterialValue, SellCost,
                        GetLocation);
};

/// Jewels, runes and gems, keys 100-999.
struct Jewel : Table<Jewel> {
    int key = 0;
    std::string JewelName;
    std::string JewelIcon;
    std::string Jeweldescription;
    int UseType = 0;    ///< Whose equipment takes it: 1 the hero's, 2 mercenaries', 3 pets', 4 any.
    int JewelType = 0;  ///< JEWEL_TYPE
    int JewelGrade = 0;
    int StatType = 0;
    int JewelryBuff = 0;       ///< `BuffData` key of its effect while mounted.
    std::string mountingCost;  ///< `InGamePrice` key.
    std::string clearCost;     ///< `InGamePrice` key of removing it.
    int SellPrice = 0;
    std::vector<std::string> GetLocation;

    VORLANE_JSON_FIELDS(key, JewelName, JewelIcon, Jeweldescription, UseType, JewelType, JewelGrade, StatType,
                        JewelryBuff, mountingCost, clearCost, SellPrice, GetLocation);
};

/// Loaded, but not used by the game.
struct JewelCost : Table<JewelCost> {
    int key = 0;
    int NeedJewelIndex = 0;
    int NeedJewelCount = 0;
    int NeedGoodsType = 0;
    int NeedGoodsCount = 0;
    std::vector<int> NeedMaterialType;
    std::vector<int> NeedMaterialCount;

    VORLANE_JSON_FIELDS(key, NeedJewelIndex, NeedJewelCount, NeedGoodsType, NeedGoodsCount, NeedMaterialType,
                        NeedMaterialCount);
};

/// Boxes and experience coupons, keys 600000-699999.
struct UseItem : Table<UseItem> {
    int key = 0;
    int UseItemType = 0;
    int UseItemBoxType = 0;  ///< 0-2: ITEMBOX_TYPE; 3: a percent of the level's span; 4: a power of ten.
    int UseItmeValue = 0;    ///< A box's REFERENCE_TABLE, or a coupon's percent or exponent.
    int UseItemGrade = 0;
    std::string UseItemName;
    std::string UseItemIcon;
    std::string UseItemxDescription;
    std::vector<int> UseItemDrop;  ///< `Drops` keys; each is drawn once per opened box.
    std::vector<int> GetGoods;
    std::vector<int> GetGoodsCount;
    std::vector<float> GetRate;
    std::vector<std::string> GetLocation;

    VORLANE_JSON_FIELDS(key, UseItemType, UseItemBoxType, UseItmeValue, UseItemGrade, UseItemName, UseItemIcon,
                        UseItemxDescription, UseItemDrop, GetGoods, GetGoodsCount, GetRate, GetLocation);
};

/// A group of things that a box, a kill or a rest draws from.
struct Drops : Table<Drops> {
    int key = 0;
    int DropsType = 0;  ///< 1 when the rates are rising cumulative fractions.
    std::vector<int> DropsItemIndex;
    int DropsItemMaxCount = 0;  ///< Draws of a type 1 group.
    std::vector<int> DropsItemCount;
    std::vector<float> DropsItemRate;  ///< Type 1: fractions of 1. Stage and rest groups: percent per entry.

    VORLANE_JSON_FIELDS(key, DropsType, DropsItemIndex, DropsItemMaxCount, DropsItemCount, DropsItemRate);
};

/// Companion and skill pieces, keys 400001-599999.
struct Piece : Table<Piece> {
    int key = 0;
    std::string PieceName;
    std::string PieceIcon;
    std::string PieceDescription;
    int PieceGrade = 0;
    int PieceClassification = 0;
    int PieceType = 0;
    int price = 0;

    VORLANE_JSON_FIELDS(key, PieceName, PieceIcon, PieceDescription, PieceGrade, PieceClassification, PieceType, price);
};

/// Tickets, keys 3000-9999.
struct Ticket : Table<Ticket> {
    int key = 0;
    int TicketType = 0;             ///< TICKET_TYPE
    std::uint32_t DisplayType = 0;  ///< 1 lists it in the all-goods popup.
    std::string TicketName;
    std::string TicketDescription;
    std::string TicketIcon;
    int TicketGrade = 0;

    VORLANE_JSON_FIELDS(key, TicketType, DisplayType, TicketName, TicketDescription, TicketIcon, TicketGrade);
};

/// Currencies, keyed by GOODS_TYPE.
struct Goods : Table<Goods> {
    int key = 0;
    bool DisplayType = false;  ///< Listed in the all-goods popup.
    std::string GoodsName;
    std::string GoodsIcon;
    std::string GoodsDescription;

    VORLANE_JSON_FIELDS(key, DisplayType, GoodsName, GoodsIcon, GoodsDescription);
};

/// Outfits, wings and mounts, keys 800000-999999.
struct CostumeItem : Table<CostumeItem> {
    int key = 0;
    int ItemGrade = 0;
    std::vector<int> Ability;  ///< ITEM_ABILITY codes.
    std::vector<float> AbilityValue;
    std::vector<int> Retenion_Effect_Index;  ///< `BuffData` keys of the possession effects.
    int Enhancement = 0;                     ///< Base key of the `EnhancementData` rows.
    int VoiceSet = 0;                        ///< Above 0: the hero's attack voices, from "Sound/Voice<n>".
    std::string ItemName;
    std::string ItemDescription;
    std::string ItemIcon;
    std::string ProfileImg;
    int Part = 0;  ///< 1 wing, 2 mount, anything else an outfit.

    VORLANE_JSON_FIELDS(key, ItemGrade, Ability, AbilityValue, Retenion_Effect_Index, Enhancement, VoiceSet, ItemName,
                        ItemDescription, ItemIcon, ProfileImg, Part);
};

/// Relics, keys 700000-799999.
struct Hallows : Table<Hallows> {
    int key = 0;
    int Hallows_Classification = 0;
    int Hallows_Type = 0;
    int Hallows_Grade = 0;
    std::vector<int> Hallows_Status;  ///< `BuffData` keys of the possession effects.
    std::string Hallows_Name;
    std::vector<std::string> Hallows_Description;  ///< One format for each effect.
    std::string Hallows_Icon;
    std::string Hallows_Image;
    int Hallows_CollectionGuide = 0;

    VORLANE_JSON_FIELDS(key, Hallows_Classification, Hallows_Type, Hallows_Grade, Hallows_Status, Hallows_Name,
                        Hallows_Description, Hallows_Icon, Hallows_Image, Hallows_CollectionGuide);
};

/// A companion's next awakening step: key 1101 (mercenary) or 2101 (pet) plus the steps already made.
struct Awake : Table<Awake> {
    int key = 0;
    int ItemQty = 0;  ///< Pieces needed.
    int Type = 0;
    int MaxLv = 0;
    int Gold = 0;

    VORLANE_JSON_FIELDS(key, ItemQty, Type, MaxLv, Gold);
};

/// Never loaded: the loader does not accept its document.
struct Interchangeitem : Table<Interchangeitem> {
    int key = 0;
    int Change_Item_Shop_Tap_Type = 0;
    int Change_Get_Result_Item_key = 0;
    int Change_Get_Result_Item_Count = 0;
    std::vector<int> Need_Material_Key;
    std::vector<int> Need_Material_Count;

    VORLANE_JSON_FIELDS(key, Change_Item_Shop_Tap_Type, Change_Get_Result_Item_key, Change_Get_Result_Item_Count,
                        Need_Material_Key, Need_Material_Count);
};

}  // namespace vorlane::Tables
