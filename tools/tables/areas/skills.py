"""The hero's skills, and what companions' and bosses' skills have in common with them."""
from balance import tidy
from keys import AWAKENINGS, ELEMENTS, GRADES, MAX_LEVEL, NONE, Known, knowledge_key

from . import buffs
from .buffs import Use

HERO_SKILL, MERCENARY_SKILL, PET_SKILL, MONSTER_SKILL = 1, 2, 3, 4
SHAPES = {"single": 0, "sector": 1, "bar": 2, "blast": 3, "pierce": 4, "field": 5, "buff": 6, "passive": 6}
MISSILES = ("blast", "pierce")
AWAKENS_DAMAGE, AWAKENS_EFFECT = 1, 2
FIRST_SERIES_BUFF = 100_000  # the game reads a skill's series off its buff key's thousands
BUFF_GLINT = "Skill_Glint"   # without a target effect the battle would throw its fallback fireball


def build(db):
    series = list(dict.fromkeys(record["series"] for record in db.source("skills") if record["series"]))
    for record in db.source("skills"):
        add_hero_skill(db, record, series)
    for tier in GRADES:
        add_level_prices(db, f"SkillLvCost_Rank{tier}", tier, "skill_book")
    add_awakening_prices(db, "SkillAwakeCost")


def add_level_prices(db, prefix, grade, material):
    """The price of leaving each level. The game shows a material count of 0 as the last level."""
    record, power = db.balance.grade(grade), db.balance.knob("level_cost_growth")
    for level in range(1, MAX_LEVEL + 1):
        is_last = level == MAX_LEVEL
        gold = 0 if is_last else tidy(record.int("level_gold") * level ** power)
        count = 0 if is_last else (grade + 1) * (level + 1) // 4
        db.price(record, f"{prefix}_{level}", "gold", gold, [(material, count)])


def awakening_pieces(step):
    return step * (step + 1) // 2 + 1


def add_awakening_prices(db, prefix):
    origin = db.balance.grade(1)
    for step in range(1, AWAKENINGS + 1):
        db.price(origin, f"{prefix}_{step}", "gold", tidy(5000 * 3 ** (step - 1)),
                 demandPieceQty=awakening_pieces(step))


def add_skill(db, origin, key, name, description, icon, **fields):
    """Adds a Skill row; what `fields` leaves out is "none"."""
    defaults = dict(Skillset=NONE, Buff_Effect_Text=NONE, ActionFx=[NONE], TrailFx=[NONE], TargetFx=[NONE],
                    CastingFx=[NONE], SkillAnimation=["skill01"], Sound=[])
    return db.add("Skill", origin, key, SkillName=db.text(f"Skill_{key}_n", name), SkillListIcon=icon, SkillIcon=icon,
                  SkillDescription=db.text(f"Skill_{key}_d", description), **(defaults | fields))


def combat_fields(db, record, tier):
    """The fields that follow from the columns which heroes' and mercenaries' skills share."""
    damage = record.float("power") * db.balance.grade(tier).float("skill")
    kind = buffs.skill_buff_kind(db, record)
    return dict(
        SkillTier=tier, SkillProperties=record.choice("element", ELEMENTS), SkillType=record.choice("shape", SHAPES),
        SkillWidth=record.int("width"), SkillRange=record.int("range"), SkillRadius=record.int("radius"),
        FieldTick=record.int("ticks"), CoolTime=record.int("cooldown"), DamageCoefficient=round(damage, 2),
        AddDamageCoefficient=db.balance.knob("skill_growth"), AwakeningCoefficient=db.balance.knob("skill_awakening"),
        AwakeningDescription=AWAKENS_DAMAGE if damage else AWAKENS_EFFECT,
        Buff_Effect_Text=f"Buff_{kind['id']}_n" if kind else NONE,
        Sound=[record.choice("sound", db.art.sounds)] if record["sound"] else [])


def hero_effects(record):
    shape, own = record["shape"], f"Skill_{record['id']}"
    if shape == "passive":
        return dict(SkillAnimation=["idle"])
    fields = dict(SkillAnimation=[record["clip"]], CastingFx=[f"Aura_{record['element']}"])
    if shape in MISSILES:
        return fields | dict(TrailFx=[own], TargetFx=[f"{own}_Hit"])
    if shape == "field":
        return fields | dict(TargetFx=[own])
    return fields | dict(ActionFx=[own], TargetFx=[BUFF_GLINT if shape == "buff" else NONE])


def add_hero_skill(db, record, series):
    key, tier = record.int("key"), record.int("tier")
    fields = combat_fields(db, record, tier) | hero_effects(record)
    description = record.text("description")
    if kind := buffs.skill_buff_kind(db, record):
        name = db.phrase(f"series_{record['series']}")
        buff_key = FIRST_SERIES_BUFF + 1000 * series.index(record["series"]) + tier
        fields |= dict(BuffKey=buffs.add_for_skill(db, record, buff_key, Use.HERO), SkillsetGrid=tier,
                       Skillset=db.text(f"Skillset_{record['series']}", db.phrase("series", name=name)))
        if record["shape"] == "buff":
            description = db.phrase("sentences", first=description, second=kind.text("description"))
    holding = db.balance.grade(tier).float("holding") * db.balance.knob("skill_holding_share")
    stat = "health" if record["shape"] in ("buff", "field") else "attack"
    add_skill(db, record, key, record.text("name"), description, f"skill_{record['id']}", SkillUse=HERO_SKILL,
              UseMana=record.int("mana"), SkillCollectionGuide=knowledge_key(Known.SKILL, key),
              Retenion_Effect_Index=buffs.add_holding(db, record, key, stat, holding, awakens=True), **fields)
