"""The knobs, the chapter curves and the grades, and the numbers that follow from them."""
import math

from sources import DataError

# The battle's own rule for its last world: each chapter divides the damage dealt by this much more.
ABYSS_START = 40
ABYSS_TOUGHNESS = 2.75


def tidy(value, digits=3):
    """A whole number with few significant digits, as a price or a reward should look."""
    if value < 10 ** digits:
        return round(value)
    step = 10 ** (math.floor(math.log10(value)) + 1 - digits)
    return round(value / step) * step


class Balance:
    """`progress` counts chapters everywhere: 0 is the first stage, 2.5 the middle of chapter 3."""

    def __init__(self, db):
        self._db = db
        self._anchors = None

    def knob(self, name):
        return self.knob_record(name).float("value")

    def knob_record(self, name):
        knobs = self._db.index("knobs", "name")
        if name not in knobs:
            raise DataError(self._db.folder / "tables" / "knobs.tsv", f"there is no knob '{name}'")
        return knobs[name]

    def grade(self, number):
        grades = self._db.index("grades", "grade")
        if str(number) not in grades:
            raise DataError(self._db.folder / "tables" / "grades.tsv", f"there is no grade {number}")
        return grades[str(number)]

    def curve(self, column, progress):
        """A column of curves.tsv, interpolated geometrically."""
        if self._anchors is None:
            self._anchors = [{name: row.float(name) for name in row.cells} for row in self._db.source("curves")]
        for low, high in zip(self._anchors, self._anchors[1:]):
            if progress <= high["progress"]:
                share = (progress - low["progress"]) / (high["progress"] - low["progress"])
                return low[column] * (high[column] / low[column]) ** share
        return self._anchors[-1][column]

    def monster_health(self, progress):
        return self.curve("attack", progress) * self.curve("hits", progress)

    def health_level(self, progress, factor=1.0):
        """The level at which a common monster has `factor` times the health that the curves ask for."""
        return self._level(self.monster_health(progress) * factor / self.knob("monster_health"))

    def attack_level(self, progress):
        attack = self.curve("health", progress) * self.curve("threat", progress)
        return self._level(attack / self.knob("monster_attack"))

    def power(self, progress):
        """The combat power of a hero who keeps pace, by the game's own power formula."""
        toughness = ABYSS_TOUGHNESS ** max(0.0, progress - ABYSS_START)
        damage = self.curve("attack", progress) * self.knob("damage_per_second") * toughness
        return tidy(12.17 * (0.0122 * damage * self.curve("health", progress) ** 0.1) ** 0.93)

    def _level(self, multiple):
        # Never 0: the battle reads an attack level of 0 as "use the health level".
        return max(1, round((multiple - 1) * 100 / self.knob("monster_growth")))
