"""What goes into equipment: jewels, runes, gems and enchant options."""
from keys import GRADES, jewel_key

from . import buffs
from .buffs import Duration, Target, Use
from .holdings import locations

GEM = 3
FAMILIES = {"1": "Jewel", "2": "Run", "3": "Jam"}  # the game tells removal prices by these spellings
GEM_LOW_SHARE = 0.5
CURSE_SECONDS = 5
CURSE_CAPS = {"attack": 60, "defence": 75}
STATUS_SECONDS = 3
FIRST_OPTION = 10000


def build(db):
    for grade in GRADES:
        add_prices(db, grade)
        for kind in db.source("jewels"):
            add_jewel(db, kind, grade)
        for option in db.source("options"):
            add_option(db, option, grade)


def add_prices(db, grade):
    record = db.balance.grade(grade)
    for family in FAMILIES.values():
        db.price(record, f"{family}MountCost_{grade}", "stone", 50 * record.int("stone") * grade)
        db.price(record, f"{family}ClearCost_{grade}", "stone", 100 * record.int("stone") * grade)
    db.price(record, f"Enchant_Change_Cost_{grade}", "diamond", 0, demandGoodsIncrease=50 * grade)


def add_jewel(db, kind, grade):
    record, key, family = db.balance.grade(grade), jewel_key(kind, grade), kind.choice("type", FAMILIES)
    buff, description = add_jewel_buff(db, kind, grade)
    name = db.phrase("graded", grade=record.text("name"), name=kind.text("name"))
    db.add("Jewel", kind, key, JewelName=db.text(f"Jewel_{key}_n", name), JewelIcon=f"jewel_{key}",
           Jeweldescription=db.text(f"Jewel_{kind['kind']}_d", description), UseType=kind.int("use"),
           JewelType=kind.int("type"), JewelGrade=grade, JewelryBuff=buff, SellPrice=record.int("sell"),
           mountingCost=f"{family}MountCost_{grade}", clearCost=f"{family}ClearCost_{grade}",
           GetLocation=locations("Stage", "4"))


def add_jewel_buff(db, kind, grade):
    """Returns the buff's key and the stone's description. The battle expects gem 36 at 53700 + grade."""
    key = 50100 + 100 * kind.int("kind") + grade
    stat = buffs.find_stat(db, kind, kind["stat"])
    name = stat.text("name")
    value = kind.float("value") * db.balance.grade(grade).float("stone")
    if kind.int("type") != GEM:
        buffs.add(db, kind, key, stat, value, use=Use.JEWEL, buffGrade=grade, nameKey=buffs.bonus_text(db, stat))
        return key, db.phrase("bonus", stat=name)

    # A gem's value is rolled in whole percents when it is set.
    low = max(0.01, round(value * GEM_LOW_SHARE, 2))
    high = max(low + 0.01, round(value, 2))
    if kind["target"] == "ally":
        buffs.add(db, kind, key, stat, high, low=low, use=Use.JEWEL, buffGrade=grade,
                  nameKey=buffs.bonus_text(db, stat))
        return key, db.phrase("bonus_range", stat=name)
    buffs.add(db, kind, key, stat, high, low=low, use=Use.JEWEL, buffGrade=grade, target=Target.ENEMY,
              duration=Duration.TIMED, retentionTime=CURSE_SECONDS, iconName=f"Option0{kind['kind']}_i",
              nameKey=db.text(f"Option0{kind['kind']}_n", db.phrase("enemy_malus", stat=name)),
              descriptionKey=db.text(f"Option0{kind['kind']}_d", db.phrase("enemy_malus_timed", stat=name)))
    return key, db.phrase("enemy_malus_range", stat=name, cap=kind.choice("stat", CURSE_CAPS))


def add_option(db, option, grade):
    number, strength = FIRST_OPTION + option.int("number"), db.balance.grade(grade).float("stone")
    stat = buffs.find_stat(db, option, option["stat"])
    fields = {}
    if option["status"]:
        kind = option.choice("status", db.index("buffs"))
        # The rolled value is kept under the reference stat, so even a stun needs one.
        fields = buffs.kind_fields(db, kind, STATUS_SECONDS) | dict(
            target=Target.ENEMY, duration=buffs.kind_duration(kind), chanceActivation=option.float("chance"),
            referenceStat=[stat.int("number")])
    fields["nameKey"] = db.text(f"Option{number}_n", option.text("name"))
    buffs.add(db, option, number + 1000 * (grade - 1), stat, option.float("high") * strength,
              low=option.float("low") * strength, use=option.int("user"), useBuff=1, buffGrade=grade, **fields)
