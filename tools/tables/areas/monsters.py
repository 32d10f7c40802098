"""Every monster row: the bestiary, captains, chapter bosses, challenge bosses and the dungeons' own foes."""
from art import SKILL_CAST
from keys import ELEMENTS

from . import skills

CAPTAIN_OFFSET = 100_000
CHAPTER_BOSSES, SHADOWS, BOSS_SKILLS = 2_100_000, 1_600_000, 1_900_000
GALLERY_BOX = 9411002
GROWTH_ROWS = range(8)
MELEE_REACH, BOSS_REACH, RANGED_REACH = 2, 3, 8
SHADOW_COUNT = 4


def build(db):
    growth = db.balance.knob_record("monster_growth")
    for kind in GROWTH_ROWS:
        percent = growth.float("value")
        db.add("MonsterIncrease", growth, kind, AttackIncrease=percent, HealthPointIncrease=percent,
               DefencePointIncrease=percent)
    boss_skills = {record["model"]: add_boss_skill(db, record, key)
                   for key, record in enumerate(db.source("boss_models"), BOSS_SKILLS + 1)}
    for record in db.source("monsters"):
        add_species(db, record)
    for chapter in db.source("chapters"):
        add_boss(db, chapter, chapter_boss_key(chapter), "lord", chapter.text("boss"), "boss", boss_skills,
                 Spawn_Chapter=chapter.int("chapter"))
    for boss in db.source("challenge_bosses"):
        add_boss(db, boss, boss.int("key"), "challenge", boss.text("name"), "model", boss_skills)
    add_shadows(db)
    add_monster(db, db.index("ranks")["box"], GALLERY_BOX, "box", db.phrase("gallery_box"), Prefabs="RH_BG_014_OBJ",
                Monster_Image="box_gallery", Dodge=0)


def chapter_boss_key(chapter):
    return CHAPTER_BOSSES + chapter.int("chapter")


def species_key(db, record, name):
    return record.lookup(name, db.index("monsters"), "monster").int("key")


def shadow_keys():
    """The shadows of the nest; the last is its elite."""
    return [SHADOWS + number for number in range(1, SHADOW_COUNT + 1)]


def add_monster(db, origin, key, rank_id, name, health=1.0, attack=1.0, **fields):
    rank, knob = origin.lookup(rank_id, db.index("ranks"), "rank"), db.balance.knob
    defaults = dict(
        Monster_Name=db.text(f"Monster_{key}_n", name), MonsterType=rank.int("type"),
        MonsterIncreases=rank.int("type"), Scale=rank.float("scale"),
        HealthPoint=round(knob("monster_health") * health * rank.float("health") / rank.float("stage_factor")),
        Attack=round(knob("monster_attack") * attack * rank.float("attack")),
        DefencePoint=round(knob("monster_defence")), AttackSpeed=rank.float("attack_speed"),
        MoveSpeed=rank.float("move_speed"), Dodge=knob("monster_dodge"), Hit=knob("monster_hit"))
    db.add("Monster", origin, key, **(defaults | fields))


def figure_fields(db, record, ranged, melee_reach=MELEE_REACH):
    """The fields that follow from a record's model and element."""
    return dict(Prefabs=record["model"], Monster_Image=db.art.portrait(record), RangeType=ranged,
                AttackRange=RANGED_REACH if ranged else melee_reach, Death_Effect=f"Death_{record['element']}",
                MonsterProperties=record.choice("element", ELEMENTS))


def first_chapter(db, species):
    for chapter in db.source("chapters"):
        if species["id"] in (*chapter.words("roster"), chapter["elite"]):
            return chapter.int("chapter")
    return 1


def add_species(db, record):
    key, name, ranged = record.int("key"), record.text("name"), record.int("ranged") == 1
    shared = dict(health=record.float("health"), attack=record.float("attack"), Spawn_Chapter=first_chapter(db, record))
    add_monster(db, record, key, record["rank"], name, **shared, **figure_fields(db, record, ranged))
    if record["rank"] == "elite":
        add_monster(db, record, key + CAPTAIN_OFFSET, "captain", db.phrase("captain", name=name), **shared,
                    **figure_fields(db, record, ranged, BOSS_REACH))


def add_boss(db, origin, key, rank, name, model_column, boss_skills, **fields):
    model = origin.choice(model_column, db.index("boss_models", "model"))
    add_monster(db, origin, key, rank, name, Skill=boss_skills[model["model"]], **fields,
                **figure_fields(db, model, model.int("ranged") == 1, BOSS_REACH))


def add_boss_skill(db, record, key):
    """Always a sector: the battle's missiles, fields and bars only ever hurt monsters."""
    attack = record.choice("attack", db.index("boss_attacks"))
    effects_of = record["model"].removesuffix("_Abyss")
    return skills.add_skill(
        db, record, key, attack.text("name"), db.phrase("skill_sector"), f"skill_boss_{attack['id']}",
        SkillUse=skills.MONSTER_SKILL, SkillTier=1, SkillType=skills.SHAPES["sector"],
        SkillProperties=record.choice("element", ELEMENTS), SkillWidth=attack.int("width"),
        SkillRange=max(attack.int("range"), RANGED_REACH + 1 if record.int("ranged") else 0),
        SkillRadius=attack.int("range"), CoolTime=attack.int("cooldown"), DamageCoefficient=attack.float("damage"),
        ActionFx=[effects_of + SKILL_CAST], Sound=[attack.choice("sound", db.art.sounds)])


def add_shadows(db):
    keys = shadow_keys()
    for key, mercenary in zip(keys, db.source("mercenaries")):
        add_monster(db, mercenary, key, "elite" if key == keys[-1] else "common",
                    db.phrase("shadow", name=mercenary.text("name")), **figure_fields(db, mercenary, ranged=True))
