"""Mercenaries and pets with their skills, level prices and awakenings."""
from art import SKILL_CAST, SKILL_MISSILE, SKILL_TARGET
from balance import tidy
from keys import (AWAKENINGS, ELEMENTS, FIRST_PET, GRADES, IMMORTAL, IMMORTAL_COMPANIONS, Known, companion_grade,
                  knowledge_key)

from . import buffs, skills
from .buffs import Target, Use

PET_JOB = 9
SKILL_BUFFS = 20_000_000  # plus the companion's key
PET_SKILLS = 1_800_000
REFERENCE_SPEED = 1.2
MERCENARY_REACH, PET_REACH = 9, 8
PET_SPEED = 0.8
HIT_PER_GRADE, CRIT_RATE, CRIT_RATE_PER_LEVEL = 1000, 5, 0.2
EXPEDITION_BONUS_PER_GRADE = 0.05
FIRST_AWAKENINGS = {"Mercenary": 1101, "Pet": 2101}
LEVEL_MATERIALS = {"Mercenary": "manual", "Pet": "treat"}
PILLAR_MERCENARY = 109005  # its skill drops pillars where the enemies stand, instead of striking ahead


def build(db):
    for record in db.source("mercenaries"):
        add_mercenary(db, record)
    for record in db.source("pets"):
        add_pet(db, record)
    for kind, material in LEVEL_MATERIALS.items():
        for grade in (*GRADES, IMMORTAL):
            skills.add_level_prices(db, f"{kind}LvCost_Rank{grade}", grade, material)
        skills.add_awakening_prices(db, f"{kind}AwakeCost")
        for step in range(1, AWAKENINGS + 1):
            db.add("Awake", db.balance.grade(1), FIRST_AWAKENINGS[kind] + step - 1,
                   ItemQty=skills.awakening_pieces(step))


def strength(db, key):
    """The line of grades.tsv that sets a companion's numbers: immortals show grade 9 but stand above it."""
    return db.balance.grade(IMMORTAL if key in IMMORTAL_COMPANIONS else companion_grade(key))


def add_companion(db, record, attack, **fields):
    key, knob = record.int("key"), db.balance.knob
    grade, is_pet = companion_grade(key), key >= FIRST_PET
    growth = attack * knob("companion_growth")
    holding = strength(db, key).float("holding") * knob("companion_holding_share")
    portrait = db.art.portrait(record)
    db.add("Party", record, key, Name=db.text(f"Party_{key}_n", record.text("name")), Prefabs=record["model"],
           Stand_Image=db.art.figure(record)["standing"], Image=portrait, Icon=portrait, Grade=grade,
           Attack=tidy(attack), AttackIncrease=tidy(growth), AttackPropertyType=record.choice("element", ELEMENTS),
           Hit=HIT_PER_GRADE * grade, CriticalDamage=tidy(attack / 2), CriticalRate=CRIT_RATE + grade,
           # The battle multiplies a mercenary's increase by 100, and a pet's not.
           CriticalDamageIncrease=growth / 2 / (1 if is_pet else 100), CriticalRateIncrease=CRIT_RATE_PER_LEVEL,
           DispatchBuff=EXPEDITION_BONUS_PER_GRADE * grade, PieceQty=1,
           Retenion_Effect_Index=buffs.add_holding(db, record, key, record["holding"], holding, awakens=True),
           PartyCollectionGuide=knowledge_key(Known.PET if is_pet else Known.MERCENARY, key), **fields)


def add_mercenary(db, record):
    speed = record.float("speed")
    attack = strength(db, record.int("key")).float("companion") * REFERENCE_SPEED / max(speed, REFERENCE_SPEED)
    add_companion(db, record, attack, Job=record.int("job"), AttackSpeed=speed, AttackRange=MERCENARY_REACH,
                  skill=add_mercenary_skill(db, record))


def add_mercenary_skill(db, record):
    owner, shape, model = record.int("key"), record["shape"], record["model"]
    fields = skills.combat_fields(db, record, companion_grade(owner)) | dict(ActionFx=[model + SKILL_CAST])
    if shape in skills.MISSILES:
        fields["TrailFx"] = [model + SKILL_MISSILE]
    if shape != "sector":
        fields["TargetFx"] = [model + SKILL_TARGET]
    kind = buffs.skill_buff_kind(db, record)
    if kind:
        fields["BuffKey"] = buffs.add_for_skill(db, record, SKILL_BUFFS + owner, Use.MERCENARY)
    phrase = "skill_pillars" if owner == PILLAR_MERCENARY else f"skill_{shape}"
    description = kind.text("description") if shape == "buff" and kind else db.phrase(phrase)
    return skills.add_skill(db, record, owner * 10 + 1, record.text("skill"), description, f"skill_companion_{owner}",
                            SkillUse=skills.MERCENARY_SKILL, **fields)


def add_pet(db, record):
    attack = strength(db, record.int("key")).float("companion") * db.balance.knob("pet_attack_share")
    add_companion(db, record, attack, Job=PET_JOB, AttackSpeed=PET_SPEED, AttackRange=PET_REACH,
                  skill=add_pet_skill(db, record))


def add_pet_skill(db, record):
    owner, value, knob = record.int("key"), record.float("value"), db.balance.knob
    stat = buffs.find_stat(db, record, record["stat"])
    buff = buffs.add(db, record, SKILL_BUFFS + owner, stat, value, use=Use.PET, target=Target.ALLIES,
                     per_level=value * knob("buff_growth"), per_awakening=value * knob("buff_awakening"),
                     fxName="Pet_Aura")
    return skills.add_skill(db, record, PET_SKILLS + owner - FIRST_PET, record.text("skill"),
                            db.phrase("skill_pet", stat=stat.text("name")), f"skill_companion_{owner}",
                            SkillUse=skills.PET_SKILL, SkillTier=companion_grade(owner), BuffKey=buff,
                            SkillType=skills.SHAPES["passive"], SkillProperties=record.choice("element", ELEMENTS),
                            AwakeningDescription=skills.AWAKENS_EFFECT)
