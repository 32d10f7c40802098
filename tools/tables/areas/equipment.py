"""Equipment of every kind, grade and quality, with its enhancement steps and enchanting prices."""
from balance import tidy
from keys import (GOLDEN, GRADES, HERO_JOB, IMMORTAL, QUALITIES, equipment_class, equipment_key, knowledge_key,
                  magic_stone_key)

from . import buffs
from .holdings import locations

WING = 7
SIZE_OFFSETS = {"major": 0, "minor": 500}
STEPS, LONG_STEPS, LONG_FROM_GRADE = 100, 200, 8
UPPER_STEP_OFFSET = 199900  # the game adds this to the keys of steps 100-199
SURE_STEPS = 10
ENCHANT_TABS = range(2, 7)  # the game slides these five stone grades up and down
MAX_SLOTS = 4


def build(db):
    for ability in db.source("abilities"):
        db.add("Ability", ability, ability.int("key"),
               AbilityName=db.text(f"Ability_{ability['key']}_n", ability.text("name")))
    for grade in (*GRADES, IMMORTAL, GOLDEN):
        add_enhancement(db, grade)
        add_enchant_cost(db, grade)
    for kind in db.source("equipment"):
        for grade in GRADES:
            for quality in QUALITIES:
                add_item(db, kind, grade, quality)
        add_item(db, kind, IMMORTAL, QUALITIES[-1])
        if kind.int("job") == HERO_JOB:
            add_item(db, kind, GOLDEN, QUALITIES[-1])
    for wing in db.source("wings"):
        add_wing(db, wing)


def enhancement_base(grade, size):
    return 1000 * grade + SIZE_OFFSETS[size]


def ability_value(db, ability, grade, size, quality=1):
    """An ability's value at a quality. Quality multiplies what grows with the grade's power; what grows with the
    grade's number (rates, mana) gains a fifth of a grade with each quality, so that the worst of a grade never has
    less of it than the best of the grade below, which the item power, counting those only by their presence, takes
    to be weaker."""
    step = db.balance.knob("quality_step")
    if ability["scale"] == "power":
        scale = db.balance.grade(grade).float("power") * (1 + step * (quality - 1) if grade in GRADES else 1)
    else:
        # Immortal and golden items have the best quality's share of the highest grade.
        scale = grade + step * (quality - 1) if grade in GRADES else GRADES[-1] + step * (QUALITIES[-1] - 1)
    share = db.balance.knob("minor_gear_share") if size == "minor" else 1
    return ability.float("unit") * scale * share


def add_enhancement(db, grade):
    """One ladder for each size. A step raises only the abilities that the item has, so all kinds share it."""
    knob, record = db.balance.knob, db.balance.grade(grade)
    gains = {size: {ability["column"]: ability_value(db, ability, grade, size) * knob("enhance_gain")
                    for ability in db.source("abilities")} for size in SIZE_OFFSETS}
    for step in range(LONG_STEPS if grade >= LONG_FROM_GRADE else STEPS):
        price = db.price(record, f"EnhanceCost_{grade}_{step + 1}", "gold",
                         tidy(record.int("enhance_gold") * (step + 1)), [("whetstone", grade * (1 + step // 5))])
        chance = max(knob("enhance_chance_floor"), 100 - knob("enhance_chance_loss") * max(0, step + 1 - SURE_STEPS))
        offset = step + (UPPER_STEP_OFFSET if step >= STEPS else 0)
        for size, columns in gains.items():
            db.add("EnhancementData", record, enhancement_base(grade, size) + offset, inGamePriceKey=price,
                   probabilitySuccess=chance, **columns)


def add_enchant_cost(db, grade):
    record = db.balance.grade(grade)
    db.add("EnchantCost", record, grade, UseGoldCount=5 * record.int("enhance_gold"),
           NeedItemIndex=[magic_stone_key(tab) for tab in ENCHANT_TABS], NeedItemCount=[1] * len(ENCHANT_TABS))


def slots(grade):
    """Better gear has more room for options, jewels, runes and gems."""
    return dict(OptionCount=min(MAX_SLOTS, (grade + 1) // 2), SocketCount=min(MAX_SLOTS, grade // 2),
                RuneCount=min(MAX_SLOTS, (grade - 1) // 2), JamCount=min(MAX_SLOTS, max(0, grade - 2) // 2))


def add_item(db, kind, grade, quality):
    record, key = db.balance.grade(grade), equipment_key(kind, grade, quality)
    # Immortal and golden items come in one quality, which their grade's power already includes.
    factor = 1 + db.balance.knob("quality_step") * (quality - 1) if grade in GRADES else 1
    abilities = [kind.lookup(name, db.index("abilities"), "ability") for name in kind.words("abilities")]
    holding = record.float("holding") * kind.float("holding_share") * factor
    name = db.phrase("equipment", set=record.text("set"), kind=kind.text("name"))
    kind.choice("size", SIZE_OFFSETS)
    db.add("Item", kind, key, ItemType=kind.int("type"), Job=kind.int("job"), ItemGrade=grade, Quality_Grade=quality,
           Ability=[ability.int("key") for ability in abilities],
           AbilityValue=[max(1, tidy(ability_value(db, ability, grade, kind["size"], quality))) for ability in abilities],
           Enhancement=enhancement_base(grade, kind["size"]), Enchant=grade, **slots(grade),
           Retenion_Effect_Index=buffs.add_holding(db, kind, key, kind["holding"], holding),
           ItemName=db.text(f"Item_{kind['id']}_{grade}_n", name), ItemIcon=f"equip_{kind['id']}_{grade}",
           ItemDescription=db.text(f"Item_{kind['id']}_d", kind.text("description")), GetLocation=locations("Gacha"),
           isSummon=int(grade != IMMORTAL), SellPrice=tidy(record.int("sell") * factor),
           DisassembleIndex=[db.item_key(kind, "whetstone")], DisassembleCount=[grade * grade + quality - 1],
           ItemCollectionGuide=knowledge_key(equipment_class(kind.int("job")), key))


def add_wing(db, wing):
    key, grade = wing.int("key"), wing.int("grade")
    abilities = [db.index("abilities")[name] for name in ("attack", "health")]
    holding = db.balance.grade(grade).float("holding")
    db.add("Item", wing, key, ItemType=WING, Job=HERO_JOB, ItemGrade=grade, Quality_Grade=key % 10,
           Ability=[ability.int("key") for ability in abilities],
           AbilityValue=[tidy(ability_value(db, ability, grade, "minor")) for ability in abilities],
           Enhancement=enhancement_base(grade, "minor"), Enchant=grade, OptionCount=MAX_SLOTS, SocketCount=MAX_SLOTS,
           Retenion_Effect_Index=buffs.add_holding(db, wing, key, wing["holding"], holding),
           ItemName=db.text(f"Item_{key}_n", wing.text("name")), ItemIcon=f"equip_wing_{key}",
           ItemDescription=db.text(f"Item_{key}_d", wing.text("description")),
           GetLocation=locations(wing["location"]), DisassembleIndex=[], DisassembleCount=[])
