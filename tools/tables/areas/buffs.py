"""Makes BuffData rows for the other areas."""
from enum import IntEnum

from sources import DataError

HOLDING_BUFFS = 10_000_000  # plus the owner's key
ALL_MONSTER_RANKS = 4


class Use(IntEnum):
    HERO = 1
    MERCENARY = 2
    PET = 3
    ALL = 5
    HOLDING = 6
    COLLECTION = 7
    RELIC = 8
    JEWEL = 9


class Target(IntEnum):
    ALLY = 1
    ALLIES = 2
    ENEMY = 3
    ENEMIES = 4


class Duration(IntEnum):
    PERMANENT = 0
    TICKING = 2
    TIMED = 3


SKILL_TARGETS = {"hero": Target.ALLY, "allies": Target.ALLIES, "enemies": Target.ENEMIES}


def find_stat(db, record, name):
    """The line of stats.tsv with that id."""
    return record.lookup(name, db.index("stats"), "stat")


def stat_number(db, record, column):
    return find_stat(db, record, record[column]).int("number") if record[column] else 0


def bonus_text(db, stat):
    """The key of the text "<stat> +{0}%"."""
    return db.text(f"Bonus_{stat['id']}", db.phrase("bonus", stat=stat.text("name")))


def add(db, origin, key, stat, value, *, use, target=Target.ALLY, duration=Duration.PERMANENT, low=None,
        per_level=0.0, per_awakening=0.0, flat=False, **overrides):
    """Adds a buff on one stat (a line of stats.tsv) and returns its key. `overrides` are BuffData fields."""
    number = stat.int("number")
    fields = dict(
        useType=int(use), Buff_List=[stat.int("code")], targetType=int(target), chanceActivation=1,
        coefficientMin=[value if low is None else low], coefficientMax=[value], durationType=int(duration),
        referenceStat=[number], targetStat=[number], targetMonRank=ALL_MONSTER_RANKS, valueType=0 if flat else 1,
        AddcoefficientValue=[round(per_level) if flat else 0], AwakeningcoefficientValue=[0],
        AddCoefficient=[0 if flat else per_level], AwakeningCoefficient=[per_awakening],
        nameKey=f"StatIndex_{number}", descriptionKey=bonus_text(db, stat), iconName=f"stat_{stat['id']}")
    return db.add("BuffData", origin, key, **(fields | overrides))


def add_holding(db, record, owner, stat_name, value, *, use=Use.HOLDING, awakens=False):
    """Adds the effect that owning `owner` has on the hero."""
    knob = db.balance.knob
    return add(db, record, HOLDING_BUFFS + owner, find_stat(db, record, stat_name), value, use=use,
               per_level=value * knob("holding_growth"),
               per_awakening=value * knob("holding_awakening") if awakens else 0.0)


def skill_buff_kind(db, record):
    """The line of buffs.tsv that a skill's `buff` cell begins with, or None."""
    words = record.words("buff")
    return record.lookup(words[0], db.index("buffs"), "buff") if words else None


def kind_fields(db, kind, seconds):
    """The BuffData fields that a line of buffs.tsv decides."""
    return dict(
        Buff_List=[kind.int("code")], retentionTime=seconds, DotSkillTime=kind.float("tick"),
        referenceStat=[stat_number(db, kind, "source")], targetStat=[stat_number(db, kind, "stat")],
        nameKey=db.text(f"Buff_{kind['id']}_n", kind.text("name")),
        # Screens put this straight after the skill's own description.
        descriptionKey=db.text(f"Buff_{kind['id']}_d", db.phrase("appended", text=kind.text("description"))),
        iconName=f"buff_{kind['id']}", fxName=kind["fx"])


def kind_duration(kind):
    return Duration.TICKING if kind.float("tick") else Duration.TIMED


def add_for_skill(db, record, key, use):
    """Adds the buff that a skill's cell "kind value seconds chance" describes."""
    kind = skill_buff_kind(db, record)
    try:
        value, seconds, chance = map(float, record.words("buff")[1:])
    except ValueError:
        raise DataError(record.where, "a buff should read: kind value seconds chance") from None
    duration = kind_duration(kind)
    growth = db.balance.knob("buff_growth") * kind.float("growth")
    # The battle compounds a ticking buff's growth, and adds any other's.
    per_level = growth if duration == Duration.TICKING else value * growth
    per_awakening = value * db.balance.knob("buff_awakening") * kind.float("growth")
    return add(db, record, key, find_stat(db, kind, kind["source"] or "attack"), value, use=use,
               target=kind.choice("target", SKILL_TARGETS), duration=duration, per_level=per_level,
               per_awakening=per_awakening, chanceActivation=chance, **kind_fields(db, kind, seconds))
