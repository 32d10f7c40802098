"""The worlds, chapters and stages, with their spawn groups, drops, idle rewards and tips."""
from collections import Counter

from balance import tidy
from keys import DIAMOND, GOLD, HERO_JOB, OPEN_GRADE, STONE, equipment_key
from sources import DataError

from . import monsters
from .boxes import add_drop_group

NORMAL_STAGE, BOSS_STAGE, GOBLIN_STAGE, ELITE_STAGE = 1, 2, 3, 4
# Cumulative odds of a chapter's three monsters and its elite, in each of its two spawn groups.
SPAWN_MIXES = ((55, 85, 94, 100), (20, 55, 94, 100))
GEAR_QUALITY_ODDS = {1: 60, 2: 30, 3: 10}
STAGE_DROPS = 100_000
DROP_FIELDS = {"common": ("DropItem", "DropItemRate"), "elite": ("EliteMonsterDrop", "EliteMonsterDropRate"),
               "boss": ("BossDropItem", "BossDropItemRate")}
SURE = 100


def build(db):
    for world in db.source("worlds"):
        db.text(f"World_{world['world']}", world.text("name"))
    chapters_so_far = Counter()
    for chapter in db.source("chapters"):
        world = chapter.choice("world", db.index("worlds", "world"))
        chapters_so_far[world] += 1
        add_chapter(db, chapter, world, 1_000_000 * world.int("world") + 10_000 * chapters_so_far[world] + 100)


def stage_at(db, record, number):
    """The key of the n-th stage in play order."""
    keys = list(db.tables["Stage"])
    if not 1 <= number <= len(keys):
        raise DataError(record.where, f"there is no stage number {number}")
    return keys[number - 1]


def chapter_ends(db):
    """The key of each chapter's last stage, by chapter number."""
    return {row["Chapter"]: key for key, row in db.tables["Stage"].items()}


def spawn_groups(chapter):
    return [10 * chapter.int("chapter") + mix for mix in range(1, len(SPAWN_MIXES) + 1)]


def add_chapter(db, chapter, world, key_base):
    number, count = chapter.int("chapter"), chapter.int("stages")
    db.text(f"ZONE_NAME_{world['world']}_{number}", chapter.text("name"))
    roster = [monsters.species_key(db, chapter, name) for name in (*chapter.words("roster"), chapter["elite"])]
    for key, mix in zip(spawn_groups(chapter), SPAWN_MIXES):
        db.add("StageSpawn", chapter, key, MonsterIndex=roster, MonsterSpawnRate=list(mix),
               MonsterCount=world.int("pack"))
    shared = dict(Dfficulty=world.int("world"), Chapter=number, SpawnCount=world.int("waves"),
                  BossDia=world.int("diamonds"), SpawnGroup=spawn_groups(chapter),
                  StagePrefabs=f"{chapter['theme']}_c{number:02}", Stage_TipGuide=add_tips(db, chapter),
                  **add_drops(db, chapter), **soul_fields(db))
    for zone in range(1, count + 1):
        key, progress, kind = key_base + zone, number - 1 + (zone - 1) / count, stage_kind(db, zone, count)
        name = db.phrase("stage", chapter=chapter.text("name"), number=zone)
        boss = monsters.chapter_boss_key(chapter) if kind == BOSS_STAGE else roster[-1] + monsters.CAPTAIN_OFFSET
        goblin = add_goblin_reward(db, chapter, world, key, progress) if kind == GOBLIN_STAGE else ""
        db.add("Stage", chapter, key, Zone=zone, Stage_Type=kind, StageName=db.text(f"Stage_{key}_n", name),
               BossIndex=boss, GoblinReward=goblin, **shared,
               **level_fields(db, chapter, world, progress, zone == count),
               **kill_rewards(db, progress, kind), **idle_rewards(db, chapter, progress))


def stage_kind(db, zone, count):
    knob = db.balance.knob
    if zone == count or zone % knob("boss_stage_every") == 0:
        return BOSS_STAGE
    special = {knob("goblin_stage_offset"): GOBLIN_STAGE, knob("elite_stage_offset"): ELITE_STAGE}
    return special.get(zone % knob("goblin_stage_every"), NORMAL_STAGE)


def end_boss_toughness(db, chapter, world):
    """The extra health of the boss that ends a chapter: a hurdle's, else the world's own where it names one."""
    if chapter.int("hurdle"):
        return db.balance.knob("hurdle_boss_toughness")
    return world.float("end_boss") if world["end_boss"] else db.balance.knob("chapter_boss_toughness")


def level_fields(db, chapter, world, progress, ends_chapter):
    balance = db.balance
    toughness = end_boss_toughness(db, chapter, world) if ends_chapter else 1.0
    attack_level = balance.attack_level(progress)
    return dict(Stage_Battle_Difficulty=balance.power(progress), MonsterLv=balance.health_level(progress),
                MonsterAtkLv=attack_level, BossLv=balance.health_level(progress, toughness), BossAtkLv=attack_level)


def soul_fields(db):
    return dict(SoulGauge=[db.balance.knob(f"soul_{rank}") for rank in DROP_FIELDS], SoulGaugeProb=[SURE] * 3)


def kill_rewards(db, progress, kind):
    knob = db.balance.knob
    gold, exp, stones = (db.balance.curve(column, progress) for column in ("gold", "exp", "stones"))
    elite = knob("elite_reward") * (knob("elite_stage_reward") if kind == ELITE_STAGE else 1)
    boss = knob("boss_reward")
    return dict(MonsterGold=tidy(gold), EliteMonsterGold=tidy(gold * elite), BossGold=tidy(gold * boss),
                MonsterExp=tidy(exp), EliteMonsterExp=tidy(exp * elite), BossExp=tidy(exp * boss),
                GetPurifiedStone=[tidy(stones), tidy(stones * elite), tidy(stones * boss)])


def idle_rewards(db, chapter, progress):
    """What a minute of rest and a minute of fast battle pay."""
    gold, stones, goods = (db.balance.curve(column, progress) for column in ("gold", "stones", "goods"))
    finds = [(db.item_key(chapter, line["item"]), round(goods) if line.int("grows") else 1, line.int("idle"))
             for line in db.source("stage_drops") if line.int("idle")]
    fields = {}
    for knob, names in (("rest_kills_per_minute", ("RestReward", "RestRewardCount", "RestRewardRate")),
                        ("fast_battle_kills_per_minute",
                         ("Fast_Battle_Reward", "Fast_Battle_Reward_Count", "Fast_Battle_Reward_Count_Rate"))):
        kills = db.balance.knob(knob)
        lines = [(GOLD, tidy(gold * kills), SURE),
                 (STONE, tidy(stones * kills * db.balance.knob("idle_rampage_share")), SURE), *finds]
        fields |= {name: list(column) for name, column in zip(names, zip(*lines))}
    return fields


def add_goblin_reward(db, chapter, world, stage, progress):
    curve, knob = db.balance.curve, db.balance.knob
    return db.reward(chapter, f"Goblin_{stage}", [(GOLD, tidy(curve("gold", progress) * knob("goblin_gold"))),
                                                  (STONE, tidy(curve("stones", progress) * knob("goblin_stones"))),
                                                  (DIAMOND, round(knob("goblin_diamonds") * world.int("world")))])


def drop_entries(db, chapter, line):
    """The (item, count, percent) entries of one line of stage_drops.tsv in one chapter."""
    name, grade = line["item"], chapter.int("gear")
    if name == "gear":
        kinds = [kind for kind in db.source("equipment") if kind.int("job") == HERO_JOB]
        return [(equipment_key(kind, grade, quality), 1, odds / len(kinds))
                for kind in kinds for quality, odds in GEAR_QUALITY_ODDS.items()]
    if name == "gear_box":
        name = f"{name}_{grade}"
    elif name in ("jewel_box", "magic_stone"):
        name = f"{name}_{min(grade, OPEN_GRADE)}"
    count = round(db.balance.curve("goods", chapter.int("chapter") - 1)) if line.int("grows") else 1
    return [(db.item_key(line, name), count, SURE)]


def add_drops(db, chapter):
    """Adds the chapter's drop groups and returns the Stage fields that list them."""
    fields = {name: [] for names in DROP_FIELDS.values() for name in names}
    for index, line in enumerate(db.source("stage_drops"), 1):
        group = add_drop_group(db, line, STAGE_DROPS + 100 * chapter.int("chapter") + index,
                               drop_entries(db, chapter, line))
        for rank, (groups, rates) in DROP_FIELDS.items():
            if line.float(rank) > 0:
                fields[groups].append(group)
                fields[rates].append(line.float(rank))
    return fields


def add_tips(db, chapter):
    number = chapter.int("chapter")
    tips = [db.text(f"Tip_{index}", tip.text("tip")) for index, tip in enumerate(db.source("tips"), 1)
            if tip.int("from") <= number]
    return db.add("TipGuide", chapter, number, TipGuide_TipText=tips)
