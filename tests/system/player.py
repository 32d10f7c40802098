#!/usr/bin/env python3
"""A scripted player, who uses nothing but taps. Run as a program, it prints its progress as a table."""
import argparse
import itertools
import re

from drive import Game

ATTACK, HEALTH, RECOVERY, DEFENSE = "Stat1", "Stat2", "Stat3", "Stat6"
SUMMONS = ("Weapon", "Skill", "Armor", "Mercenary", "Accessory", "Weapon", "Pet")
PULLS = {"Pull30": 1200, "Pull10": 400}  # The diamonds that pay for it in the dearest summon.
SKILL_SLOTS = 6
LIST_PAGES = 3
LEVELS_A_VISIT = 5
GLANCE_SECONDS = 30
DRAG_SECONDS = 14 / 45  # The frames of one `drag` command, at the default frame rate.
REPORT_MINUTES = (1, 2, 5, 10, 20, 30, 45)  # And every full hour.


class Player:
    def __init__(self, game):
        self.game = game
        self.seconds = 0
        self._summons = itertools.cycle(SUMMONS)
        self._slots = itertools.cycle(range(1, SKILL_SLOTS + 1))
        self._tried_skills = set()

    def account(self):
        return self.game.ask("account")

    def wait(self, seconds):
        self.game.do(f"run {seconds}")
        self.seconds += seconds

    def find(self, pattern):
        """The visible widgets whose "path=text" ends in the pattern, back to front."""
        return [each for each in self.game.ask("widgets") if re.search(f"(?:{pattern})$", f"{each['path']}={each['text']}")]

    def touch(self, widget):
        """Unlike the `tap` command, this may miss: a battle's result can cover the widget at any moment."""
        x, y, width, height = widget["rect"]
        centre = (x + width / 2, y + height / 2)
        self.drag(centre, centre)
        self.wait(0.3)

    def drag(self, start, end):
        self.game.do("drag {:.0f} {:.0f} {:.0f} {:.0f}".format(*start, *end))
        self.seconds += DRAG_SECONDS

    def tap(self, path, text=".*"):
        """Touches the frontmost such widget. Answers whether there was one."""
        found = self.find(f"/{path}={text}")
        if found:
            self.touch(found[-1])
        return bool(found)

    def back(self):
        self.game.do("back")
        self.wait(0.4)

    def close_popups(self):
        for _ in range(8):
            if not self.find("/Panel-Popup/(?s:.*)"):
                return
            self.back()

    def visit(self, dock_button):
        """Opens a window of the dock, trying again while a change of stage takes the tap."""
        for _ in range(5):
            self.close_popups()
            self.tap(f"Dock/Buttons/{dock_button}")
            self.wait(0.3)
            if self.find("/Panel-Popup/(?!UIStageReward).*"):
                return

    def pages(self, card):
        """Scrolls down a list. Yields, page by page, the level labels of the owned things on it."""
        for _ in range(LIST_PAGES):
            yield self.find(rf"/Grid/{card}/Level=Lv\.[1-9]\d*")
            rects = [label["rect"] for label in self.find(rf"/Grid/{card}/Level=.*")]
            if not rects:
                return
            self.drag((rects[0][0], rects[-1][1]), rects[0][:2])
            self.wait(1)

    def advance(self):
        """Turns on the automatic next stage, which every defeat turns off."""
        self.close_popups()
        self.tap("StageProgress/AutoStage", "Repeating")

    def upgrade(self):
        """Spends the gold in ever smaller steps, attack first."""
        self.visit("Upgrade")
        for step in ("x100", "x10", "x1"):
            self.tap(f"Steps/{step}")
            for _ in range(LEVELS_A_VISIT):
                prices = self.find(f"/{ATTACK}/LevelUp/Cost/Label=[\\d,]+")
                if not prices or self.account()["gold"] < 2 * int(prices[0]["text"].replace(",", "")):
                    break
                for stat in (ATTACK, HEALTH, self._weakest(ATTACK, RECOVERY, DEFENSE)):
                    self.tap(f"{stat}/LevelUp")

    def _weakest(self, main, *others):
        """The one of the others that has fallen below a third of the main stat's level, or else the main stat."""
        titles = self.find(r"/Stat\d+/Title=.* Lv\.[\d,]+")
        levels = {title["path"].split("/")[-2]: int(re.sub(r"\D", "", title["text"])) for title in titles}
        return next((stat for stat in others if 3 * levels.get(stat, 0) < levels.get(main, 0)), main)

    def summon(self, kind, pull):
        self.visit("Summon")
        self.tap(r"Types/Tabs/Tab\d", kind)
        self.tap("SkipEffectToggle", "Skip FX OFF")
        self.tap(f"Pulls/{pull}")
        self.wait(2)
        self.tap("Result/Close")

    def spend_diamonds(self):
        """Takes the summons in turn. Answers the kinds that were drawn."""
        drawn = set()
        for _ in SUMMONS:
            diamonds = self.account()["diamonds"]
            pull = next((name for name, price in PULLS.items() if diamonds >= price), None)
            if not pull:
                break
            kind = next(self._summons)
            self.summon(kind, pull)
            drawn.add(kind)
        return drawn

    def equip_gear(self):
        self.visit("Equipment")
        if self.tap(".*", "Combine All"):
            self.wait(1)
        self.visit("Character")
        self.tap("Window/Tabs/Tab0")
        self.tap("Window/AutoEquip")

    def tend_skills(self):
        """Awakens and levels what it can, and puts each new skill in the slot that was filled longest ago."""
        self.visit("Skill")
        seen = set()
        for page in self.pages(r"\d+"):
            for label in page:
                skill = label["path"]
                if skill in seen:
                    continue
                self.touch(label)
                if not self.find("/SkillDescBG/TitleBar/Close=.*"):
                    continue
                seen.add(skill)
                self.tap("AwakenRow/Awaken")
                self.tap("LevelRow/LevelUp")
                if skill not in self._tried_skills and self.tap("SkillDescBG/Equip", "Equip"):
                    self._tried_skills.add(skill)
                    self.tap(f"Slots/Slot{next(self._slots)}")
                self.tap("SkillDescBG/TitleBar/Close")

    def tend_companion(self, kind):
        """Takes on the owned mercenary or pet that stands last in the list, which rises by grade, and trains it."""
        self.visit("Colleague")
        self.tap(r"Kinds/Tab\d", kind)
        for page in self.pages("ColleagueSlot"):
            if page:
                self.touch(page[-1])
                self.tap("Detail/Join", "Join Party")
                self.tap("Detail/Level/LevelUp")
                self.tap("Detail/TitleBar/Close")
        self.tap("Window/AutoEquip")

    def spend(self):
        self.upgrade()
        drawn = self.spend_diamonds()
        self.equip_gear()
        if "Skill" in drawn:
            self.tend_skills()
        for kind in sorted(drawn & {"Mercenary", "Pet"}):
            self.tend_companion(kind)

    def play_until(self, seconds, spending=True):
        """Spends every minute at first, and every five minutes from the first hour's end."""
        while self.seconds < seconds:
            if spending:
                self.spend()
            end = min(seconds, self.seconds + min(300, 60 + self.seconds / 15))
            while self.seconds < end:
                self.advance()
                self.wait(GLANCE_SECONDS)


def stage_name(key):
    return f"{key // 1000000}-{key // 10000 % 100}-{key % 10000 - 100}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--minutes", type=int, default=60, help="game time to play")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--miser", action="store_true", help="spend and equip nothing")
    options = parser.parse_args()

    marks = {*REPORT_MINUTES, *range(60, options.minutes, 60), options.minutes}
    print("| minutes | best stage (world-chapter-stage) | level | power |\n|---|---|---|---|")
    with Game(seed=options.seed) as game:
        game.do("enter")
        player = Player(game)
        for minutes in sorted(mark for mark in marks if mark <= options.minutes):
            player.play_until(60 * minutes, spending=not options.miser)
            account = player.account()
            print(f"| {player.seconds / 60:.0f} | {stage_name(account['bestStage'])} | {account['level']} | {account['power']:,} |",
                  flush=True)


if __name__ == "__main__":
    main()
