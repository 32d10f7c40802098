#!/usr/bin/env python3
"""A scripted player, who uses nothing but taps. Run as a program, it prints its progress as a table."""
import argparse
import itertools
import json
import pathlib
import re
import shutil
import sys
import tempfile
from datetime import datetime, timedelta

from drive import START, Game

ATTACK, HEALTH, RECOVERY, DEFENSE = "Stat1", "Stat2", "Stat3", "Stat6"
SUMMONS = ("Weapon", "Skill", "Armor", "Mercenary", "Accessory", "Weapon", "Pet")
# "Combine All" combines the kind of the open tab only.
GEAR_TABS = ("WeaponTab", "ArmorTab", "GloveTab", "BootsTab", "RingTab", "NecklaceTab")
GEAR_PAGES = 4
COPIES_A_COMBINE = 5
COMBINES_A_KIND = 40  # Stacks combined one by one in a kind at a visit, at most.
TOP_GRADE = "(Mythic)"  # Its combine draws the quality again and makes no higher grade.
# A hero's gear is keyed kind x 10,000 + 100 x (grade - 1) + quality.
GEAR_KEY_KIND, GEAR_KEY_GRADE, TOP_GRADE_NUMBER = 10_000, 100, 9
GEAR_KEYS = {1: "WeaponTab", 2: "ArmorTab", 4: "GloveTab", 5: "BootsTab", 6: "RingTab", 7: "NecklaceTab"}
WARY_COPIES = 3  # A top-grade stack of three copies may reach five in one "Combine All", from the grade below.
# He stakes a mythic stack only this far above the day's start: one stake took 9.4 % of the power in world 6, and he
# stops as soon as the power falls below the mark. At 1.15 the month stood a day at chapter 6-1's end boss.
STAKE_MARGIN = 1.05
PULLS = {"Pull30": 1200, "Pull10": 400}  # The diamonds that pay for it in the dearest summon.
SKILL_SLOTS = 6
LIST_PAGES = 3
LEVELS_A_VISIT = 5
GLANCE_SECONDS = 30
DRAG_SECONDS = 14 / 45  # The frames of one `drag` command, at the default frame rate.
REPORT_MINUTES = (1, 2, 5, 10, 20, 30, 45)  # And every full hour.
DUNGEONS = ("Dungeon1", "Dungeon2", "Dungeon3", "Dungeon4")
DUNGEON_MINUTES = 10  # The longest that one climb may take, floor after floor.
BLESSINGS = ("Buff1", "Buff2", "Buff3", "Buff4")
SHARE_FOR_FURTHER_STATS = 8  # A level of one of them may cost up to this share of the gold held.
AUTO_SETTLE_MINUTES = 5
MATERIALS = {2001: "whetstones", 2010: "manuals", 2020: "treats", 2030: "skill books", 2504: "immortal stones"}


class Player:
    skill_levels = 1  # Levels bought for a skill or companion at a visit.
    awakens_companions = False

    def __init__(self, game):
        self.game = game
        self.seconds = 0
        self._summons = itertools.cycle(SUMMONS)
        self._slots = itertools.cycle(range(1, SKILL_SLOTS + 1))
        self._earlier_names = set()
        self._tried_skills = set()
        self.held_back = None  # The kinds of gear not to combine for now, where the player keeps such a set.
        self.bag = None  # The game's saved bag, items.json, where the player looks at it.
        self.floor = None  # The power that the day is not to end below, where the player minds it.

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
        self._card = card
        for _ in range(LIST_PAGES):
            yield self.find(rf"/Grid/{card}/Level=Lv\.[1-9]\d*")
            if not self.scroll():
                return

    def scroll(self, up=False):
        """Moves the list that `pages` walks by a page, down or up. Answers whether it shows any card."""
        rects = [label["rect"] for label in self.find(rf"/Grid/{self._card}/Level=.*")]
        if not rects:
            return False
        top, bottom = rects[0][:2], (rects[0][0], rects[-1][1])
        self.drag(*((top, bottom) if up else (bottom, top)))
        self.wait(1)
        return True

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

    def equip_gear(self, every_kind=False):
        """Combines the spare copies of every kind of the hero's gear, then wears the best. Combining takes a stack's
        last copy, and its holding effect, with it. Where `held_back` is a set, the player minds what he gives away: a
        stack of the top grade that the combine would use up only draws its quality again, into a copy that he may
        hold already, so in a kind that holds such stacks (`wary_kinds`) he reads the bag and keeps them, and combines
        the kind's other stacks one by one; a kind whose combine still lowered the power (worn gear and all) goes into
        the set and is left alone while it is there. A guide quest that wants a combine (`every_kind`) gets one even
        so: of every kind, or where only kept stacks are left, of the first of them."""
        combined = False
        wary = self.wary_kinds() if self.held_back is not None else set()
        for tab in GEAR_TABS:
            if self.held_back is not None and tab in self.held_back and not every_kind:
                continue
            if tab in wary:
                combined |= self.combine_warily(tab)
                continue
            self.visit("Equipment")
            self.tap(f"SideTabs/{tab}")
            if self.open_kind() in wary - {tab}:
                continue  # The tap went astray, and the tab still open is one whose stacks he reads first.
            before = self.account()["power"]
            if self.tap(".*", "Combine All"):
                self.wait(1)
                combined = True
                if self.held_back is not None:
                    self.wear_best()
                    if self.account()["power"] < before:
                        self.held_back.add(tab)
        if every_kind and self.held_back is not None and not combined:
            # Only kept stacks are left to combine: the quest gets the cheapest, the first in the list.
            for tab in GEAR_TABS:
                self.open_gear(tab)
                if self.combine_one(keeping=False):
                    break
        self.wear_best()

    def wary_kinds(self):
        """The kinds of gear whose top-grade stacks a combine may use up soon: those with one of three copies or more
        in the bag as last saved, where the player keeps such a file (`bag`), and else every kind."""
        if self.bag is None:
            return set(GEAR_TABS)
        try:
            stacks = json.loads(pathlib.Path(self.bag).read_text())
        except (OSError, ValueError):
            return set(GEAR_TABS)
        wary = set()
        for stack in stacks:
            kind = GEAR_KEYS.get(stack.get("ItemKey", 0) // GEAR_KEY_KIND)
            grade = stack.get("ItemKey", 0) % GEAR_KEY_KIND // GEAR_KEY_GRADE + 1
            if kind and grade == TOP_GRADE_NUMBER and stack.get("Count", 0) >= WARY_COPIES:
                wary.add(kind)
        return wary

    def open_kind(self):
        """The kind of gear whose tab is open in the bag."""
        return next((tab for tab in GEAR_TABS if self.find(f"/SideTabs/{tab}/On/Label=.*")), None)

    def combine_warily(self, tab):
        """Combines a kind whose top-grade stacks he reads first. Answers whether anything was combined."""
        self.open_gear(tab)
        before = self.account()["power"]
        if self.keeps_any():
            made = self.combine_each(tab)
        else:
            shown = self.shown_cells()
            if self.tap(".*", "Combine All"):
                self.wait(1)
            made = self.shown_cells() != shown
        if made:
            self.wear_best()
            if self.account()["power"] < before:
                self.held_back.add(tab)
        return bool(made)

    def open_gear(self, tab):
        """Opens the bag at a kind of gear. A toast of the last press can take the tab's tap: he looks and taps
        again."""
        self.visit("Equipment")
        for _ in range(3):
            self.tap(f"SideTabs/{tab}")
            if self.find(f"/SideTabs/{tab}/On/Label=.*"):
                return
            self.wait(1)

    def shown_cells(self):
        return [cell["text"] for cell in self.find(r"/Equipment/List/View/Grid/Cell=.*")]

    def gear_pages(self):
        """Scrolls down the open tab's list of gear. Yields the cells in sight, page by page."""
        for _ in range(GEAR_PAGES):
            cells = self.find(r"/Equipment/List/View/Grid/Cell=.*")
            yield cells
            if len(cells) < 2:
                return
            first, last = cells[0]["rect"], cells[-1]["rect"]
            if last[1] == first[1]:
                return
            self.drag((last[0], last[1]), (first[0], first[1]))
            self.wait(1)
            if self.find(r"/Equipment/List/View/Grid/Cell=.*") == cells:
                return

    def selected_stack(self):
        """The name and holding effect of the stack whose details the bag shows, and whether it is the one worn."""
        names = self.find(r"/InfoPanel/Selected/Name=.+")
        effects = self.find(r"/InfoPanel/Selected/EquipItem/Effects/View/RetentionEffect/Line0=.+")
        if not names:
            return None, False
        stack = (names[-1]["text"], effects[-1]["text"] if effects else "")
        worn = (self.find(r"/InfoPanel/Worn/Name=.+")[-1:] or [{"text": None}])[0]["text"]
        worn_effect = self.find(r"/InfoPanel/Worn/EquipItem/Effects/View/RetentionEffect/Line0=.+")[-1:]
        return stack, stack == (worn, worn_effect[0]["text"] if worn_effect else "")

    def keeps(self, cell, staking=False):
        """Whether the player keeps the stack whose cell he has touched from a combine: one of the top grade, not worn,
        with a count that the combine would use up. The cell shows the count, the details the grade, and the button
        reads "Combine" for a stack that has spare copies (an enhanced copy stays, as the worn one does). Such a
        draw may bring a better quality to wear: when `staking`, he takes it while the power stands far enough above
        the day's `floor` that the holding effect he gives away cannot take him below it."""
        stack, worn = self.selected_stack()
        kept = bool(stack and not worn and stack[0].endswith(TOP_GRADE)
                    and shown_count(cell["text"]) % COPIES_A_COMBINE == 0)
        if kept and staking and self.floor:
            return self.account()["power"] < self.floor * STAKE_MARGIN
        return kept

    def keeps_any(self):
        """Whether the open tab holds a stack that the player keeps from a combine."""
        kept = False
        for page in self.gear_pages():
            for cell in page:
                count = shown_count(cell["text"])
                if count < COPIES_A_COMBINE or count % COPIES_A_COMBINE:
                    continue
                self.touch(cell)
                if self.find("/Equipment/CombiningBtn=Combine") and self.keeps(cell):
                    kept = True
                    break
            if kept:
                break
        self.tap("InfoPanel/Selected/Close")
        return kept

    def combine_each(self, tab):
        """Combines the open tab's stacks one at a time, all but the kept ones. Answers how many it combined."""
        made = 0
        for _ in range(COMBINES_A_KIND):
            self.open_gear(tab)
            if not self.combine_one():
                break
            made += 1
        self.tap("InfoPanel/Selected/Close")
        return made

    def combine_one(self, keeping=True):
        """Combines the first stack of the open tab's list that has spare copies and that he does not keep. Answers
        its name and holding effect, or None."""
        for page in self.gear_pages():
            for cell in page:
                if shown_count(cell["text"]) < COPIES_A_COMBINE:
                    continue
                self.touch(cell)
                if not self.find("/Equipment/CombiningBtn=Combine") or keeping and self.keeps(cell, staking=True):
                    continue
                stack, _ = self.selected_stack()
                self.tap("Equipment/CombiningBtn", "Combine")
                self.wait(1)
                self.close_popups()
                return stack
        return None

    def wear_best(self):
        self.visit("Character")
        self.tap("Window/Tabs/Tab0")
        self.tap("Window/AutoEquip")

    def tend_skills(self):
        """Awakens and levels what it can, and puts each new skill in the slot that was filled longest ago."""
        self.visit("Skill")
        seen = set()
        self._earlier_names = set()  # The skills on the pages before this one, of lower grades.
        for page in self.pages(r"\d+"):
            names = {each["text"] for each in self.find(r"/Grid/\d+/Name=.+")}
            for label in page:
                skill = label["path"]
                if skill in seen:
                    continue
                self.touch(label)
                if not self.find("/SkillDescBG/TitleBar/Close=.*"):
                    continue
                seen.add(skill)
                self.tap("AwakenRow/Awaken")
                for _ in range(self.skill_levels):
                    if not self.tap("LevelRow/LevelUp"):
                        break
                if skill not in self._tried_skills and self.find("/SkillDescBG/Equip=Equip"):
                    self._tried_skills.add(skill)
                    self.swap_skill(label, next(self._slots))
                self.tap("SkillDescBG/TitleBar/Close")
            self._earlier_names |= names

    def swap_skill(self, label, slot):
        """Puts the skill whose details are open in the slot, unless the slot holds one further down the list (of a
        higher grade) or one whose details do not open; if the power falls, the skill that the slot held goes back,
        found in the list by its name, which the slot's own details show."""
        self.tap("SkillDescBG/TitleBar/Close")
        held = self.slot_skill(slot)
        if held == "":
            return  # What the slot holds is not in sight: it stays.
        in_sight = held is not None and bool(self.find(rf"/Grid/\d+/Name={re.escape(held)}"))
        if held is not None and not in_sight and held not in self._earlier_names:
            return  # A skill further down the list, of a higher grade, keeps its slot.
        self.touch(label)
        before = self.account()["power"]
        if not self.tap("SkillDescBG/Equip", "Equip"):
            return
        self.tap(f"Slots/Slot{slot}")
        self.wait(1)
        if held is None or self.account()["power"] >= before:
            return
        self.tap("SkillDescBG/TitleBar/Close")
        # A skill of an earlier page is found by scrolling back, and the page is scrolled to again. The list may have
        # moved it with the swap: where it is not on the earlier pages, he looks on the later ones.
        scrolled = 0
        while not self.find(rf"/Grid/\d+/Name={re.escape(held)}") and scrolled < LIST_PAGES and self.scroll(up=True):
            scrolled += 1
        while not self.find(rf"/Grid/\d+/Name={re.escape(held)}") and scrolled > -LIST_PAGES and self.scroll():
            scrolled -= 1
        for _ in range(3):  # A toast or a banner may take a tap: he looks at the slot and tries again.
            cards = self.find(rf"/Grid/\d+/Name={re.escape(held)}")
            if not cards:
                break
            self.touch(cards[-1])
            if self.tap("SkillDescBG/Equip", "Equip"):
                self.tap(f"Slots/Slot{slot}")
                self.wait(1)
            self.tap("SkillDescBG/TitleBar/Close")
            if self.slot_skill(slot) == held:
                break
            self.wait(2)
        for _ in range(abs(scrolled)):
            self.scroll(up=scrolled < 0)

    def slot_skill(self, slot):
        """The name of the skill in a slot, less its grade, from the slot's details: None for an empty slot, and ""
        where the details do not open."""
        if not self.find(rf"/Slots/Slot{slot}=Lv\.[1-9]\d*"):
            return None
        for _ in range(2):
            if self.tap(f"Slots/Slot{slot}") and self.find("/SkillDescBG/TitleBar/Close=.*"):
                names = self.find(r"/SkillDescBG/Heading/Name=.+")
                self.tap("SkillDescBG/TitleBar/Close")
                if names:
                    return re.sub(r" \(.*\)$", "", names[-1]["text"])
            self.wait(1)
        return ""

    def tend_companion(self, kind):
        """Takes on the owned mercenary or pet that stands last on each page of the list, which rises by grade, and
        trains it. A new one comes at its first levels: where the power falls, the member it replaced, whose name the
        window shows, goes back in, found in the list by that name, and the new one waits for its levels."""
        self.visit("Colleague")
        self.tap(r"Kinds/Tab\d", kind)
        for page in self.pages("ColleagueSlot"):
            if not page:
                continue
            member = self.joined_name()
            self.touch(page[-1])
            if self.find("/Detail/Join=Join Party"):
                before = self.account()["power"]
                self.tap("Detail/Join", "Join Party")
                self.wait(1)
                if member and self.account()["power"] < before:
                    self.tap("Detail/TitleBar/Close")
                    self.rejoin(member)
                    self.touch(page[-1])
            if self.awakens_companions:
                self.tap("Detail/Awakening/Awaken")
            for _ in range(self.skill_levels):
                if not self.tap("Detail/Level/LevelUp"):
                    break
            self.tap("Detail/TitleBar/Close")
        self.tap("Window/AutoEquip")

    def joined_name(self):
        """The name of the companion in the party, as the window shows it, less its level and grade."""
        shown = self.find(r"/Joined/Stage/Name=Lv\.\d+ .+")
        return re.sub(r"^Lv\.\d+ |(?: \([^()]*\))+$", "", shown[-1]["text"]) if shown else None

    def rejoin(self, name):
        """Puts the companion of that name back in the party: the list is scrolled back to its card, and forward
        again to where it was."""
        card = rf"/Grid/ColleagueSlot/Foot/Name={re.escape(name)}"
        scrolled = 0
        while not self.find(card) and scrolled < LIST_PAGES and self.scroll(up=True):
            scrolled += 1
        for _ in range(3):  # As for a skill's slot: he looks at the party and tries again.
            cards = self.find(card)
            if not cards:
                break
            self.touch(cards[-1])
            if self.tap("Detail/Join", "Join Party"):
                self.wait(1)
            self.tap("Detail/TitleBar/Close")
            if self.joined_name() == name:
                break
            self.wait(2)
        for _ in range(scrolled):
            self.scroll()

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


class DailyPlayer(Player):
    """Plays as an attentive person does through a day: besides spending, it climbs the dungeons and sweeps what it
    has cleared, takes the free fast battle, keeps the free blessings running, and claims the rest after each break."""

    skill_levels = LEVELS_A_VISIT
    awakens_companions = True

    def __init__(self, game):
        super().__init__(game)
        self._day = None

    def in_dungeon(self):
        return bool(self.find("/Exit/ExitBtn=Leave"))

    def climb(self, dungeon):
        """Enters a dungeon with automatic climbing on, and plays until it is back in the stage field; then sweeps
        with the tickets that are left."""
        self.close_popups()
        self.game.do("open UIDungeon")
        self.wait(1)
        if not self.tap(f"Cards/{dungeon}"):
            return
        self.wait(0.5)
        entry = self.find(r"/Details/Enter=Enter \((\d+)/\d+\)")
        if not entry or entry[-1]["text"].startswith("Enter (0/"):
            return
        self.tap("Details/AutoNext")
        self.touch(entry[-1])
        for _ in range(DUNGEON_MINUTES * 6):
            self.wait(10)
            if not self.in_dungeon():
                break
        else:
            self.tap("Exit/ExitBtn", "Leave")
            self.wait(3)
        if self.find("/Panel-Popup/UIDungeon/.*"):
            self.sweep(dungeon)
        self.close_popups()

    def sweep(self, dungeon):
        if self.tap(f"Cards/{dungeon}"):
            self.wait(0.5)
            if self.tap("Details/Sweep"):
                self.wait(1)
                self.close_popups()

    def fast_battle(self):
        self.close_popups()
        self.game.do("open UIQuicklyBattleReward")
        self.wait(1)
        if self.tap("Buttons/Claim", "Free Battle"):
            self.wait(2)
        self.close_popups()

    def bless(self):
        self.close_popups()
        self.game.do("open UIAdvBuff")
        self.wait(1)
        for blessing in BLESSINGS:
            self.tap(f"{blessing}/Start", "Free")
        self.close_popups()

    def claim_rest(self):
        self.close_popups()
        self.game.do("open UIRestReward")
        self.wait(1)
        if self.tap("Buttons/Claim"):
            self.wait(2)
        self.close_popups()

    def daily(self, today):
        """What a player does once a day, when the tickets and free uses are renewed."""
        if today == self._day:
            return
        self._day = today
        for dungeon in DUNGEONS:
            self.climb(dungeon)
        self.fast_battle()

    def cost(self, stat):
        prices = self.find(f"/{stat}/LevelUp/Cost/Label=[\\d,]+")
        return int(prices[0]["text"].replace(",", "")) if prices else None

    def upgrade(self):
        """Also the stats further down the list with a share of the gold, and the rampage's with the stones. The
        window keeps its tab and the place of its lists when it opens again, so each list is left at its top."""
        self.visit("Upgrade")
        self.open_tab("Tab0", "StatList")
        self.tap("Steps/x10")
        self.buy_listed(lambda price: SHARE_FOR_FURTHER_STATS * price <= self.account()["gold"],
                        {ATTACK, HEALTH, RECOVERY, DEFENSE}, "Stat1")
        super().upgrade()
        self.open_tab("Tab1", "SkillList")
        self.tap("Steps/x10")
        self.buy_listed(lambda price: price <= (self.stones() or 0), set(), "Stat13")
        self.open_tab("Tab0", "StatList")

    def open_tab(self, tab, grid):
        for _ in range(3):
            if self.find(f"/{grid}/View/Grid/Stat\\d+/Title=.*"):
                return
            self.tap(f"Tabs/{tab}")
            self.wait(1)

    def buy_listed(self, affordable, skipped, first):
        """Scrolls through the open list of upgrades, buying levels of what is open and affordable on each page."""
        for _ in range(2 * LIST_PAGES + 2):  # By half pages, so that every row comes clear of the list's edges.
            titles = self.find(r"/Grid/Stat\d+/Title=.*")
            for stat in [title["path"].split("/")[-2] for title in titles]:
                for _ in range(LEVELS_A_VISIT if stat not in skipped else 0):
                    price = self.cost(stat)
                    if price is None or self.find(f"/{stat}/Lock/Sign/Reason=.+") or not affordable(price):
                        break
                    self.tap(f"{stat}/LevelUp")
            if len(titles) < 2:
                break
            self.drag((titles[0]["rect"][0], titles[len(titles) // 2]["rect"][1]), titles[0]["rect"][:2])
            self.wait(1)
        for _ in range(2 * LIST_PAGES + 2):
            titles = self.find(r"/Grid/Stat\d+/Title=.*")
            if len(titles) < 2 or self.find(f"/Grid/{first}/Title=.*"):
                break
            self.drag(titles[1]["rect"][:2], (titles[1]["rect"][0], titles[-1]["rect"][1] + titles[-1]["rect"][3]))
            self.wait(1)

    def stones(self):
        amounts = self.find("/Puri/Label=[\\d,]+") or self.find("/Puri/Amount=[\\d,]+")
        return int(amounts[0]["text"].replace(",", "")) if amounts else None

    def spend(self):
        """Levels and awakens the skills and companions at every visit, not only after drawing one, and before the
        stats: their levels are cheap beside the stats', which take what gold is left."""
        self.spend_diamonds()
        self.equip_gear()
        self.tend_skills()
        for kind in ("Mercenary", "Pet"):
            self.tend_companion(kind)
        self.upgrade()
        self.bless()


def shown_count(shown):
    """The copies in a stack, as its cell shows them: "x 7", and nothing for one."""
    count = re.match(r"x ([\d,]+)$", shown)
    return int(count[1].replace(",", "")) if count else 1


def materials(folder):
    """The materials held, by name, as the account was last saved."""
    try:
        rows = json.loads((pathlib.Path(folder) / "materials.json").read_text())
    except (OSError, ValueError):
        return {}
    return {MATERIALS.get(row["MaterialKey"], str(row["MaterialKey"])): row["Count"] for row in rows}


def play_days(options):
    """Days of play and rest: `--awake` hours of play, then `--rest` hours away from the game, and again."""
    start = datetime.fromisoformat(START.replace("Z", "+00:00"))
    sessions = round(options.played / options.awake)  # Those that the folder of `--played` holds.
    played = options.played * 3600  # Seconds of play in all.
    clock = sessions * (options.awake + options.rest) * 3600  # Seconds since the start, rests included.
    print("| hours played | day | best stage | level | power | gold | diamonds | stones | materials |")
    print("|---|---|---|---|---|---|---|---|---|", flush=True)
    with tempfile.TemporaryDirectory() as temporary:
        folder = options.data_dir or temporary
        for session in itertools.count(sessions):
            if played >= options.hours * 3600:
                break
            now = (start + timedelta(seconds=clock)).strftime("%Y-%m-%dT%H:%M:%SZ")
            with Game(folder, seed=options.seed + session, now=now) as game:
                game.do("enter")
                player = DailyPlayer(game)
                player.claim_rest()
                length = min(options.awake * 3600, options.hours * 3600 - played)
                while player.seconds < length:
                    day = (start + timedelta(seconds=clock + player.seconds)).date()
                    player.daily(day)
                    player.play_until(min(length, player.seconds + 3600))
                    account = player.account()
                    stones = next((w["text"] for w in player.find("/RightUp/Puri/Amount=.+")), "")
                    print(f"| {(played + player.seconds) / 3600:.1f} | {(clock + player.seconds) / 86400 + 1:.1f} "
                          f"| {stage_name(account['bestStage'])} | {account['level']} | {account['power']:,} "
                          f"| {account['gold']:,} | {account['diamonds']:,} | {stones} | {materials(folder)} |",
                          flush=True)
                played += player.seconds
                clock += player.seconds
            clock += options.rest * 3600


RUNS = {"A": "the mode alone", "B": "A, and spending as the README says",
        "C": "B, and doing what the guide's slot asks"}
SITTING_HOURS = (0, 2)  # After START each game day: 19:00 in UTC+9, the rift's growth, and 21:00, its raid.
LOOK_IN_SECONDS = 600
STEP_WAIT_SECONDS = 120
GUIDE_GLANCE_SECONDS = 60
GUIDE_STEPS_A_LOOK = 8  # Quests that the player follows one after another at a look-in, while each moves on.
HELD_MATERIALS = ("whetstones", "manuals", "treats", "skill books", "immortal stones")


class GuidePlayer(Player):
    """Does what the guide's slot asks: taps the slot, which takes him where the quest is done, and does it there."""

    def tap_slot(self):
        """The slot shrinks to a small one a while after it changes; a tap on that opens it to its full size."""
        for _ in range(6):
            if self.tap("GuideMissionSlot/FullSlot/MissionSlotBg"):
                return True
            # The change of stage covers the screen for a moment and takes the tap: he tries again.
            self.tap("GuideMissionSlot/SmallSlot/SmallSlotBg")
            self.wait(2)
        return False

    def follow_guide(self):
        guide = self.game.ask("auto")["guide"]
        if not guide:
            return
        if guide["complete"]:
            self.close_popups()
            self.tap_slot()
            self.wait(2)
            self.close_popups()
            guide = self.game.ask("auto")["guide"]
            if not guide or guide["complete"]:
                return
        kind, sub = (guide["type"] + [0, 0])[:2]
        goal = guide["goal"]
        if kind in (3, 6, 13) or (kind, sub) == (2, 1):  # Monsters, stages and levels come with hunting.
            self.advance()
            return
        if kind == 8:  # Summons of one kind: the slot opens its tab.
            self.close_popups()
            self.tap_slot()
            self.wait(1)
            self.tap("SkipEffectToggle", "Skip FX OFF")
            for _ in range(max(1, min(10, goal // 10 + 1))):
                if not (self.tap("Pulls/Pull10") or self.tap("Pulls/Pull1")):
                    break
                self.wait(2)
                self.tap("Result/Close")
            self.close_popups()
            return
        if kind == 7:  # A stat to a level: the slot opens the upgrade list at its row.
            self.close_popups()
            self.tap_slot()
            self.wait(1)
            self.tap("Steps/x10")
            for _ in range(LEVELS_A_VISIT):
                if not self.tap(f"Stat{sub}/LevelUp"):
                    break
            self.close_popups()
            return
        if (kind, sub) == (1, 16):  # The world map, by its own button when the slot's arrow only points at it.
            self.close_popups()
            if not self.tap_slot() or not self.find("/Panel-Popup/UIWorldMapRenewal/.*"):
                self.close_popups()
                self.game.do("open UIWorldMapRenewal")
            self.wait(1)
            self.close_popups()
            return
        if kind == 23:  # Selling: the slot opens the bag; a piece of gear there has its own Sell.
            self.close_popups()
            self.tap_slot()
            self.wait(1)
            for cell in self.find("/Equipment/List/View/Grid/Cell=.*")[:12]:
                self.touch(cell)
                self.wait(0.5)
                if self.tap(".*", "Sell"):
                    self.wait(1)
                    self.tap(".*", "OK|Ok|Yes|Confirm|Sell")
                    break
            self.close_popups()
            return
        if kind == 11 and 1 <= sub <= 4:
            DailyPlayer.climb(self, DUNGEONS[sub - 1])
            return
        if kind == 15 and sub == 4 or kind == 17:
            self.equip_gear(every_kind=True)
            return
        if kind == 15 and sub in (11, 12, 13) or kind == 18 and sub == 11:
            self.tend_skills()
            return
        if kind == 15 and sub in (51, 61):
            self.tend_companion("Mercenary" if sub == 51 else "Pet")
            return
        if kind == 5:
            DailyPlayer.bless(self)
            return
        # The rest is done where the slot leads: a window to look at, a name to take, a button to press there.
        self.close_popups()
        self.tap_slot()
        self.wait(2)
        done = self.game.ask("auto")["guide"]
        # A window to look at is done once it shows.
        buttons = (r"Take .+", "Rates", "Odds", "Enhance", "Open", "Challenge", "Enter", "Rampage")
        for button in () if not done or done["complete"] else buttons:
            if self.tap(".*", button):
                self.wait(2)
                self.tap(".*", "OK|Ok|Yes|Confirm")
                break
        self.wait(1)
        self.close_popups()

    in_dungeon = DailyPlayer.in_dungeon
    sweep = DailyPlayer.sweep


def play_auto(options, report=print):
    """Days of automated play: each game day the game is opened for `sittings` sittings of `--awake` hours (at 19:00
    and 21:00 in UTC+9), with the mode on (switched on by its button on the first day, on by itself after), and is
    closed between them. Every ten minutes the player looks in, between the mode's steps, and turns the automatic next
    stage back on; in run B he also spends as the README says, in run C he also does what the guide's slot asks.
    Gives a row a day: what the account has, the guide's quest, the contents open, the goods held unspent, what the
    mode's tasks did, which of them wait out a failure, and whether a done guide quest is left unclaimed."""
    start = datetime.fromisoformat(START.replace("Z", "+00:00"))
    run = getattr(options, "run", "A")
    sittings = getattr(options, "sittings", 1)
    report(f"Run {run}: {RUNS[run]}; {sittings} sitting(s) of {options.awake * 60:.0f} game minutes a day")
    report("| day | stage | level | power | guide quest | contents open | gold | diamonds | materials held "
           "| tasks done | failures |")
    report("|---|---|---|---|---|---|---|---|---|---|---|")
    days = []
    with tempfile.TemporaryDirectory() as temporary:
        folder = options.data_dir or temporary
        first = getattr(options, "from_day", 1) - 1
        for day in range(first, first + options.auto):
            failures = {}
            done = []
            held_back = set()  # A kind of gear whose combine lowered the power waits for the next day.
            for sitting in range(sittings):
                now = (start + timedelta(days=day, hours=SITTING_HOURS[sitting % len(SITTING_HOURS)]))
                with Game(folder, seed=options.seed + day * sittings + sitting,
                          now=now.strftime("%Y-%m-%dT%H:%M:%SZ")) as game:
                    game.do("enter")
                    player = GuidePlayer(game)
                    player.held_back = held_back
                    player.bag = pathlib.Path(folder) / "items.json"
                    if sitting == 0:
                        floor = game.ask("account")["power"]  # What the day began with.
                    player.floor = floor
                    if day == 0 and sitting == 0:
                        game.do("tap AiModeBtn", 'until "Also run"', "tap Start", 'until "ON · " 5')
                    if getattr(options, "trace", False):
                        trace(game, day, sitting, 0)
                    played = 0
                    look_at = 0
                    while played < options.awake * 3600:
                        state = game.ask("auto")
                        waited = 0
                        looking = played >= look_at
                        # Going on to the next stage is the player's own switch, which a defeat turns off: he looks
                        # in every ten minutes and turns it back on, between the mode's steps, waiting for the step
                        # under way to end as a player waits for the screen to calm.
                        while looking and state["running"] and run != "A" and waited < STEP_WAIT_SECONDS:
                            game.do("run 10")
                            waited += 10
                            state = game.ask("auto")
                        for item in state["backedOff"]:
                            failures[item["name"]] = max(failures.get(item["name"], 0), item["failures"])
                        if not state["running"]:
                            if looking and run in "BC":
                                player.spend()
                            # Who follows the guide glances at its slot every minute, and does a quest that his
                            # hunting does not do by itself.
                            if run == "C":
                                for _ in range(GUIDE_STEPS_A_LOOK):
                                    before = game.ask("auto")["guide"]
                                    player.follow_guide()
                                    if game.ask("auto")["guide"] == before:
                                        break
                            if looking:
                                player.advance()
                        if looking:
                            look_at = played + LOOK_IN_SECONDS
                            if getattr(options, "trace", False):
                                trace(game, day, sitting, played)
                        tick = GUIDE_GLANCE_SECONDS if run == "C" else LOOK_IN_SECONDS
                        step = min(tick, options.awake * 3600 - played) - waited
                        if step > 0:
                            game.do(f"run {step}")
                        played += max(step, 0) + waited
                    # A quest that the last minutes completed, or a step under way, is given the minutes of a pass.
                    state = game.ask("auto")
                    for _ in range(AUTO_SETTLE_MINUTES):
                        if not state["running"] and not state["guideClaimable"]:
                            break
                        game.do("run 60")
                        state = game.ask("auto")
                    for item in state["backedOff"]:
                        failures[item["name"]] = max(failures.get(item["name"], 0), item["failures"])
                    done += state["log"]
                    account = game.ask("account")
            if getattr(options, "keep", None):
                shutil.copytree(folder, pathlib.Path(options.keep) / f"day-{day + 1:02}", dirs_exist_ok=True)
            held = materials(folder)
            row = {"day": day + 1, "stage": account["bestStage"], "level": account["level"], "power": account["power"],
                   "guide": account["guide"], "open": account["contentsOpen"], "gold": account["gold"],
                   "diamonds": account["diamonds"], "materials": {name: held.get(name, 0) for name in HELD_MATERIALS},
                   "done": done, "failures": failures,
                   "backedOff": [item["name"] for item in state["backedOff"]],
                   "guideLeft": state["guideClaimable"], "on": state["on"]}
            days.append(row)
            # Why a task failed, in its own words, beside the table.
            reasons = [line for line in done if ":" in line]
            if reasons:
                print(f"day {day + 1}: " + "; ".join(reasons), file=sys.stderr, flush=True)
            report(f"| {day + 1} | {stage_name(account['bestStage'])} | {account['level']} | {account['power']:,} "
                   f"| {account['guide']} | {account['contentsOpen']} | {account['gold']:,} "
                   f"| {account['diamonds']:,} | {', '.join(f'{n} {c:,}' for n, c in row['materials'].items() if c)} "
                   f"| {len(done)} | {', '.join(f'{n} {c}' for n, c in sorted(failures.items())) or '-'} |")
    return days


def trace(game, day, sitting, played):
    """The power and what it is made of at a look-in, on stderr."""
    account = game.ask("account")
    state = game.ask("auto")
    print(f"day {day + 1} sitting {sitting + 1} minute {played / 60:.0f}: stage {stage_name(account['bestStage'])} "
          f"power {account['power']:,} level {account['level']} running {state['running']}",
          file=sys.stderr, flush=True)


def stage_name(key):
    return f"{key // 1000000}-{key // 10000 % 100}-{key % 10000 - 100}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--minutes", type=int, default=60, help="game time to play")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--miser", action="store_true", help="spend and equip nothing")
    parser.add_argument("--days", action="store_true", help="play and rest by turns, and use the daily content")
    parser.add_argument("--hours", type=float, default=24, help="with --days: hours of play in all")
    parser.add_argument("--awake", type=float, help="with --days: hours of play at a time (default 8)")
    parser.add_argument("--data-dir", help="with --days: the game's folder, kept after the run")
    parser.add_argument("--rest", type=float, default=8, help="with --days: hours away between them")
    parser.add_argument("--played", type=float, default=0,
                        help="with --days and --data-dir: hours that the folder has been played, in whole turns")
    parser.add_argument("--auto", type=int, metavar="DAYS",
                        help="that many game days of automated play, --sittings of --awake hours each day")
    parser.add_argument("--run", choices=sorted(RUNS), default="A",
                        help="with --auto: A the mode alone, B and spending, C and the guide's tasks")
    parser.add_argument("--sittings", type=int, default=2, help="with --auto: sittings a day (at most 2)")
    parser.add_argument("--keep", metavar="DIR", help="with --auto: a copy of the game's folder after each day, in DIR")
    parser.add_argument("--from-day", type=int, default=1,
                        help="with --auto and --data-dir: the day to start on, the folder holding the days before")
    parser.add_argument("--trace", action="store_true", help="with --auto: the power at each look-in, on stderr")
    options = parser.parse_args()
    if options.auto:
        options.awake = options.awake or 25 / 60
        play_auto(options)
        return None
    if options.days:
        options.awake = options.awake or 8
        return play_days(options)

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
