"""The guide quests, the contents that they unlock, and the missions."""
from itertools import count

from keys import NONE

from . import stages

STAGE_CLEAR = 6


def build(db):
    add_guide(db)
    for record in db.source("locks"):
        add_lock(db, record)
    for record in db.source("missions"):
        key = record.int("key")
        db.add("Quest", record, key, QuestGroupType=record.int("event"), QuestType=record.int("type"),
               Value=record.int("goal"), NextValue=record.int("next"),
               QuestName=db.text(f"Quest_{key}_n", record.text("name")),
               QuestReward=[db.reward(record, f"Quest_{key}", db.bundle(record, "reward"))])


def cycled_tasks(db):
    """Endless (record, goal) pairs, round after round."""
    for round_number in count():
        for record in db.source("guide_cycle"):
            yield record, record.int("first") + round_number * record.int("step")


def add_guide(db):
    placed = {record.int("key"): record for record in db.source("guide")}
    filler = cycled_tasks(db)
    for key in range(1, max(placed) + 1):
        record, goal = (placed[key], placed[key].int("goal")) if key in placed else next(filler)
        add_guide_quest(db, key, record, goal)


def add_guide_quest(db, key, record, goal):
    task = record.choice("task", db.index("guide_tasks"))
    shown, stage = f"{goal:,}", 0
    if task.ints("type")[0] == STAGE_CLEAR:
        stage, goal = stages.stage_at(db, record, goal), 1
        row = db.tables["Stage"][stage]
        shown = f"{row['Chapter']}-{row['Zone']}"
    db.add("GuideQuest", record, key, GuideQuestType=task.ints("type"), StageRestrictions=stage,
           GuideQuestName=[db.text(f"GuideQuest_{key}_n", task.text("name").fill(goal=shown))], GuideQuestValue=[goal],
           GuideQuestNextValue=[0], GuideQuestIconlocation=task.ints("arrow"), GuideQuestmoving=task.ints("opens"),
           GuideQuestIconlocation_Add=task.int("target"),
           GuideQuestRewardString=[db.reward(record, f"Guide_{key}", db.bundle(record, "reward"))])


def add_lock(db, record):
    key, name, after = record["key"], record.text("name"), record.int("after")
    db.add("Manager", record, key, NeedGuideQuest=after, OpenContents=record["needs"] or NONE,
           NeedStage=stages.stage_at(db, record, record.int("stage")) if record.int("stage") else 0,
           OpenContentsImage=f"content_{key}",
           LockText=db.text(f"{key}_Lock", db.phrase("locked", name=name, quest=after)),
           # The banner of the contents just opened says so in its title: each entry is the content's name alone.
           OpenText=db.text(f"{key}_Open", db.phrase("opened", name=name)))
