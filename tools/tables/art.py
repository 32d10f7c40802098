"""The names that the art and sound recipes promise, for rows to use and for the checks to test."""
from functools import cached_property

from sources import read_lines, read_records

# Effects that every figure can have, named <model><suffix>.
SKILL_CAST, SKILL_MISSILE, SKILL_TARGET = "_Skill01_FX", "_Skill01_Missile_FX", "_Skill01_Target_FX"


class ThemedNames:
    """Holds every map name that begins with a theme's."""

    def __init__(self, themes):
        self._themes = tuple(themes)

    def __contains__(self, name):
        return name.startswith(self._themes)


class Art:
    """Reads each list when it is first asked for."""

    def __init__(self, folder):
        self._folder = folder

    @cached_property
    def figures(self):
        return self._listed("figures", "model")

    @cached_property
    def maps(self):
        return ThemedNames(self._listed("maps", "name"))

    @cached_property
    def models(self):
        return set(self.figures) | set(self._listed("props", "name"))

    @cached_property
    def clips(self):
        return set(self._listed("clips", "name"))

    @cached_property
    def effects(self):
        own = {model + suffix for model in self.figures for suffix in (SKILL_CAST, SKILL_MISSILE, SKILL_TARGET)}
        return own | set(self._listed("effects", "name"))

    @cached_property
    def sprites(self):
        drawn = {cells[0] for path in self._folder.glob("sprites/*.tsv") for cells, _ in read_lines(path)}
        rendered = {name for row in self.figures.values() for name in row.words("portrait") + row.words("standing")}
        return drawn | rendered

    @cached_property
    def sounds(self):
        """The number of each sound effect by its name; rows call a sound by its number."""
        return {cells[1]: cells[0] for cells, _ in read_lines(self._folder / "sound" / "effects.tsv")}

    def figure(self, record, column="model"):
        """The line of figures.tsv that a cell names."""
        return record.choice(column, self.figures)

    def portrait(self, record, column="model"):
        return self.figure(record, column).words("portrait")[0]

    def _listed(self, name, column):
        return {record[column]: record for record in read_records(self._folder / "art" / f"{name}.tsv")}
