"""Everything that must hold before the tables may ship. Each finding names the file and line it comes from."""
import re
from collections import Counter

from keys import ARENA_COIN, OPEN_GRADE
from schema import ITEM_TABLES, TABLES

LIMITS = {"int": 2 ** 31 - 1, "long": 2 ** 63 - 1, "float": 3.4e38}
PYTHON_TYPES = {"int": (int,), "long": (int,), "float": (int, float), "bool": (bool,), "str": (str,)}
NO_REFERENCE = (0, "0", "")
PLACEHOLDER = re.compile(r"\{(\w+)[^{}]*\}")
UNFILLED_SLOT = re.compile(r"<[a-z]+>")
HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
# Two English words in a row; a name or an address alone may stand in both languages.
ENGLISH_WORDS = re.compile(r"[A-Za-z]{2,}[,.!?']? [A-Za-z]{2,}")
# The colour markup that a label reads: an opening "[rrggbb]" and a closing "[-]".
COLOUR_MARKS = re.compile(r"\[[0-9A-Fa-f]{6}\]|\[-\]")
TEXT_COLUMNS = {"TextKey": ("Eng", "Description"), "TitleTextKey": ("TitleTextEng", "TitleTextKor")}
# A placeholder whole, with its format, and every tag that a label reads, the help texts' ** and ^^ too.
FORMAT_ITEM = re.compile(r"\{\w+[^{}]*\}")
MARKUP_TAG = re.compile(r"\[(?:[0-9A-Fa-f]{6}|-|/?[biusc]|url=[^\]]*|/url)\]|\*\*|\^\^")

# Limits that the game's own arithmetic sets.
MAX_FAST_BATTLE_COUNT = LIMITS["int"] // 480
MAX_MONSTER_STAT = 9e18
BOSS_STAGE_HEALTH = 20


def run(db):
    for check in (check_fields, check_parallel_lists, check_item_keys, check_texts, check_translations,
                  check_stage_order, check_stage_limits, check_map_spawns, check_payable, check_open_grades,
                  check_box_grades, check_gear_order):
        for table, key, message, *column in check(db):
            db.errors.append(f"{db.origins[(table, key, *column)]}: {table} {key}: {message}")


def reference_targets(db):
    art = db.art
    return db.tables | {
        "item": {key for table in ITEM_TABLES for key in db.tables[table]},
        "sprite": art.sprites, "model": art.models, "effect": art.effects, "clip": art.clips, "map": art.maps,
        "sound": set(art.sounds.values()),
    }


def value_fault(field, value, targets):
    if type(value) not in PYTHON_TYPES[field.kind]:
        return f"{value!r} is no {field.kind}"
    if field.kind in LIMITS and not abs(value) <= LIMITS[field.kind]:
        return f"{value} is too large for its field"
    if field.target and value not in NO_REFERENCE and value not in targets[field.target]:
        return f"missing {field.target} '{value}'"
    return None


def check_fields(db):
    """Every value has its field's type and size, and what it refers to exists."""
    targets = reference_targets(db)
    for table, rows in db.tables.items():
        fields = TABLES[table].fields
        for key, row in rows.items():
            for name, content in row.items():
                field = fields.get(name)
                if field is None or field.is_list != isinstance(content, list):
                    yield table, key, f"{name} does not match the table's form"
                    continue
                for value in content if field.is_list else (content,):
                    if fault := value_fault(field, value, targets):
                        yield table, key, f"{name}: {fault}"


def check_parallel_lists(db):
    for table, rows in db.tables.items():
        for group in TABLES[table].parallel:
            for key, row in rows.items():
                if len({len(row.get(name, ())) for name in group}) > 1:
                    yield table, key, f"{', '.join(group)} differ in length"


def check_item_keys(db):
    """A key's range tells the game its kind, so no key may stray or serve twice."""
    owners = {}
    for table, form in ITEM_TABLES.items():
        for key in db.tables[table]:
            if key not in form.item_range:
                yield table, key, f"the key lies outside {form.item_range[0]}-{form.item_range[-1]}"
            if owners.setdefault(key, table) != table:
                yield table, key, f"the key is also in {owners[key]}"
    # The collection finds its subjects by bare key.
    for key in db.tables["Monster"]:
        if key in owners or key in db.tables["Stage"]:
            yield "Monster", key, f"the key is also in {owners.get(key, 'Stage')}"


def check_texts(db):
    for table, (english, korean) in TEXT_COLUMNS.items():
        for key, row in db.tables[table].items():
            if not row[english] or not row[korean]:
                yield table, key, "the text needs both English and Korean"
            elif set(PLACEHOLDER.findall(row[english])) != set(PLACEHOLDER.findall(row[korean])):
                yield table, key, "the placeholders differ between English and Korean"
            elif HANGUL.search(row[english]):
                yield table, key, "the English text is still in Korean"
            elif not HANGUL.search(row[korean]) and ENGLISH_WORDS.search(PLACEHOLDER.sub("", row[korean])):
                yield table, key, "the Korean text is still in English"
            elif len(COLOUR_MARKS.findall(row[english])) != len(COLOUR_MARKS.findall(row[korean])):
                yield table, key, "the colour marks differ between English and Korean"
            elif "/tables/" in db.origins[table, key] and UNFILLED_SLOT.search(row[english] + row[korean]):
                yield table, key, "a <slot> was left unfilled"


def check_translations(db):
    """A translation keeps the English text's placeholders and tags, in any order, and each as often."""
    for table, (english, korean) in TEXT_COLUMNS.items():
        for key, row in db.tables[table].items():
            for column, text in row.items():
                if column in (english, korean) or not text:
                    continue
                for pattern, what in ((FORMAT_ITEM, "placeholders"), (MARKUP_TAG, "markup")):
                    if Counter(pattern.findall(text)) != Counter(pattern.findall(row[english])):
                        yield table, key, f"the {what} of {column} differ from the English text", column
                        break


def check_stage_order(db):
    """Keys rise in play order, and every chapter is harder and pays more than the one before it."""
    stages = list(db.tables["Stage"].items())
    for (earlier, _), (key, _) in zip(stages, stages[1:]):
        if key <= earlier:
            yield "Stage", key, f"the key does not rise after {earlier}"
    openers = [(key, row) for key, row in stages if row["Zone"] == 1]
    for (_, before), (key, row) in zip(openers, openers[1:]):
        for name in ("MonsterLv", "MonsterAtkLv", "MonsterGold", "MonsterExp"):
            if row[name] <= before[name]:
                yield "Stage", key, f"{name} does not rise above the previous chapter's"


WING = 7
POWER_ABILITIES = (1, 2, 4)  # attack, health and defence, which the item power adds up


def check_gear_order(db):
    """Auto-equip wears the item of the highest item power, which counts rates and mana only by their presence: so
    along one kind's items, by that power, no ability may fall, or the item that it takes for the stronger is weaker."""
    kinds = {}
    for key, row in db.tables["Item"].items():
        if row["ItemType"] != WING:
            kinds.setdefault((row["ItemType"], row["Job"], tuple(row["Ability"])), []).append((key, row))
    for items in kinds.values():
        items.sort(key=lambda item: (sum(value for ability, value in zip(item[1]["Ability"], item[1]["AbilityValue"])
                                         if ability in POWER_ABILITIES), item[0]))
        for (before, lower), (key, row) in zip(items, items[1:]):
            for ability, value, below in zip(row["Ability"], row["AbilityValue"], lower["AbilityValue"]):
                if value < below:
                    yield "Item", key, f"ability {ability} is {value}, less than the {below} of {before}, a weaker item"


def check_stage_limits(db):
    growth = db.balance.knob("monster_growth") / 100
    for key, row in db.tables["Stage"].items():
        if max(row["Fast_Battle_Reward_Count"]) > MAX_FAST_BATTLE_COUNT:
            yield "Stage", key, "a whole fast battle's reward would overflow"
        boss = db.tables["Monster"].get(row["BossIndex"])
        if boss and boss["HealthPoint"] * (1 + growth * row["BossLv"]) * BOSS_STAGE_HEALTH > MAX_MONSTER_STAT:
            yield "Stage", key, "the boss's health would overflow"


def check_map_spawns(db):
    """Waves come from the map's spawn cells, so the rows that share a map must share their groups."""
    groups_by_map = {}
    for table in ("Stage", "Dungeon"):
        for key, row in db.tables[table].items():
            groups = set(row["SpawnGroup"])
            if groups_by_map.setdefault(row["StagePrefabs"], groups) != groups:
                yield table, key, f"its spawn groups differ from those of other rows on {row['StagePrefabs']}"


def check_payable(db):
    for key, row in db.tables["Reward"].items():
        if ARENA_COIN in row["ItemKey"]:
            yield "Reward", key, "arena coins have no balance and cannot be paid"
        if not row["ItemKey"] or min(row["ItemQty"], default=0) < 1:
            yield "Reward", key, "it pays nothing"



# The lists from which the game pays what a player has earned, and whether the way into the bag also refuses a
# material of a grade that is not open (the kills' drops do; the reward grant pays materials of any grade, the
# immortal stone among them). A box's own drop rows are left out: opening a box leaves out what is not open yet,
# and a choice box does not let it be chosen.
EARNED_ITEMS = (("Reward", "ItemKey", False), ("Drops", "DropsItemIndex", True),
                ("DispatchDungeon", "rewardItemKey", False), ("Stage", "RestReward", False),
                ("Stage", "Fast_Battle_Reward", False))


def check_open_grades(db):
    """An earned jewel, or a dropped material, above the open grade would be lost on the way into the bag."""
    jewels = {key: row["JewelGrade"] for key, row in db.tables["Jewel"].items()}
    materials = {key: row["MaterialGrade"] for key, row in db.tables["Material"].items()}
    in_boxes = {drop for box in db.tables["UseItem"].values() for drop in box["UseItemDrop"]}
    for table, field, refuses_materials in EARNED_ITEMS:
        grades = jewels | materials if refuses_materials else jewels
        for key, row in db.tables[table].items():
            if table == "Drops" and key in in_boxes:
                continue
            for item in row[field]:
                if grades.get(item, 0) > OPEN_GRADE:
                    yield table, key, f"item {item} is of grade {grades[item]}, which players cannot receive yet"


FIXED_OR_RANDOM = (0, 1)
GRADED_CONTENTS = (2, 3)  # jewel and material boxes, which stay shut while their own grade is not open


def check_box_grades(db):
    """A box that would be opened, and lose what it holds above the open grade, is refused."""
    grades = {key: row["JewelGrade"] for key, row in db.tables["Jewel"].items()}
    grades |= {key: row["MaterialGrade"] for key, row in db.tables["Material"].items()}
    for key, box in db.tables["UseItem"].items():
        if box["UseItemBoxType"] not in FIXED_OR_RANDOM:
            continue
        if box["UseItmeValue"] in GRADED_CONTENTS and box["UseItemGrade"] > OPEN_GRADE:
            continue
        rows = [db.tables["Drops"].get(drop, {}) for drop in box["UseItemDrop"]]
        held = {item for row in rows for item in row.get("DropsItemIndex", [])}
        closed = sorted(item for item in held if grades.get(item, 0) > OPEN_GRADE)
        if closed:
            yield "UseItem", key, f"it would open and lose {closed[0]}, whose grade players cannot receive yet"
