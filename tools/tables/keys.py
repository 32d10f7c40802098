"""Numbers that the game's code fixes, and the key formulas that several areas share."""
from enum import IntEnum

GOLD, DIAMOND, STONE, ARENA_COIN = 1, 2, 3, 5
NONE = "0"  # what a string field holds when it names nothing

GRADES = range(1, 10)
QUALITIES = range(1, 7)
IMMORTAL, GOLDEN = 10, 11
OPEN_GRADE = 7  # jewels and materials above it are withheld until the backend opens them

ELEMENTS = {name: number for number, name in enumerate(("none", "fire", "water", "earth", "wind", "light", "dark"))}
HERO_JOB, PET_JOB = 1, 6
FIRST_PET = 200000
IMMORTAL_COMPANIONS = (109005, 209006)
MERCENARY_PIECE, PET_PIECE, SKILL_PIECE = 410000, 420000, 430000  # plus the grade
FIRST_MAGIC_STONE = 2300

AWAKENINGS = 9
MAX_LEVEL = 10 + 10 * AWAKENINGS  # of skills and companions


class Known(IntEnum):
    """The classes of the knowledge collection."""
    EQUIPMENT = 1
    MERCENARY = 2
    PET = 3
    SKILL = 4
    MONSTER = 5
    RELIC = 6
    CHAPTER = 7


def knowledge_key(kind, subject):
    return int(kind) * 10_000_000 + subject


def equipment_class(job):
    return {HERO_JOB: Known.EQUIPMENT, PET_JOB: Known.PET}.get(job, Known.MERCENARY)


def equipment_key(kind, grade, quality):
    """The last digit is the quality; an immortal item lies 1001 above the best mythic one."""
    if grade == IMMORTAL:
        return equipment_key(kind, GRADES[-1], QUALITIES[-1]) + 1001
    if grade == GOLDEN:
        return kind.int("base") + 2000 + quality
    return kind.int("base") + 100 * (grade - 1) + quality


def jewel_key(kind, grade):
    return 100 * grade + kind.int("kind")


def magic_stone_key(grade):
    return FIRST_MAGIC_STONE + grade - 1


def companion_grade(key):
    return key // 1000 % 100


def relic_piece_key(relic):
    return 440000 + relic.int("key") % 1000


def challenge_key(boss, floor):
    """The Dungeon key of a challenge boss's floor; both count from 1."""
    return 5000 + 100 * (boss - 1) + floor
