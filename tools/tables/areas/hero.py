"""The hero's base stats, stat upgrades and levels."""
from schema import TABLES


def build(db):
    add_characters(db)
    add_upgrades(db)
    add_levels(db)


def add_characters(db):
    for record in db.source("characters"):
        readers = {"int": record.int, "float": record.float, "str": record.__getitem__}
        fields = {name: readers[field.kind](name) for name, field in TABLES["Character"].fields.items()}
        db.add("Character", record, record.int("key"), **fields)


def add_upgrades(db):
    for record in db.source("upgrades"):
        key = record.int("key")
        db.text(record["text"], record.text("name"))
        price = db.price(record, f"StatUpCost_{key}", record["goods"], record.int("price"),
                         demandGoodsIncrease=record.int("step"))
        db.add("StatReinforce", record, key, ReinforceType=record.int("tab"), StatValue=record.float("flat"),
               StatCoefficient=record.float("rate"), MaxLv=record.int("max"), Price=price, Icon=f"upgrade_{key}",
               StatReinforceUnlock_Type=record.int("after"), StatReinforceUnlock_Level=record.int("at"),
               StatReinforceUnlockText="StatReinforce_Unlock")


def add_levels(db):
    flat, linear, square = (db.balance.knob(name) for name in ("exp_flat", "exp_linear", "exp_square"))
    cap = db.balance.knob_record("level_cap")
    total = 0
    for level in range(1, cap.int("value") + 1):
        db.add("Exp", cap, level, NeedExp=total)
        total += round(flat + linear * level + square * level * level)
