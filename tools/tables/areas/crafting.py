"""Relics and every recipe."""
from keys import (DIAMOND, GOLD, GRADES, MERCENARY_PIECE, PET_PIECE, SKILL_PIECE, challenge_key, jewel_key,
                  magic_stone_key, relic_piece_key)

from . import buffs
from .buffs import Use

RELIC_RECIPE, MAGIC_STONE_RECIPE = 1, 3
JEWEL_RECIPES = {"1": 2, "2": 4, "3": 8}
# Classification, first key and piece of the recipes that turn pieces into a random member of the next grade.
PIECE_RECIPES = ((5, 340000, MERCENARY_PIECE), (6, 350000, PET_PIECE), (7, 360000, SKILL_PIECE))
IMMORTAL_RECIPES = ((5, 341010, MERCENARY_PIECE, 109005), (6, 351010, PET_PIECE, 209006))
RELIC_LEVELS, RELIC_TYPE, RELIC_GROWTH = 10, 1, 0.2
RELIC_MATERIALS, RELIC_PIECES = 20, 10
MERGED = 5  # things of one grade that make one of the next


def build(db):
    for relic in db.source("relics"):
        add_relic(db, relic)
    for grade in sorted({relic.int("grade") for relic in db.source("relics")}):
        add_relic_prices(db, grade)
    for grade in GRADES[1:]:
        add_merges(db, grade)
    for classification, key, piece, result in IMMORTAL_RECIPES:
        origin = db.balance.grade(GRADES[-1])
        add_recipe(db, origin, key, classification, result, DIAMOND, 300000,
                   [(piece + GRADES[-1], MERGED), (db.item_key(origin, "immortal_stone"), 10)])


def add_recipe(db, origin, key, classification, result, goods, cost, materials, chance=100):
    db.add("ProductionItem", origin, key, ProductionClassification=classification, ResultItem=result,
           MaterialKey=[item for item, _ in materials], MaterialCount=[count for _, count in materials],
           ProductionGoodsKey=goods, ProductionGoodsCost=cost, ProductionProbability=chance)


def add_relic(db, relic):
    key, value, grade = relic.int("key"), relic.float("value"), relic.int("grade")
    stat = buffs.find_stat(db, relic, relic["stat"])
    buff = buffs.add(db, relic, buffs.HOLDING_BUFFS + key, stat, value, use=Use.RELIC, per_level=value * RELIC_GROWTH)
    db.add("Hallows", relic, key, Hallows_Type=RELIC_TYPE, Hallows_Grade=grade, Hallows_Status=[buff],
           Hallows_Name=db.text(f"Hallows_{key}_n", relic.text("name")), Hallows_Icon=f"relic_{key}",
           Hallows_Image=f"relic_{key}", Hallows_Description=[buffs.bonus_text(db, stat)])
    # The boss screen finds this recipe by the floor's key.
    boss = db.source("challenge_bosses")[relic.int("boss") - 1]
    add_recipe(db, relic, 300000 + challenge_key(relic.int("boss"), relic.int("floor")) % 1000, RELIC_RECIPE, key, GOLD,
               100 * db.balance.grade(grade).int("level_gold"),
               [(db.item_key(boss, boss["material"]), RELIC_MATERIALS * grade), (relic_piece_key(relic), RELIC_PIECES)])


def add_relic_prices(db, grade):
    """The item line only gives the number of copies: the game takes them from the relic itself."""
    relic = next(relic for relic in db.source("relics") if relic.int("grade") == grade)
    for level in range(1, RELIC_LEVELS + 1):
        db.price(relic, f"Rank{grade}HallowsReinforceCost_{RELIC_TYPE}-{level}", "diamond", 200 * grade * level,
                 [(relic["key"], (level + 1) // 2)])


def add_merges(db, grade):
    """The recipes that make something of `grade` from the grade below."""
    record = db.balance.grade(grade)
    gold, chance = 5 * record.int("level_gold"), 100 - 5 * (grade - 2)
    add_recipe(db, record, 310000 + grade, MAGIC_STONE_RECIPE, magic_stone_key(grade), GOLD, gold,
               [(magic_stone_key(grade - 1), MERGED)], chance)
    for kind in db.source("jewels"):
        add_recipe(db, kind, 320000 + jewel_key(kind, grade), kind.choice("type", JEWEL_RECIPES),
                   jewel_key(kind, grade), GOLD, gold, [(jewel_key(kind, grade - 1), MERGED)], chance)
    top_tier = max(skill.int("tier") for skill in db.source("skills"))
    for classification, first_key, piece in PIECE_RECIPES:
        if piece != SKILL_PIECE or grade <= top_tier:
            add_recipe(db, record, first_key + grade, classification, piece + grade, GOLD, gold,
                       [(piece + grade - 1, MERGED)], chance)
