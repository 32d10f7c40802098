"""The collections: an entry for everything that can be known, sets, milestones and titles."""
from collections import Counter

from keys import (DIAMOND, FIRST_PET, GOLD, GRADES, HERO_JOB, QUALITIES, Known, companion_grade, equipment_class,
                  equipment_key, knowledge_key)

from . import buffs, stages
from .buffs import Use

KNOWLEDGE_BUFFS, SET_BUFFS, TITLE_BUFFS = 60000, 61000, 62000
MEMORY, TRUTH, FIRST_TRUTH_TAB = 1, 2, 101
MEMORY_SETS, TRUTH_SETS, ENHANCE_SETS = 1000, 2000, 5_000_000
COMPANY_SETS = 100  # the mercenaries' sets follow the gear's
ENTRY_SHARE, SET_SHARE = 0.02, 0.2  # of the grade's power
ENHANCE_STEP, ENHANCE_CAP = 5, 100
MILESTONES = (5, 10, 20, 40, 80, 160)
ALWAYS = 1000  # single claims and "claim all" only agree on rates above 100
STAGE_TITLE = 2


def build(db):
    for grade in GRADES:
        add_flat_attack(db, KNOWLEDGE_BUFFS + grade, grade, ENTRY_SHARE)
        add_flat_attack(db, SET_BUFFS + grade, grade, SET_SHARE, per_level_share=ENTRY_SHARE)
        add_sets(db, grade)
    # Skills share keys with stages and the first entry for a key wins, so the chapters come last.
    for add_entries in (add_equipment, add_companions, add_skills, add_relics, add_monsters, add_chapters):
        add_entries(db)
    add_milestones(db)
    for record in db.source("titles"):
        add_title(db, record)


def add_flat_attack(db, key, grade, share, per_level_share=0.0):
    record = db.balance.grade(grade)
    buffs.add(db, record, key, buffs.find_stat(db, record, "attack"), round(record.float("power") * share), flat=True,
              per_level=record.float("power") * per_level_share, use=Use.COLLECTION)


def add_entry(db, origin, kind, subject, grade, description, group=0):
    grade = min(grade, GRADES[-1])
    db.add("Collection_knowledge", origin, knowledge_key(kind, subject), Knowledg_Classification=int(kind),
           Knowledg_Classification_W=group, Display=1, Knowledg_List_key=subject, Knowledge_Unlock_Reward=DIAMOND,
           Knowledge_Unlock_Reward_Count=10 * grade, Retained_Status_Count=[KNOWLEDGE_BUFFS + grade],
           Information_Description=description)


def about(db, kind, subject, phrase, **slots):
    return db.text(f"Knowledge_{knowledge_key(kind, subject)}_d", db.phrase(phrase, **slots))


def add_equipment(db):
    for key, item in db.tables["Item"].items():
        if item.get("ItemCollectionGuide"):
            add_entry(db, db.balance.grade(item["ItemGrade"]), equipment_class(item["Job"]), key, item["ItemGrade"],
                      item["ItemDescription"], group=item["ItemType"])


def add_companions(db):
    for record in db.source("mercenaries") + db.source("pets"):
        key = record.int("key")
        kind = Known.PET if key >= FIRST_PET else Known.MERCENARY
        add_entry(db, record, kind, key, companion_grade(key),
                  about(db, kind, key, "known_companion", skill=record.text("skill")))


def add_skills(db):
    for record in db.source("skills"):
        key, tier = record.int("key"), record.int("tier")
        add_entry(db, record, Known.SKILL, key, tier,
                  about(db, Known.SKILL, key, "known_skill", grade=db.balance.grade(tier).text("name")))


def add_relics(db):
    for record in db.source("relics"):
        key, boss = record.int("key"), db.source("challenge_bosses")[record.int("boss") - 1]
        add_entry(db, record, Known.RELIC, key, record.int("grade"),
                  about(db, Known.RELIC, key, "known_relic", boss=boss.text("name")))


def add_monsters(db):
    for key, monster in db.tables["Monster"].items():
        chapter = db.index("chapters", "chapter").get(str(monster.get("Spawn_Chapter")))
        if chapter:
            add_entry(db, chapter, Known.MONSTER, key, chapter.int("gear"),
                      about(db, Known.MONSTER, key, "known_monster", place=chapter.text("name")))


def add_chapters(db):
    ends = stages.chapter_ends(db)
    for chapter in db.source("chapters"):
        stage = ends[chapter.int("chapter")]
        add_entry(db, chapter, Known.CHAPTER, stage, chapter.int("gear"),
                  about(db, Known.CHAPTER, stage, "known_chapter", boss=chapter.text("boss")))


def add_sets(db, grade):
    """A grade's gear as a memory and as a set to enhance, and its mercenaries as a truth."""
    record = db.balance.grade(grade)
    gear = [equipment_key(kind, grade, QUALITIES[0]) for kind in db.source("equipment") if kind.int("job") == HERO_JOB]
    company = [row.int("key") for row in db.source("mercenaries") if companion_grade(row.int("key")) == grade]
    gear_name = db.text(f"Collection_Gear_{grade}_n", db.phrase("gear_set", set=record.text("set")))
    company_name = db.text(f"Collection_Company_{grade}_n", db.phrase("company", grade=record.text("name")))
    for key, sortation, tab, name, members, goods in (
            (MEMORY_SETS + grade, MEMORY, 1, gear_name, gear, "memory"),
            (TRUTH_SETS + grade, TRUTH, FIRST_TRUTH_TAB, company_name, company, "orb")):
        db.add("Collection_Combination", record, key, Collection_Sortation=sortation, Collection_Classification=tab,
               Display=1, Collection_Name=name, Collection_Unlock_Item=members, Retained_Status=[SET_BUFFS + grade],
               Collection_Unlock_Goods=db.item_key(record, goods), Collection_Unlock_Goods_Count=10 * grade)
    db.add("Collection_Enhance", record, ENHANCE_SETS + grade, Collection_Enhance_Classification=1, Display=1,
           Collection_Enhance_Name=gear_name, Collection_Unlock_Enhance_Item=gear,
           Collection_Enhance_Condition=[ENHANCE_STEP] * len(gear),
           Collection_Enhance_Condition_Mex=[ENHANCE_CAP] * len(gear), Collection_Enhance_Unlock_Goods=DIAMOND,
           Collection_Enhance_Goods=DIAMOND, Collection_Enhance_Unlock_Goods_Count=100 * grade,
           Collection_Enhance_Goods_Count_increase=20 * grade, Retained_Enhance_Status=[SET_BUFFS + grade])
    if company:
        db.add("Collection_Enhance", record, ENHANCE_SETS + COMPANY_SETS + grade, Collection_Enhance_Classification=2,
               Display=1, Collection_Enhance_Name=company_name, Collection_Unlock_Enhance_Item=company,
               Collection_Enhance_Condition=[ENHANCE_STEP] * len(company),
               Collection_Enhance_Condition_Mex=[ENHANCE_CAP] * len(company), Collection_Enhance_Unlock_Goods=GOLD,
               Collection_Enhance_Goods=GOLD, Collection_Enhance_Unlock_Goods_Count=1000 * grade,
               Collection_Enhance_Goods_Count_increase=200 * grade, Retained_Enhance_Status=[SET_BUFFS + grade])


def add_milestones(db):
    origin = db.balance.grade(1)
    sizes = Counter(row["Knowledg_Classification"] for row in db.tables["Collection_knowledge"].values())
    for kind in map(int, Known):
        for step, goal in enumerate((goal for goal in MILESTONES if goal <= sizes[kind]), 1):
            key = 100 * kind + step
            db.add("Collector", origin, key, CollectorClassification=1, CollectorClassification_W=kind,
                   CollectorGoal=goal,
                   CollectorRewards_Key=db.reward(origin, f"Collector_{key}", [(DIAMOND, 20 * goal)], rate=ALWAYS))


def add_title(db, record):
    key, kind, goal = record.int("key"), record.int("kind"), record.int("goal")
    if kind == STAGE_TITLE:
        goal = record.lookup(goal, stages.chapter_ends(db), "chapter")
    buff = buffs.add(db, record, TITLE_BUFFS + key, buffs.find_stat(db, record, record["stat"]), record.int("value"),
                     flat=True, use=Use.COLLECTION)
    db.add("Collection_title", record, key, Display=1, Title_name=db.text(f"Title_{key}_n", record.text("name")),
           Title_unlock1=kind, Title_unlock2=record.int("detail"), Title_unlock_Value=goal,
           Title_unlock_Text=db.text(f"Title_Goal_{kind}", db.phrase(f"title_{kind}")), Title_Retained_status=[buff])
