"""The form of every table: the fields that the data fills, what they refer to, and which lists run in parallel."""
from typing import NamedTuple, Optional


class Field(NamedTuple):
    kind: str                     # int, long, float, bool or str
    target: Optional[str] = None  # a table's name, "item" for any item table, or a kind of art
    is_list: bool = False


class Table:
    """`items` is the range of an item table's keys; `parallel` holds groups of lists of one length."""

    def __init__(self, items=None, parallel=(), **fields):
        self.item_range = range(items[0], items[1] + 1) if items else None
        self.parallel = [group.split() for group in parallel]
        self.fields = fields


def many(field):
    return field._replace(is_list=True)


def row(table):
    return Field("int", table)


def named(target):
    return Field("str", target)


def each(field, names):
    return dict.fromkeys(names.split(), field)


INT, LONG, FLOAT, BOOL, STR = (Field(kind) for kind in ("int", "long", "float", "bool", "str"))
INTS, LONGS, FLOATS = many(INT), many(LONG), many(FLOAT)
TEXT, PRICE, REWARD = named("TextKey"), named("InGamePrice"), named("Reward")
SPRITE, MODEL, EFFECT, MAP = named("sprite"), named("model"), named("effect"), named("map")
ITEM, GOODS, BUFF, KNOWLEDGE = row("item"), row("Goods"), row("BuffData"), row("Collection_knowledge")
WORD_COLUMNS = "Kr Eng Jp S_Cn T_Cn De Es Fr"
# The text tables' columns of the languages after English, Korean and Japanese, the same in both tables.
TRANSLATED_COLUMNS = ("TitleTextZh_chs TitleTextZh_cht TitleTextDe TitleTextFr TitleTextEs TitleTextId TitleTextVi "
                      "TitleTextTh TitleTextPt TitleTextTr TitleTextRu TitleTextHi TitleTextIt")

ITEM_TABLES = {
    "Goods": Table(items=(1, 99), DisplayType=BOOL, GoodsName=TEXT, GoodsIcon=SPRITE, GoodsDescription=TEXT),
    "Jewel": Table(
        items=(101, 998), JewelName=TEXT, JewelIcon=SPRITE, Jeweldescription=TEXT, JewelryBuff=BUFF,
        mountingCost=PRICE, clearCost=PRICE, GetLocation=many(TEXT),
        **each(INT, "UseType JewelType JewelGrade SellPrice")),
    "Material": Table(
        items=(1001, 2999), MaterialName=TEXT, MaterialIcon=SPRITE, MaterialDescription=TEXT, MaterialGrade=INT,
        SellCost=INT, GetLocation=many(TEXT)),
    "Ticket": Table(
        items=(3001, 9999), TicketName=TEXT, TicketDescription=TEXT, TicketIcon=SPRITE,
        **each(INT, "TicketType DisplayType TicketGrade")),
    "Item": Table(
        items=(10001, 99999), parallel=["Ability AbilityValue", "DisassembleIndex DisassembleCount"],
        Ability=many(row("Ability")), AbilityValue=LONGS, Enhancement=row("EnhancementData"),
        Retenion_Effect_Index=BUFF, Enchant=row("EnchantCost"), ItemName=TEXT, ItemIcon=SPRITE, ItemDescription=TEXT,
        GetLocation=many(TEXT), DisassembleIndex=many(row("Material")), DisassembleCount=INTS,
        ItemCollectionGuide=KNOWLEDGE,
        **each(INT, "ItemType Job ItemGrade Quality_Grade OptionCount SocketCount RuneCount JamCount isSummon "
                    "SellPrice")),
    "Party": Table(
        items=(101000, 399999), Name=TEXT, Prefabs=MODEL, Retenion_Effect_Index=BUFF, skill=row("Skill"),
        PartyCollectionGuide=KNOWLEDGE, **each(SPRITE, "Stand_Image Image Icon"),
        **each(INT, "Job Grade Attack AttackPropertyType AttackRange CriticalDamage PieceQty"),
        **each(FLOAT, "AttackIncrease AttackSpeed Hit CriticalDamageIncrease CriticalRate CriticalRateIncrease "
                      "DispatchBuff")),
    "Piece": Table(items=(400001, 599999), PieceName=TEXT, PieceIcon=SPRITE, PieceDescription=TEXT, PieceGrade=INT),
    "UseItem": Table(
        items=(600001, 699999), UseItemName=TEXT, UseItemIcon=SPRITE, UseItemxDescription=TEXT,
        UseItemDrop=many(row("Drops")), **each(INT, "UseItemBoxType UseItmeValue UseItemGrade")),
    "Hallows": Table(
        items=(700000, 799999), parallel=["Hallows_Status Hallows_Description"], Hallows_Type=INT, Hallows_Grade=INT,
        Hallows_Status=many(BUFF), Hallows_Name=TEXT, Hallows_Description=many(TEXT), Hallows_Icon=SPRITE,
        Hallows_Image=SPRITE),
    "CostumeItem": Table(
        items=(800000, 999999), parallel=["Ability AbilityValue"], Ability=many(row("Ability")), AbilityValue=FLOATS,
        Retenion_Effect_Index=many(BUFF), Enhancement=row("EnhancementData"), ItemName=TEXT, ItemDescription=TEXT,
        ItemIcon=SPRITE, ProfileImg=SPRITE, **each(INT, "ItemGrade VoiceSet Part")),
    "Skill": Table(
        items=(1000000, 1999999), SkillListIcon=SPRITE, SkillIcon=SPRITE, SkillAnimation=many(named("clip")),
        Sound=many(named("sound")), SkillCollectionGuide=KNOWLEDGE,
        **each(TEXT, "SkillName SkillDescription Skillset Buff_Effect_Text"),
        **each(BUFF, "Retenion_Effect_Index BuffKey BuffKey2"),
        **each(many(EFFECT), "ActionFx TrailFx TargetFx CastingFx"),
        **each(FLOAT, "DamageCoefficient AddDamageCoefficient AwakeningCoefficient"),
        **each(INT, "SkillUse SkillTier SkillsetGrid SkillProperties SkillType SkillWidth SkillRange SkillRadius "
                    "CoolTime UseMana AwakeningDescription FieldTick")),
    "CharacterProfile": Table(
        items=(2000001, 2999999), Profile_Classification=INT, Profile_Icon=SPRITE, Profile_Unlock_Item=ITEM),
}

ECONOMY_TABLES = {
    "Ability": Table(AbilityName=TEXT),
    "Awake": Table(ItemQty=INT),
    "BM": Table(
        BM_SalesLocation_Tep=INTS, BM_PID=STR, BM_Name_Text=TEXT, BM_Description_Text=TEXT, BM_Image=SPRITE,
        BM_MonthlyPayment=REWARD, BM_Rewards=many(REWARD),
        **each(INT, "BM_PurchaseLimit BM_PurchaseCount BMFree_PriceType BM_Price BM_Hot_Ad")),
    "BuffData": Table(
        parallel=["referenceStat targetStat coefficientMin coefficientMax AddCoefficient AwakeningCoefficient "
                  "AddcoefficientValue AwakeningcoefficientValue"],
        nameKey=TEXT, descriptionKey=TEXT, iconName=SPRITE, fxName=EFFECT,
        **each(INT, "useType useBuff buffGrade targetType durationType targetMonRank valueType"),
        **each(FLOAT, "chanceActivation retentionTime DotSkillTime"),
        **each(INTS, "Buff_List referenceStat targetStat AddcoefficientValue AwakeningcoefficientValue"),
        **each(FLOATS, "coefficientMin coefficientMax AddCoefficient AwakeningCoefficient")),
    "Define": Table(value=FLOAT),
    "Drops": Table(
        parallel=["DropsItemIndex DropsItemCount DropsItemRate"], DropsItemIndex=many(ITEM), DropsItemMaxCount=INT,
        DropsItemCount=INTS, DropsItemRate=FLOATS),
    "EnchantCost": Table(
        parallel=["NeedItemIndex NeedItemCount"], UseGoldCount=INT, NeedItemIndex=many(row("Material")),
        NeedItemCount=INTS),
    "EnhancementData": Table(
        inGamePriceKey=PRICE,
        **each(FLOAT, "probabilitySuccess atk def maxHp hpgen attackspeed ManaPoint ManaPointRegen "
                      "CriticalDamagePoint CriticalChancePoint HitPoint DodgePoint")),
    "Gacha": Table(
        parallel=["GachaCostType OneGachaCost TenGachaCost ThirtyGachaCost"], Type=INT, ItemRate=FLOATS,
        GachaCostType=many(ITEM), **each(INTS, "OneGachaCost TenGachaCost ThirtyGachaCost")),
    "InGamePrice": Table(
        parallel=["demandItemKey demandItemQty"], demandGoodsType=GOODS, demandExpQty=LONG, demandItemKey=many(ITEM),
        demandItemQty=INTS, **each(INT, "demandGoodsQty demandGoodsIncrease demandPieceQty")),
    "ProductionItem": Table(
        parallel=["MaterialKey MaterialCount"], ProductionClassification=INT, MaterialKey=many(ITEM),
        MaterialCount=INTS, ProductionGoodsKey=GOODS, ProductionGoodsCost=INT, ProductionProbability=FLOAT,
        ResultItem=ITEM),
    "Reward": Table(
        parallel=["ItemKey ItemQty ItemRate Reward_Types"], ItemKey=many(ITEM), ItemQty=INTS, ItemRate=FLOATS,
        Reward_Types=INTS, Exp=INT),
}

BATTLE_TABLES = {
    "Character": Table(
        Prefab=MODEL, **each(INT, "Attack HealthPoint ManaPoint DefencePoint AttackRange CriticalDamage"),
        **each(FLOAT, "HealthPointRegen ManaPointRegen AttackSpeed MoveSpeed Dodge Hit CriticalRate")),
    "Crystal": Table(NeedDonate=INT, BossMul=FLOAT, RaidHp=LONG, CrystalPrefab=MODEL),
    "DispatchDungeon": Table(
        parallel=["rewardItemKey rewardItemQty"], dispatchAreaName=TEXT, RewardIcon=SPRITE, rewardItemKey=many(ITEM),
        rewardItemQty=INTS,
        **each(INT, "dispatchType UseExp dungeonType dungeonIndex ClearTime restrictionGrade restrictionLevel")),
    "Dungeon": Table(
        parallel=["ClearTime ClearReward"], DungeonName=TEXT, DungeonDiscription=TEXT, StagePrefabs=MAP,
        CrystalKey=row("Character"), ClearTime=LONGS, ClearReward=many(REWARD), BossIndex=row("Monster"),
        SpawnGroup=many(row("StageSpawn")), **each(INT, "Type Floor TimeLimit"),
        **each(LONG, "RecommendPower MonsterLv MonsterAtkLv BossLv BossAtkLv")),
    "Exp": Table(NeedExp=LONG),
    "Monster": Table(
        Monster_Name=TEXT, Prefabs=MODEL, Death_Effect=EFFECT, Monster_Image=SPRITE, RangeType=BOOL,
        MonsterIncreases=row("MonsterIncrease"), Skill=row("Skill"),
        **each(INT, "Spawn_Chapter MonsterType MonsterProperties Attack HealthPoint DefencePoint AttackRange"),
        **each(FLOAT, "Scale AttackSpeed MoveSpeed Dodge Hit")),
    "MonsterIncrease": Table(**each(FLOAT, "AttackIncrease HealthPointIncrease DefencePointIncrease")),
    "Stage": Table(
        parallel=["BossDropItem BossDropItemRate", "EliteMonsterDrop EliteMonsterDropRate", "DropItem DropItemRate",
                  "SoulGauge SoulGaugeProb GetPurifiedStone", "RestReward RestRewardCount RestRewardRate",
                  "Fast_Battle_Reward Fast_Battle_Reward_Count Fast_Battle_Reward_Count_Rate"],
        BossIndex=row("Monster"), SpawnGroup=many(row("StageSpawn")), GoblinReward=REWARD, StageName=TEXT,
        StagePrefabs=MAP, Stage_TipGuide=row("TipGuide"), RestReward=many(ITEM), Fast_Battle_Reward=many(ITEM),
        **each(many(row("Drops")), "BossDropItem EliteMonsterDrop DropItem"),
        **each(INT, "Dfficulty Chapter Zone Stage_Type SpawnCount BossExp BossGold BossDia EliteMonsterGold "
                    "EliteMonsterExp MonsterGold MonsterExp"),
        **each(LONG, "Stage_Battle_Difficulty BossLv BossAtkLv MonsterLv MonsterAtkLv"),
        **each(FLOATS, "BossDropItemRate EliteMonsterDropRate DropItemRate SoulGauge SoulGaugeProb"),
        **each(INTS, "GetPurifiedStone RestRewardCount RestRewardRate Fast_Battle_Reward_Count "
                     "Fast_Battle_Reward_Count_Rate")),
    "StageSpawn": Table(
        parallel=["MonsterIndex MonsterSpawnRate"], MonsterIndex=many(row("Monster")), MonsterSpawnRate=INTS,
        MonsterCount=INT),
    "StatReinforce": Table(
        StatValue=FLOAT, StatCoefficient=FLOAT, Price=PRICE, Icon=SPRITE, StatReinforceUnlockText=TEXT,
        StatReinforceUnlock_Type=row("StatReinforce"), **each(INT, "ReinforceType MaxLv StatReinforceUnlock_Level")),
}

PROGRESS_TABLES = {
    "ADBuffData": Table(
        Buff_Index=BUFF, Ad_Buff_Icon=SPRITE, Ad_Buff_Name=TEXT, Ad_Buff_Description=TEXT,
        **each(INT, "Ad_Buff_Max_Count Ad_Buff_Time Ad_Buff_Free_Count Ad_Buff_Free_Time")),
    "Attendance": Table(
        RewardIndex=REWARD, PremiumRewardIndex=REWARD, Buff_Index=many(BUFF),
        **each(INT, "Type NeedValueType NeedValue Event_Start_Time Event_End_Time")),
    "Collection_Combination": Table(
        Collection_Name=TEXT, Collection_Unlock_Item=many(ITEM), Collection_Unlock_Goods=GOODS,
        Retained_Status=many(BUFF),
        **each(INT, "Collection_Sortation Collection_Classification Display Collection_Unlock_Goods_Count")),
    "Collection_Enhance": Table(
        parallel=["Collection_Unlock_Enhance_Item Collection_Enhance_Condition Collection_Enhance_Condition_Mex"],
        Collection_Enhance_Name=TEXT, Collection_Unlock_Enhance_Item=many(ITEM), Retained_Enhance_Status=many(BUFF),
        **each(GOODS, "Collection_Enhance_Unlock_Goods Collection_Enhance_Goods"),
        **each(INTS, "Collection_Enhance_Condition Collection_Enhance_Condition_Mex"),
        **each(INT, "Collection_Enhance_Classification Display Collection_Enhance_Unlock_Goods_Count "
                    "Collection_Enhance_Goods_Count_increase")),
    "Collection_knowledge": Table(
        Knowledge_Unlock_Reward=GOODS, Retained_Status_Count=many(BUFF), Information_Description=TEXT,
        **each(INT, "Knowledg_Classification Knowledg_Classification_W Display Knowledg_List_key "
                    "Knowledge_Unlock_Reward_Count")),
    "Collection_title": Table(
        Title_name=TEXT, Title_unlock_Text=TEXT, Title_Retained_status=many(BUFF),
        **each(INT, "Display Title_unlock1 Title_unlock2 Title_unlock_Value")),
    "Collector": Table(
        CollectorRewards_Key=REWARD, **each(INT, "CollectorClassification CollectorClassification_W CollectorGoal")),
    "GuideQuest": Table(
        parallel=["GuideQuestName GuideQuestValue GuideQuestNextValue GuideQuestRewardString"],
        StageRestrictions=row("Stage"), GuideQuestName=many(TEXT), GuideQuestRewardString=many(REWARD),
        GuideQuestIconlocation_Add=INT,
        **each(INTS, "GuideQuestType GuideQuestValue GuideQuestNextValue GuideQuestIconlocation GuideQuestmoving")),
    "Manager": Table(
        NeedStage=row("Stage"), NeedGuideQuest=row("GuideQuest"), OpenContents=named("Manager"),
        OpenContentsImage=SPRITE, LockText=TEXT, OpenText=TEXT),
    "HudEntry": Table(
        Sprite=SPRITE, Text=TEXT, Lock=named("Manager"), Hidden=BOOL, **each(STR, "Place Node Spot Window")),
    "Quest": Table(QuestName=TEXT, QuestReward=many(REWARD), **each(INT, "QuestGroupType QuestType Value NextValue")),
    "RankReward": Table(Reward_Index=REWARD, **each(INT, "Rank_Type Rank_value_Tpye Rank_Row_Rating Rank_Top_Rating")),
}

TEXT_TABLES = {
    "TextKey": Table(Description=STR, Eng=STR, Jp=STR, **each(STR, TRANSLATED_COLUMNS)),
    "TitleTextKey": Table(TitleTextKor=STR, TitleTextEng=STR, TitleTextJp=STR, **each(STR, TRANSLATED_COLUMNS)),
    "TipGuide": Table(TipGuide_TipText=many(TEXT)),
    "ProhibitedWords_Nick": Table(**each(STR, WORD_COLUMNS)),
    "ProhibitedWords_Chat": Table(**each(STR, WORD_COLUMNS)),
}

# The loader knows these too, but nothing reads a row of them in a shipped game.
EMPTY_TABLES = {name: Table() for name in ("Advent", "Condition", "JewelCost", "Job", "PopUpStore", "PropertyCounter")}

TABLES = ITEM_TABLES | ECONOMY_TABLES | BATTLE_TABLES | PROGRESS_TABLES | TEXT_TABLES | EMPTY_TABLES
