"""Every battle off the world map: the four dungeons, challenge bosses, the rift, and expeditions."""
from itertools import cycle, islice

from balance import tidy
from keys import DIAMOND, GOLD, STONE, challenge_key, relic_piece_key

from . import monsters, stages

TIME_ATTACK, PROTECT, PARTY_TRAINING, BOX_BREAKING, BOSS = 1, 2, 3, 4, 5
MINE_CRYSTAL = 2
BOSS_ONLY = [0]
SHADOW_GROUP, SHADOW_PACK = 9001, 5
RANK_SHARES = (1, 0.85, 0.7, 0.55, 0.4)
COUNTED_IN_KILLS = {GOLD: "gold", STONE: "stones"}
RIFT_BATTLES, FIRST_RIFT_BOSS, RIFT_SECONDS = (9001, 9002), 9101, 10
RAID_HEALTH = 2000  # in common monsters
EXPEDITION_LEVELS, EXPEDITION_GROWTH = 10, 0.15


def build(db):
    db.add("StageSpawn", db.source("mercenaries")[0], SHADOW_GROUP, MonsterIndex=monsters.shadow_keys(),
           MonsterSpawnRate=list(stages.SPAWN_MIXES[0]), MonsterCount=SHADOW_PACK)
    for dungeon in db.source("dungeons"):
        for floor in range(1, round(db.balance.knob("dungeon_floors")) + 1):
            add_floor(db, dungeon, floor)
    for number, boss in enumerate(db.source("challenge_bosses"), 1):
        for floor, progress in enumerate(boss.floats("floors"), 1):
            add_challenge(db, boss, number, floor, progress)
    add_rift(db)
    for area in db.source("expeditions"):
        add_expedition(db, area)


def floor_progress(db, floor):
    first, last, floors = (db.balance.knob(f"dungeon_{name}") for name in ("first_floor", "last_floor", "floors"))
    return first + (last - first) * (floor - 1) / (floors - 1)


def names(db, key, name, description):
    return dict(DungeonName=db.text(f"DungeonName_{key}", name),
                DungeonDiscription=db.text(f"DungeonDescription_{key}", description))


def levels(db, progress, boss_health=1.0):
    attack_level = db.balance.attack_level(progress)
    return dict(RecommendPower=db.balance.power(progress), MonsterLv=db.balance.health_level(progress),
                MonsterAtkLv=attack_level, BossLv=db.balance.health_level(progress, boss_health),
                BossAtkLv=attack_level)


def setting(db, dungeon, floor):
    """The map, waves and boss of a floor."""
    kind, theme, waves = dungeon.int("type"), dungeon["theme"], dungeon.int("waves")
    if kind == BOX_BREAKING:
        return dict(StagePrefabs=theme, SpawnGroup=BOSS_ONLY)
    if kind == PARTY_TRAINING:
        return dict(StagePrefabs=theme, SpawnGroup=[SHADOW_GROUP] * waves)
    lenders = dungeon.words("chapters")
    chapter = dungeon.lookup(lenders[(floor - 1) % len(lenders)], db.index("chapters", "chapter"), "chapter")
    fields = dict(StagePrefabs=f"{theme}_d{kind}_c{chapter.int('chapter'):02}",
                  SpawnGroup=list(islice(cycle(stages.spawn_groups(chapter)), waves)))
    if kind == PROTECT:
        return fields | dict(CrystalKey=MINE_CRYSTAL)
    return fields | dict(BossIndex=monsters.chapter_boss_key(chapter))


def add_floor(db, dungeon, floor):
    kind, progress, balance = dungeon.int("type"), floor_progress(db, floor), db.balance
    key = 1000 * kind + floor
    best = [(item, count * balance.curve(COUNTED_IN_KILLS.get(item, "goods"), progress))
            for item, count in db.bundle(dungeon, "reward")]
    exp = balance.curve("exp", progress) * balance.knob("dungeon_exp")
    rewards = []
    for rank, share in enumerate(RANK_SHARES, 1):
        bundle = [(item, max(1, tidy(count * share))) for item, count in best]
        rewards.append(db.reward(dungeon, f"Dungeon_{key}_{rank}", bundle, exp=tidy(exp * share)))
    # A chapter boss's row counts on the boss stage's factor, which dungeons do not apply.
    lord = db.index("ranks")["lord"]
    boss_health = balance.knob("dungeon_boss_health") * lord.float("stage_factor") / lord.float("health")
    db.add("Dungeon", dungeon, key, Type=kind, Floor=floor, TimeLimit=dungeon.int("seconds"),
           ClearTime=dungeon.ints("ranks"), ClearReward=rewards, **levels(db, progress, boss_health),
           **names(db, 1000 * kind + 1, dungeon.text("name"), dungeon.text("description")),
           **setting(db, dungeon, floor))


def boss_fields(db, boss, number):
    return dict(Type=BOSS, BossIndex=boss.int("key"), SpawnGroup=BOSS_ONLY,
                StagePrefabs=f"{boss['theme']}_boss{number}",
                **names(db, challenge_key(number, 1), boss.text("name"), boss.text("description")))


def add_challenge(db, boss, number, floor, progress):
    key, knob = challenge_key(number, floor), db.balance.knob
    pieces = [(relic_piece_key(relic), 1) for relic in db.source("relics")
              if (relic.int("boss"), relic.int("floor")) == (number, floor)]
    reward = [(DIAMOND, tidy(knob("challenge_diamonds") * db.balance.curve("goods", progress), 2)),
              (db.item_key(boss, boss["material"]), 3 * floor), *pieces]
    # The boss never dies, but its break bar is a share of its health: make that the goal.
    boss_health = knob("challenge_goal") / db.index("ranks")["challenge"].float("health")
    db.add("Dungeon", boss, key, Floor=floor, TimeLimit=round(knob("challenge_seconds")),
           ClearTime=[tidy(db.balance.monster_health(progress) * knob("challenge_goal"))],
           ClearReward=[db.reward(boss, f"Challenge_{key}", reward)], **levels(db, progress, boss_health),
           **boss_fields(db, boss, number))


def add_rift(db):
    """The two base battles give the levels; the five boss rows give who is fought, and where."""
    crystals, bosses = db.source("rift"), db.source("challenge_bosses")
    for stage in crystals:
        db.add("Crystal", stage, stage.int("stage"), NeedDonate=stage.int("shards"), BossMul=stage.float("boss_factor"),
               RaidHp=tidy(db.balance.monster_health(stage.float("progress")) * RAID_HEALTH),
               CrystalPrefab=stage["model"])
    progress = crystals[0].float("progress")
    battle = dict(Floor=1, TimeLimit=RIFT_SECONDS, ClearReward=["Crystal_Stage_1"], **levels(db, progress),
                  ClearTime=[tidy(db.balance.monster_health(progress) * db.balance.knob("challenge_goal"))])
    for key in RIFT_BATTLES:
        fields = boss_fields(db, bosses[0], 1) | names(db, key, db.phrase("rift"), db.phrase("rift_about"))
        db.add("Dungeon", crystals[0], key, **battle, **fields)
    for number, boss in enumerate(bosses, 1):
        db.add("Dungeon", boss, FIRST_RIFT_BOSS + number - 1, **battle, **boss_fields(db, boss, number))


def add_expedition(db, area):
    kind, grade, reward = area.int("kind"), area.int("grade"), db.bundle(area, "reward")
    name = db.text(f"Dispatch_{kind}_{grade}_n", area.text("name"))
    for level in range(1, EXPEDITION_LEVELS + 1):
        factor = 1 + EXPEDITION_GROWTH * (level - 1)
        db.add("DispatchDungeon", area, 10000 * kind + 100 * grade + level, dispatchType=kind, dungeonType=grade,
               dungeonIndex=level, UseExp=0 if level == EXPEDITION_LEVELS else area.int("level_exp") * level,
               dispatchAreaName=name, RewardIcon=db.tables["Material"][reward[0][0]]["MaterialIcon"],
               ClearTime=60 * area.int("minutes"), restrictionGrade=grade, restrictionLevel=1,
               rewardItemKey=[item for item, _ in reward], rewardItemQty=[tidy(count * factor) for _, count in reward])
