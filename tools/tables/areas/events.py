"""Rewards of the calendar and the leaderboards: attendance, hot times, the season pass, blessings and ranks."""
from balance import tidy
from keys import DIAMOND

from . import buffs, stages
from .buffs import Target, Use

SEASON_PASS, STAGE_TAB, FIRST_PASS_TIER = 2, 3, 20001
HOT_TIME_BUFFS = 71000
BLESSING_SECONDS, BLESSINGS_A_DAY, FREE_BLESSINGS = 1800, 10, 1
BY_PLACE, BY_PERCENTILE = 1, 2
# Kind, first place, last place or percent ceiling, and share of first place's reward.
RANK_BRACKETS = ((BY_PLACE, 1, 0, 1), (BY_PLACE, 2, 0, 0.8), (BY_PLACE, 3, 0, 0.7), (BY_PERCENTILE, 4, 5, 0.5),
                 (BY_PERCENTILE, 5, 20, 0.35), (BY_PERCENTILE, 20, 50, 0.25), (BY_PERCENTILE, 50, 100, 0.15))


def build(db):
    add_named_rewards(db)
    add_attendance(db)
    for record in db.source("season_pass"):
        add_pass_tab(db, record)
    for record in db.source("hot_times"):
        add_hot_time(db, record)
    for record in db.source("blessings"):
        add_blessing(db, record)
    for record in db.source("rank_rewards"):
        for key, (kind, first, last, share) in enumerate(RANK_BRACKETS, record.int("first_key")):
            reward = db.reward(record, f"Rank_{key}", [(DIAMOND, tidy(record.int("diamonds") * share))])
            db.add("RankReward", record, key, Rank_Type=record.int("type"), Rank_value_Tpye=kind,
                   Rank_Row_Rating=first, Rank_Top_Rating=last, Reward_Index=reward)


def add_named_rewards(db):
    for record in db.source("rewards"):
        weights = dict(record.numbered("key", record.ints("weights"))) if record["weights"] else {}
        for key, line in record.numbered("key", db.bundle(record, "items")):
            db.reward(record, key, [line], rate=weights.get(key, 100))


def add_attendance(db):
    for record in db.source("attendance"):
        minutes = dict(record.numbered("key", record.ints("minutes"))) if record["minutes"] else {}
        for key, line in record.numbered("key", db.bundle(record, "items")):
            db.add("Attendance", record, int(key), Event_End_Time=minutes.get(key, 0), Buff_Index=[],
                   RewardIndex=db.reward(record, f"Attendance_{key}", [line]))


def add_pass_tab(db, record):
    tab, goals = record.int("tab"), record.ints("goals")
    if tab == STAGE_TAB:
        goals = [record.lookup(chapter, stages.chapter_ends(db), "chapter") for chapter in goals]
    for key, goal in enumerate(goals, FIRST_PASS_TIER + 100 * tab):
        db.add("Attendance", record, key, Type=SEASON_PASS, NeedValueType=tab, NeedValue=goal, Buff_Index=[],
               RewardIndex=db.reward(record, f"Pass_{key}", [(DIAMOND, record.int("free"))]),
               PremiumRewardIndex=db.reward(record, f"PassPremium_{key}", [(DIAMOND, record.int("premium"))]))


def add_hot_time(db, record):
    key = record.int("key")
    effects = [buffs.add(db, record, buff, buffs.find_stat(db, record, name), record.float("value"), use=Use.ALL,
                         target=Target.ALLIES)
               for buff, name in enumerate(record.words("stats"), HOT_TIME_BUFFS + 10 * (key % 10))]
    db.add("Attendance", record, key, Event_Start_Time=record.int("start"), Event_End_Time=record.int("end"),
           RewardIndex=record["reward"], Buff_Index=effects)


def add_blessing(db, record):
    key, stat = f"BattleScenes_{record['id']}_Ad_Buff", buffs.find_stat(db, record, record["stat"])
    db.add("ADBuffData", record, key, Ad_Buff_Icon=f"stat_{stat['id']}",
           Buff_Index=buffs.add(db, record, record.int("buff"), stat, record.float("value"), use=Use.HERO),
           Ad_Buff_Name=db.text(f"{key}_n", record.text("name")),
           Ad_Buff_Description=db.text(f"{key}_d", record.text("description")), Ad_Buff_Max_Count=BLESSINGS_A_DAY,
           Ad_Buff_Time=BLESSING_SECONDS, Ad_Buff_Free_Count=FREE_BLESSINGS, Ad_Buff_Free_Time=BLESSING_SECONDS)
