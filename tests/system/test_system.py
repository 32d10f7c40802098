#!/usr/bin/env python3
"""The whole game, from outside: replayed, killed, damaged and tapped at random.

CTest runs the short forms. VORLANE_SOAK=1 runs the long ones, and VORLANE_BIN names another build's programs.
VORLANE_JOBS games play at once where a test has several to play (half the cores by default).
"""
import concurrent.futures
import itertools
import json
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import types
import unittest
import unittest.mock
import urllib.request
from datetime import datetime, timedelta

from drive import BIN, START, Failure, Game, Server
from faults import Proxy, operator_document, operator_get, saved_account, saved_mails
from player import Player, play_auto

SOAK = os.environ.get("VORLANE_SOAK") == "1"
JOBS = int(os.environ.get("VORLANE_JOBS", max(1, (os.cpu_count() or 2) // 2)))
GOLD = 1
START_TIME = datetime.fromisoformat(START)
DIAMOND = 2
GUILD_STAGE = 1040101  # Past the stage that opens the guild.
# Seconds that a real server's answer may take to show on a loaded machine, whose disk syncs may take seconds each:
# a wait for a screen that follows an answer ends as soon as it shows.
ANSWER = 300
# Seconds of the server's clock that an arena battle takes at the least.
SHORTEST_ARENA_BATTLE = 3.5
RIFT_SHARD = 2400
ARMOR = 20001  # The plainest armor.
# A sword and an armor far beyond a first day's, with which a hero stands the guild boss's whole battle and hits it.
SWORD, HEAVY_ARMOR = 10805, 20805
ADVANCE = "tap Repeating"  # The HUD's switch: go on to the next stage after each clear.


class SystemTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.folder = self.root / "game"

    def play(self, *commands, **options):
        """One whole run on the test's data folder. Answers the account as it was at the end."""
        with Game(self.folder, **options) as game:
            game.do("enter", *commands)
            return game.ask("account")

    def assert_kept(self, account, saved):
        self.assertEqual(account["nickname"], saved["nickname"])
        for field in ("gold", "bestStage", "level", "items"):
            self.assertGreaterEqual(account[field], saved[field], field)


def real_now():
    """The machine's time, as a game's or a server's `now`."""
    return datetime.utcnow().strftime("%Y-%m-%dT%H:%M:%SZ")


# A Wednesday, 19:00 in UTC+9: for the server and the games of a test that fights the guild boss, clear of its weekly
# pause (on Sunday from 22:00 to the day's end in UTC+9), which the machine's time may fall in.
GUILD_BOSS_OPEN = "2026-03-04T10:00:00Z"


def in_parallel(play, arguments):
    """Calls play with each argument, JOBS at a time, and when any failed, raises one failure that names each of them
    with its argument, so that a long run tells all that it found."""
    def named(argument):
        try:
            play(argument)
        except Exception as error:
            raise Failure(f"{argument!r}: {error}") from error

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        runs = [pool.submit(named, argument) for argument in arguments]
    failures = [run.exception() for run in runs if run.exception()]
    if len(failures) == 1:
        raise failures[0]
    if failures:
        raise Failure(f"{len(failures)} of {len(runs)} failed:\n\n" + "\n\n".join(map(str, failures)))


def on_screen(game, *commands, patience=60):
    """Queues commands as `Game.do` does, but lets each tap and back wait until no processing cover lies over the
    window. A window that asks the server for something covers itself until the answer comes, and a tap under the
    cover fails as covered: on a loaded machine the answer takes longer than any fixed wait before the tap."""
    for command in commands:
        if command == "back" or command.startswith("tap "):
            deadline = time.monotonic() + patience
            while any("ProcessingOverlay" in each["path"] for each in game.ask("widgets")):
                if time.monotonic() > deadline:
                    raise Failure(f"the processing cover stayed up {patience} s before {command!r}")
                game.do("run 0.2")
        game.do(command)


class Replay(SystemTest):
    def test_a_seed_gives_the_same_account(self):
        with Game(seed=7) as first, Game(seed=7) as second:
            for game in (first, second):
                game.do("enter", ADVANCE, "run 600")
            account = first.ask("account")
            self.assertEqual(account, second.ask("account"))
            self.assertGreater(account["bestStage"], 1010101)


class Journey(SystemTest):
    def test_a_new_guest_grows_and_is_paid_for_a_rest(self):
        with Game(self.folder) as game:
            game.do("enter")
            game.do("guide 14")  # as far as the guide goes before it leads to the dungeons
            player = Player(game)
            player.play_until(90, spending=False)
            self.assertGreater(player.account()["bestStage"], 1010101)

            self.assert_raises_power(player, player.upgrade)
            game.do("guide 17")  # the summon opens after its guide quest
            self.summon(player, "Weapon", "Pull1")
            self.assert_raises_power(player, player.equip_gear)
            self.summon(player, "Mercenary", "Pull1")
            self.assert_raises_power(player, lambda: player.tend_companion("Mercenary"))
            self.clear_a_dungeon(player)
            left = player.account()

        with Game(self.folder, now="2026-03-04T15:00:00Z") as game:
            game.do("enter")  # Closing the rest's popup takes its reward.
            back = game.ask("account")
        self.assertEqual((back["nickname"], back["bestStage"]), (left["nickname"], left["bestStage"]))
        self.assertEqual(back["power"], left["power"], "what was owned counted at once, and not only after a start")
        self.assertGreaterEqual(back["items"], left["items"])
        self.assertGreater(back["gold"], left["gold"] + 50_000)  # Far more than the seconds of fighting could pay.

    def assert_raises_power(self, player, action):
        before = player.account()["power"]
        action()
        self.assertGreater(player.account()["power"], before)

    def summon(self, player, kind, pull):
        before = player.account()["diamonds"]
        player.summon(kind, pull)
        self.assertLess(player.account()["diamonds"], before, kind)

    def clear_a_dungeon(self, player):
        # A change of stage can take the menu's tap, as it can a dock button's: try again until the menu is open.
        for _ in range(5):
            player.close_popups()
            player.tap("Shortcuts/MenuLift/MenuBtn")
            player.wait(0.5)
            if player.find(r"/sub_menu\(Dungeon\)=.*"):
                break
        for path in (r"sub_menu\(Dungeon\)", "Cards/Dungeon1", "Details/Enter"):
            self.assertTrue(player.tap(path), path)
            player.wait(0.5)
        player.game.do('until "Sweep All" 120', "run 1")
        player.tap("Cards/Dungeon1")
        self.assertTrue(player.find("/Floor/State=Complete"), "the floor was not cleared")


class Popups(SystemTest):
    """Every popup that a player can reach from the HUD or the menu, and each of its tabs, opens, draws and closes in
    English, Korean and Japanese, lying, upright and as squat as 3:4, with no text key or unfilled blank for a text, no
    label under 16 units and no button out of reach. `VORLANE_SHOTS` keeps a picture of each, named for its language,
    size, popup and tab."""
    LOCALES = ("en_US", "ko_KR", "ja_JP")
    SIZES = ("1280x720", "720x1600", "768x1024")
    BLANK = re.compile(r"\{\d+\}")
    WORD = re.compile(r"[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+")

    def test_each_opens_draws_and_closes_with_its_texts_readable_and_buttons_in_reach(self):
        table = BIN.parent / "resources/ScriptTables/DataTables/TextKey.json"
        self.keys = set(json.loads(table.read_text())["value"])
        self.pictures = os.environ.get("VORLANE_SHOTS")
        faults = []
        runs = [(locale, size) for locale in self.LOCALES for size in self.SIZES]
        in_parallel(lambda run: faults.extend(self.sweep(*run)), runs)
        self.assertFalse(faults, f"{len(faults)} faults:\n" + "\n".join(sorted(faults)))

    def sweep(self, locale, size):
        """Each window size from a start of its own, as a popup is laid out when it is first built."""
        faults = []
        with Game(locale=locale, window=size, render=True) as game:
            game.do("enter")
            popups = game.ask("popups")
            self.assertIn("UISetting", popups)
            for popup in popups:
                seen = set()
                Languages.open(game, popup)
                self.assertTrue(self.shows(game, popup), f"{popup} shows nothing at {size} in {locale}")
                self.assertGreater(game.ask("stats")["triangles"], 0, popup)
                # A tab may open a screen of its own over the popup, so each starts from the popup alone.
                for index in range(len(Languages.tabs(game)) + 1):
                    tab = None
                    if index:
                        Languages.open(game, popup)
                        tabs = Languages.tabs(game)
                        if index > len(tabs):
                            continue
                        tab = tabs[index - 1]
                        game.do(f"tap {tab}", "run 0.4")
                    where = f"{locale} {size} {popup}{' ' + tab if tab else ''}"
                    if self.pictures:
                        name = "-".join([locale, size, popup] + ([tab.replace("/", ".")] if tab else []))
                        game.do(f"shot {pathlib.Path(self.pictures) / name}.png")
                    for fault in self.faults(game.ask("widgets"), size):
                        if fault not in seen:
                            seen.add(fault)
                            faults.append(f"{where}: {fault}")
                self.close(game, popup, f"{popup} did not close at {size} in {locale}")
        return faults

    def close(self, game, popup, message):
        # A stage's result may come up over the popup and take the first press; a tab may have opened a screen above.
        for _ in range(6):
            game.do("back", "run 0.4")
            if not self.shows(game, popup):
                Languages.close_all(game)
                return
        self.fail(message)

    @staticmethod
    def shows(game, popup):
        return any(f"/{popup}/" in widget["path"] for widget in game.ask("widgets"))

    @staticmethod
    def fills(rect, width, height):
        x, y, w, h = rect
        return x <= 0 and y <= 0 and x + w >= width and y + h >= height

    def faults(self, widgets, size):
        width, height = (int(side) for side in size.split("x"))
        front = [w for w in widgets if "/Panel-Popup/" in w["path"]]
        if not front:
            return
        # Only the frontmost popup is in reach, and in it only what lies before the last backdrop that fills the
        # window, as behind a dialog; what lies behind them is covered on purpose.
        top = front[-1]["path"].split("/Panel-Popup/")[1].split("/")[0]
        backdrops = [index for index, w in enumerate(front) if w["button"] and self.fills(w["rect"], width, height)]
        for index, widget in enumerate(front):
            text = widget["text"]
            name = f"{widget['path'].rsplit('/', 2)[-2:]} {text!r}"
            if text.strip() and not widget.get("covered"):
                if any(word in self.keys for word in self.WORD.findall(text)):
                    yield f"{name} shows a text key"
                elif self.BLANK.search(text):
                    yield f"{name} shows an unfilled blank"
                if widget.get("font", 16) < Languages.SMALLEST_FONT:
                    yield f"{name} shows at {widget['font']:g} units"
            if widget["button"] and f"/Panel-Popup/{top}/" in widget["path"] and index > max(backdrops, default=-1):
                x, y, w, h = widget["rect"]
                if widget.get("outOfReach") or x + w / 2 < 0 or x + w / 2 > width or y + h / 2 < 0 or y + h / 2 > height:
                    yield f"{name} is out of reach"


class Languages(SystemTest):
    """Every popup and each of its tabs, in every language and both orientations, shows its labels whole, inside their
    boxes, clear of each other and at a readable size."""
    LOCALES = ("en_US", "ko_KR", "ja_JP", "zh_CN", "zh_TW", "de_DE", "fr_FR", "es_ES", "id_ID", "vi_VN", "th_TH",
               "pt_BR", "tr_TR", "ru_RU", "hi_IN", "it_IT")
    SMALLEST_FONT = 16 - 0.01
    # A tab is a button in a row of them, or a button named so.
    TAB = re.compile(r"/(?:\w*Tabs|Sets|Sort|Grades)/\w+$|/\w+Tab$")

    def test_no_label_is_cut_off_overflows_overlaps_or_shrinks_too_far(self):
        faults = []
        # Each window size from a start of its own, as a popup is laid out anew when it is first built.
        runs = [(locale, size) for locale in self.LOCALES for size in ("1280x720", "720x1600")]
        in_parallel(lambda run: faults.extend(self.walk(*run)), runs)
        self.assertFalse(faults, f"{len(faults)} faults:\n" + "\n".join(sorted(faults)))

    def walk(self, locale, size):
        faults = []
        with Game(locale=locale, window=size) as game:
            game.do("enter")
            for popup in game.ask("popups"):
                seen = set()
                self.open(game, popup)
                # A tab may open a screen of its own over the popup, so each starts from the popup alone.
                for index in range(len(self.tabs(game)) + 1):
                    tab = None
                    if index:
                        self.open(game, popup)
                        tabs = self.tabs(game)
                        if index > len(tabs):
                            continue
                        tab = tabs[index - 1]
                        game.do(f"tap {tab}", "run 0.4")
                    labels = [w for w in game.ask("widgets") if "/Panel-Popup/" in w["path"] and "printed" in w]
                    for fault in self.faults(labels):
                        if fault not in seen:
                            seen.add(fault)
                            faults.append(f"{locale} {size} {popup}{' ' + tab if tab else ''}: {fault}")
                self.close_all(game)
        return faults

    @staticmethod
    def open(game, popup):
        Languages.close_all(game)
        game.do(f"open {popup}", "run 0.6")

    @staticmethod
    def close_all(game):
        for _ in range(6):
            if not any("/Panel-Popup/" in w["path"] for w in game.ask("widgets")):
                return
            game.do("back", "run 0.3")

    @classmethod
    def tabs(cls, game):
        """The tabs of the frontmost popup, as targets that name it."""
        widgets = [w for w in game.ask("widgets") if "/Panel-Popup/" in w["path"]]
        if not widgets:
            return []
        front = widgets[-1]["path"].split("/Panel-Popup/")[1].split("/")[0]
        buttons = [w["path"] for w in widgets if w["button"] and f"/Panel-Popup/{front}/" in w["path"]]
        # A locked tab is covered by its lock, which explains itself in a dialog that no fault is found in.
        return [front + "/" + path.split(f"/{front}/")[1] for path in buttons
                if cls.TAB.search(path) and not any(other.startswith(f"{path}/Lock") for other in buttons)]

    def faults(self, labels):
        def inside(inner, outer, slack=1):
            return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack
                    and inner[0] + inner[2] <= outer[0] + outer[2] + slack
                    and inner[1] + inner[3] <= outer[1] + outer[3] + slack)

        def overlap(a, b, slack=2):
            return (min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]) > slack
                    and min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]) > slack)

        def name(label):
            return f"{label['path'].rsplit('/', 2)[-2:]} {label['text']!r}"

        shown = [label for label in labels if label["text"].strip() and not label.get("covered")]
        for label in shown:
            if label.get("cut"):
                yield f"{name(label)} is cut off"
            elif not inside(label["printed"], label["rect"]):
                yield f"{name(label)} overflows its box"
            if label["font"] < self.SMALLEST_FONT:
                yield f"{name(label)} shows at {label['font']:g} units"
        for first, second in itertools.combinations(shown, 2):
            # A label's box is cut to the view that scrolls it; what lies outside the view is not seen.
            if overlap(first["printed"], second["printed"]) and inside(first["printed"], first["rect"]) \
                    and inside(second["printed"], second["rect"]):
                yield f"{name(first)} overlaps {name(second)}"


class Kills(SystemTest):
    def test_what_was_saved_survives(self):
        rng = random.Random(1)
        saved = first = self.play()
        rounds = 200 if SOAK else 4
        for round_ in range(rounds):
            # Half the kills come while the game starts, recovers and loads; half amid the play after some saves. A kill
            # timed from the launch alone lands in the start wherever the start is slow, as under the sanitizers.
            saves = rng.randint(1, 3) if round_ % 2 else 0
            saved = self.play_until_killed(saved, saves, rng.uniform(0.1, 3), seed=round_)
            # Each file holds whole content, its last or the one that it was being given: none is cut off midway.
            for file in self.folder.glob("*.json"):
                json.loads(file.read_text())
            self.assertIsInstance(json.loads((self.folder / "preferences.dat").read_text()), dict)
        self.assertGreaterEqual(saved["gold"] - first["gold"], self.GRANT * (rounds // 2), "too few kills came in play")
        self.assert_kept(self.play(), saved)

    GRANT = 1000

    def play_until_killed(self, saved, saves, seconds, seed):
        """Earns and saves over and over, and is killed that many seconds after the launch, or after that many saves.
        Answers the last account that is known to have been saved."""
        with Game(self.folder, seed=seed) as game:
            if not saves:
                threading.Timer(seconds, game.kill).start()
            try:
                game.do("enter")
                self.assert_kept(game.ask("account"), saved)
                for done in itertools.count():
                    if saves and done == saves:
                        threading.Timer(seconds, game.kill).start()
                    game.do("run 2", f"grant {GOLD} {self.GRANT}", "pause")
                    saved = game.ask("account")
                    game.do("resume")
            except Failure:
                if game.process.returncode != -signal.SIGKILL:
                    raise
        return saved

    # A minute of stage clears, a grant and a summon on its screen, and a pause that saves.
    PLAY = ("run 60", f"grant {GOLD} 1000", f"grant {DIAMOND} 500", "open UISummonRenewal", "run 1", "tap Pull10",
            "run 4", "back", "run 1", "pause")

    def test_a_cut_before_any_change_of_a_file_in_play_keeps_what_was_saved(self):
        """The power cut just before each change of any file of PLAY in turn (in the short form, every 50th), until PLAY
        gets through."""
        # The summon that PLAY opens waits for its guide quest.
        self.play(ADVANCE, "run 120", "guide 17")
        template = self.folder.rename(self.root / "template")

        def cut_at(count):
            folder = shutil.copytree(template, self.root / f"cut{count}")
            with Game(folder, seed=count) as game:
                game.do("enter", "pause")
                saved = game.ask("account")
                game.do("resume")
                game.cut(count)
                game.do(*self.PLAY)
                try:
                    game.ask("account")
                    cut = False
                except Failure:
                    if game.process.returncode != -signal.SIGKILL:
                        raise
                    cut = True
            with Game(folder) as game:
                game.do("enter")
                self.assert_kept(game.ask("account"), saved)
            shutil.rmtree(folder)
            return cut

        stride = 1 if SOAK else 50
        cuts = 0
        for first in itertools.count(1, stride * JOBS):
            with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
                results = list(pool.map(cut_at, range(first, first + stride * JOBS, stride)))
            cuts += results.count(True)
            if not all(results):
                break
        self.assertGreater(cuts, 2, "the play changed too few files to be cut")

    # Every feature's own play script, run from the start. Left out are those against a server of their own; those
    # that sign out, delete the account or move it to the other server, after which another account is in hand; and
    # the operator's gates, which enter through the title's dialogs and whose block sends the game back to its title,
    # where no account is in hand (a kill amid the start is the first test's); and the parts of a long play that go on
    # from another's data folder, which a fresh start does not reach.
    FEATURES = sorted(script for script in (pathlib.Path(__file__).resolve().parents[1] / "play").glob("*.drive")
                      if "# with: vorlane-server" not in script.read_text()
                      and "# goes on from: " not in script.read_text()
                      and script.stem not in ("account", "server_switch", "operator_gates"))
    ANSWERING = {"widgets", "stats", "account", "auto", "popups", "sweep", "english", "guild", "minigame", "arena", "rift",
                 "chat"}

    def test_a_kill_amid_any_feature_keeps_what_was_saved(self):
        """Each feature's play script, killed at a random line: by the power cut before one of the next changes of a
        file, or by a signal while it plays on. The next start loads, every file is whole, and the account that a pause
        saved just before is kept. The short form kills once in each of a few scripts; the long one a thousand times
        across all of them."""
        rng = random.Random(3)
        rounds = 1000 if SOAK else 8
        plans = [(rng.choice(self.FEATURES), index, rng.random(), rng.randint(1, 30), rng.uniform(0, 2))
                 for index in range(rounds)]
        kills = []
        in_parallel(lambda plan: kills.append(self.kill_amid(*plan)), plans)
        self.assertGreater(kills.count(True), rounds // 2, "too few of the scripts were killed before their end")

    def kill_amid(self, script, index, where, changes, seconds):
        """Answers whether the kill came before the script's end."""
        lines = [line.strip() for line in script.read_text().splitlines()]
        # A script that takes pictures plays drawn, as CTest plays it: what is told only of a frame that the player
        # saw waits for a drawn one. The pictures themselves are left out.
        render = any(line.startswith("shot ") for line in lines)
        lines = [line for line in lines if line and not line.startswith(("#", "shot "))]
        start = lines.index("enter") + 1
        cut = start + int(where * (len(lines) - start))
        folder = self.root / f"{script.stem}-{index}"
        saved, rest, killed = self.play_and_kill(folder, lines, cut, None, index % 2, changes, seconds, render)
        self.assert_whole_and_kept(folder, script, saved, rest)
        if killed is None:
            # The rest did not play as written after the check's own pause (a toast that the background closed, a
            # wait timed from before it), and the game stopped there as at a kill; the round goes again with the game
            # playing on by itself after the same lines, so that it still ends in a kill there.
            shutil.rmtree(folder)
            saved, rest, killed = self.play_and_kill(folder, lines, cut, ["run 30"], index % 2, changes, seconds,
                                                     render)
            self.assert_whole_and_kept(folder, script, saved, rest)
        shutil.rmtree(folder)
        return killed

    def play_and_kill(self, folder, lines, cut, rest, by_cut, changes, seconds, render=False):
        """Plays the lines before the cut, saves with a pause, and kills the game amid the rest: by the power cut before
        one of its next changes of a file, or by a signal. Answers the account that the pause saved, the lines played
        after it, and whether the kill came before their end, or None where the rest failed as a script."""
        saved = None
        try:
            # As CTest plays it, so that what it waits for comes.
            with Game(folder, render=render) as game:
                for line in lines[:cut]:
                    # A question is answered at once, so that the test's own answers stay in step.
                    game.ask(line) if line.split()[0] in self.ANSWERING else game.do(line)
                if lines[:cut].count("pause") > lines[:cut].count("resume"):
                    # In the background already, where the script's own pause saved: the kill comes there.
                    saved = game.ask("account")
                    rest = rest or lines[cut:]
                else:
                    shown = self.popup_buttons(game)
                    game.do("pause")
                    saved = game.ask("account")
                    # A frame after coming back, by which the game has closed what the background closes.
                    game.do("resume", "run 0.1")
                    # Going to the background closes what a held press repeats in, and ends a mini-game's run, as on a
                    # phone: the rest of the script, which no longer finds its window, gives way to the game playing on
                    # by itself.
                    rest = rest or (lines[cut:] if self.popup_buttons(game) == shown else ["run 30"])
                if by_cut:
                    game.cut(changes)
                else:
                    threading.Timer(seconds, game.kill).start()
                # Leaving the block plays the rest to its end, where the game quits, or up to the kill. The game then
                # plays on by itself for a while, so that a rest that is over before the kill comes, as the last lines
                # of a short script at the drive's speed, still ends in one.
                game.do(*rest, "run 600")
        except Failure as failure:
            if saved is None or not self.GAVE_WAY.search(str(failure)) or "Sanitizer" in str(failure):
                raise
            return saved, rest, None
        return saved, rest, game.process.returncode == -signal.SIGKILL

    # The drive's last word when a line of the script finds the game other than the script expects: a wait that ends
    # unmet, or a press whose target is gone or covered.
    GAVE_WAY = re.compile(r"vorlane-drive: line \d+ \((until|gone|tap|hold) [^\n]*\): (no label showed|a label still "
                          r"showed|nothing visible is called|\"[^\n]*\" is covered by)[^\n]*\n?$")

    def assert_whole_and_kept(self, folder, script, saved, rest):
        """Every file is whole, and the next start loads and keeps what the pause saved."""
        for file in folder.glob("*.json"):
            json.loads(file.read_text())
        self.assertIsInstance(json.loads((folder / "preferences.dat").read_text()), dict)
        with Game(folder) as game:
            game.do("enter")
            account = game.ask("account")
        # The script spends as it goes, so what it had in hand may shrink; what it reached stays, but for the best stage
        # when the rest of the script sets its own (`stage KEY` makes every stage before KEY the cleared ones, lower
        # too), and the nickname when the rest gives the hero one that the script typed.
        names = {saved["nickname"]}
        # Asked at the title, as after a restart that the script's own lines caused, the account is not loaded yet and
        # answers no name: it pins none.
        if not saved["nickname"]:
            names.add(account["nickname"])
        if "tap ChangeNickNameBtn" in rest:
            names |= {line.split(maxsplit=1)[1].strip('"') for line in script.read_text().splitlines()
                      if line.startswith("type ")}
        self.assertIn(account["nickname"], names, script.name)
        sets_stage = any(line.split()[0] == "stage" for line in rest)
        for field in ("level",) if sets_stage else ("level", "bestStage"):
            self.assertGreaterEqual(account[field], saved[field], f"{script.name}: {field}")

    @staticmethod
    def popup_buttons(game):
        return {each["path"] for each in game.ask("widgets") if each["button"] and "/Panel-Popup/" in each["path"]}

    def test_an_end_by_a_signal_that_the_test_did_not_send_fails(self):
        """As at an abort, which leaves no exit code and no report."""
        with self.assertRaisesRegex(Failure, "ended with -6"):
            with Game(self.folder) as game:
                game.ask("widgets")
                game.process.send_signal(signal.SIGABRT)
                game.process.wait()

    def test_a_game_that_does_not_end_is_killed_and_fails(self):
        with unittest.mock.patch.object(Game, "END_LIMIT", 2), self.assertRaisesRegex(Failure, "did not end within"):
            with Game(self.folder) as game:
                game.do("enter", "run 100000")
        self.assertEqual(game.process.returncode, -signal.SIGKILL)

    def test_a_game_that_does_not_answer_is_killed_and_fails(self):
        hung = "did not answer 'account' within 2 s"
        with unittest.mock.patch.object(Game, "ANSWER_LIMIT", 2), self.assertRaisesRegex(Failure, hung):
            with Game(self.folder) as game:
                game.do("enter", "run 100000")
                game.ask("account")
        self.assertEqual(game.process.returncode, -signal.SIGKILL)

    def test_a_rest_shown_before_a_kill_is_paid_after_it(self):
        with Game(self.folder) as game:
            game.do("enter", "pause", "run 7200", "resume", "run 2")
            shown = game.ask("widgets")
            before = game.ask("account")["gold"]
            game.kill()
        self.assertTrue(any("/UIRestReward/" in widget["path"] for widget in shown))
        # The next start opens the same rest, and closing it pays two hours of the first stage's gold.
        self.assertGreater(self.play()["gold"] - before, 30_000)


class ServerSwitchKills(SystemTest):
    """A move between the servers, killed at any moment, loses neither character."""

    JOURNAL = re.compile(rb"[0-9a-f]{8,}\|[12]\|[12]\|([0-9])\|")
    GO = ["tap ServerBtn", "until Go 20", "tap Row{row}/EnterBtn", "tap Window/LeftBtn"]

    def test_both_characters_survive_a_kill_at_every_step(self):
        self.hour = 0
        with self.game() as game:
            game.do("enter")
        home = self.visit(1, f"grant {GOLD} 5000")
        self.move(1, 2)
        away = self.visit(2, f"grant {GOLD} 70000")
        self.move(2, 1)
        template = self.folder.rename(self.root / "template")

        # A cut before each change of the preferences, which hold the journal, or in the long form before each change
        # of any file, until the move gets through to its restart.
        file = None if SOAK else "preferences.dat"
        steps = []
        for count in itertools.count(1):
            shutil.rmtree(self.folder, ignore_errors=True)
            shutil.copytree(template, self.folder)
            cut, step = self.move_until_cut(count, file)
            for server, saved in ((1, home), (2, away)):
                self.assert_kept(self.visit(server), saved)
            if not cut:
                break
            steps.append(step)
        # After the last change, which records the new server, only the restart is left.
        for step in (None, b"1", b"3"):
            self.assertIn(step, steps, "no cut came at that step of the journal")

    def game(self):
        self.hour += 1  # So that each run follows the last, as on a device.
        return Game(self.folder, now=(datetime(2026, 3, 4, 10) + timedelta(hours=self.hour)).strftime("%Y-%m-%dT%H:%M:%SZ"))

    def server(self, game):
        game.do('until "Select Server" 60')
        labels = [widget["text"] for widget in game.ask("widgets") if "Select Server" in widget["text"]]
        return 2 if labels and labels[0].startswith("Server 2") else 1

    def visit(self, server, *commands):
        """Goes to that server's character, plays, and answers its account."""
        with self.game() as game:
            if self.server(game) != server:
                game.do(*[line.format(row=server - 1) for line in self.GO], "run 5")
        with self.game() as game:
            self.assertEqual(self.server(game), server)
            game.do("enter", *commands, "run 3")
            return game.ask("account")

    def move(self, source, target):
        with self.game() as game:
            self.assertEqual(self.server(game), source)
            game.do(*[line.format(row=target - 1) for line in self.GO], "run 5")

    def move_until_cut(self, count, file):
        """Moves from server 1, with a power cut before that change of the file. Answers whether the cut came before
        the restart that ends the move, and the step that the journal had reached."""
        with self.game() as game:
            self.assertEqual(self.server(game), 1)
            lines = [line.format(row=1) for line in self.GO]
            game.do(*lines[:3])
            game.cut(count, file)
            game.do(lines[3], "run 5")
            try:
                game.ask("account")
                cut = False
            except Failure:
                if game.process.returncode != -signal.SIGKILL:
                    raise
                cut = True
            found = self.JOURNAL.search((self.folder / "preferences.dat").read_bytes())
        return cut, found.group(1) if found else None

    def assert_kept(self, account, saved):
        self.assertEqual(account["nickname"], saved["nickname"])
        self.assertGreaterEqual(account["gold"], saved["gold"])
        self.assertGreaterEqual(account["level"], saved["level"])


class Damage(SystemTest):
    # Each save file keeps what last landed in it as "<name>.copy", and the content before as "<name>.bak"; the
    # preferences keep their previous flush as "preferences.bak".
    PREFERENCES = ("preferences.dat", "preferences.bak")

    def test_a_damaged_file_falls_back_to_its_copy(self):
        self.play(ADVANCE, "run 90")
        self.play("run 30")
        intact = self.folder.rename(self.root / "intact")
        copies = {file.name: file.name + ".bak" for file in intact.glob("*.json") if file.with_name(file.name + ".bak").exists()}
        self.assertIn("quests.json", copies)
        self.assertTrue((intact / self.PREFERENCES[1]).exists())
        copies[self.PREFERENCES[0]] = self.PREFERENCES[1]
        self.assertTrue(any((intact / name).read_bytes() != (intact / copy).read_bytes() for name, copy in copies.items()),
                        "no copy differs from its file, so a load that ignored the damage could not be told apart")

        damages = (lambda content: content[:len(content) // 2], lambda content: random.Random(1).randbytes(len(content)))
        groups = [[name] for name in sorted(copies)] if SOAK else [sorted(copies)]

        def start(number, victims, change):
            """Starts a copy of the intact folder whose victims `change` made over, and answers its account and its
            save files as the start left them."""
            folder = shutil.copytree(intact, self.root / f"case{number}")
            for name in victims:
                change(folder / name, folder / copies[name])
            with Game(folder) as game:
                game.do("enter")
                account = game.ask("account")
            return account, {file.name: file.read_bytes() for file in folder.glob("*.json")}

        def load_damaged(case):
            number, victims = case
            # A damaged save file loses nothing, and damaged preferences come back as their previous flush: a start on
            # damaged files must come to exactly that.
            def as_kept(file, copy):
                if file.name == self.PREFERENCES[0]:
                    file.write_bytes(copy.read_bytes())
            expected = start(f"{number}-copies", victims, as_kept)
            for kind, damage in enumerate(damages):
                account, files = start(f"{number}-{kind}", victims, lambda file, _: file.write_bytes(damage(file.read_bytes())))
                self.assertEqual(account, expected[0], victims)
                self.assertEqual(files.keys(), expected[1].keys(), victims)
                for name, content in files.items():
                    self.assertEqual(content, expected[1][name], f"{name}, with {victims} damaged")

        in_parallel(load_damaged, enumerate(groups))


class LostFiles(SystemTest):
    """A save that lost files, whole or as garbage with their copies, is never played on or uploaded unasked."""
    NOTICE = "Save Data Notice"

    def saved_and_uploaded(self):
        # The goods give the account its worth, the items a bag to lose; a pause uploads, as does the quit.
        return self.play("grant 20001 1", "grant 20001 1", "grant 2 4321", "pause", "resume", "run 5")

    def ruin_items(self):
        for name in ("items.json", "items.json.bak", "items.json.copy"):
            (self.folder / name).write_bytes(random.Random(name).randbytes(3000))

    def test_files_gone_between_two_starts_come_back_from_the_cloud(self):
        saved = self.saved_and_uploaded()
        self.assertGreater(saved["items"], 0)
        for file in self.folder.glob("*.json*"):
            file.unlink()
        account = self.play()
        self.assertEqual(account["items"], saved["items"])
        self.assert_kept(account, saved)
        self.assertGreaterEqual(self.play("run 30")["items"], saved["items"], "the restored bag was not kept")

    def test_a_file_ruined_with_its_copy_offers_the_cloud_save(self):
        saved = self.saved_and_uploaded()
        self.ruin_items()
        with Game(self.folder) as game:
            game.do("enter", f'until "{self.NOTICE}"')
            self.assertEqual(game.ask("account")["items"], 0)
            game.do('tap "Restore from Server"', "enter")
            account = game.ask("account")
        self.assertEqual(account["items"], saved["items"])
        self.assert_kept(account, saved)

    def test_offline_the_notice_tells_and_the_game_goes_on_until_a_start_online_offers_the_cloud_save(self):
        saved = self.saved_and_uploaded()
        self.ruin_items()
        with Game(self.folder) as game:
            game.do("offline", "enter", f'until "{self.NOTICE}"')
            texts = [widget["text"] for widget in game.ask("widgets")]
            self.assertTrue(any("offline" in text for text in texts), texts)
            self.assertNotIn("Restore from Server", texts, "a restore that cannot reach the cloud was offered")
            gold = game.ask("account")["gold"]
            game.do("grant 1 1000", "run 5")
            self.assertGreaterEqual(game.ask("account")["gold"], gold + 1000, "the game did not go on")
        with Game(self.folder) as game:
            game.do("enter", f'until "{self.NOTICE}"', 'tap "Restore from Server"', "enter")
            account = game.ask("account")
        self.assertEqual(account["items"], saved["items"])

    def test_playing_on_after_the_notice_keeps_the_rest_and_asks_no_more(self):
        saved = self.saved_and_uploaded()
        self.ruin_items()
        # Until the player answers, the ruined file stays as it is, whatever the bag gains and a pause saves, and the
        # notice comes again at each start.
        for _ in range(2):
            with Game(self.folder) as game:
                game.do("enter", f'until "{self.NOTICE}"', "grant 20001 1", "pause", "resume", "run 5")
            self.assertEqual((self.folder / "items.json").read_bytes(), random.Random("items.json").randbytes(3000))
        with Game(self.folder) as game:
            game.do("enter", f'until "{self.NOTICE}"', 'tap "Continue"', "grant 20001 1", "run 5")
            played_on = game.ask("account")
        self.assertGreaterEqual(played_on["gold"], saved["gold"])
        self.assertIsInstance(json.loads((self.folder / "items.json").read_text()), list, "the bag was not written")
        with Game(self.folder) as game:
            game.do("enter", "run 5")
            widgets = game.ask("widgets")
            account = game.ask("account")
        self.assertNotIn(self.NOTICE, [widget["text"] for widget in widgets])
        self.assertEqual(account["items"], played_on["items"])


class BrokenInstall(SystemTest):
    FAILED = "The game data could not be loaded."

    def install_with_garbage(self, table):
        """A copy of the installed game in which that table's document is garbage. Answers its programs' folder."""
        install = self.root / f"install-{table}"
        (install / "bin").mkdir(parents=True)
        try:
            os.link(BIN / "vorlane-drive", install / "bin/vorlane-drive")
        except OSError:
            shutil.copy2(BIN / "vorlane-drive", install / "bin/vorlane-drive")
        # The game finds its resources beside its programs' folder, by the program's own path.
        shutil.copytree(BIN.parent / "resources", install / "resources", copy_function=os.symlink)
        document = install / "resources/ScriptTables/DataTables" / f"{table}.json"
        document.unlink()
        document.write_text("garbage{")
        return install / "bin"

    def test_a_broken_table_stops_the_start_at_a_dialog_that_can_retry_and_quit(self):
        # The stage table is in the full load; the prices are loaded after it, while the account loads.
        for table in "Stage", "InGamePrice":
            with self.subTest(table):
                programs = self.install_with_garbage(table)
                # The drive tells a quit by the command after it, which it can no longer play.
                with self.assertRaisesRegex(Failure, r"\(run 1\): the game has quit"):
                    with Game(self.root / f"{table}-played", programs=programs) as game:
                        game.do('until "Play as Guest" 30', "tap Login/GuestLoginBtn", "tap Window/LeftBtn", "run 1",
                                "tap Start/StartBtn", f'until "{self.FAILED}" 30')
                        self.assertIn("Retry", {sight["text"] for sight in game.ask("widgets")})
                        # The same broken document fails again: the dialog comes back, and the game still answers.
                        game.do("tap Retry", "run 2", f'until "{self.FAILED}" 30')
                        self.assertIn("Quit Game", {sight["text"] for sight in game.ask("widgets")})
                        game.do('tap "Quit Game"', "run 1")

                # A script that only means to play stops there, naming what it could not do.
                with self.assertRaisesRegex(Failure, rf"(?s){table} was not loaded.*the battle scene did not open"):
                    with Game(self.root / f"{table}-entered", programs=programs) as game:
                        game.do("enter")


class Monkey(SystemTest):
    def test_random_taps_break_nothing(self):
        # 200 seeds of 5,000 actions are 1,000,000 in the long form, some ten hours under the sanitizers; it runs in
        # slices too, each seed a game of its own: VORLANE_MONKEY_SEEDS=24:48 plays seeds 24 to 47.
        first, end = map(int, os.environ.get("VORLANE_MONKEY_SEEDS", f"0:{200 if SOAK else 2}").split(":"))
        in_parallel(self.tap_at_random, range(first, end))

    @staticmethod
    def tap_at_random(seed):
        """An odd seed taps past the whole guide, where every feature that it opens is open."""
        actions = 5000 if SOAK else 600
        with Game(seed=seed) as game:
            game.do("enter", f"grant {GOLD} 100000000", "grant 2 1000000", *(["guide 800"] if seed % 2 else []))
            # A thousand at a time, each answered before the next: the hang limit is for a block, which the long form's
            # 5,000 actions in one exceeded under the sanitizers at a load of 110 (30 minutes) without hanging.
            for done in range(0, actions, 1000):
                game.do(f"monkey {min(1000, actions - done)}")
                game.ask("stats")


class Hours(SystemTest):
    def test_a_long_session_holds_and_is_kept(self):
        """Eight game hours on end in the long form, then a quit and a second start."""
        hours, seconds = (8, 3600) if SOAK else (2, 300)
        with Game(self.folder) as game:
            game.do("enter", ADVANCE)
            for _ in range(hours):
                before = game.ask("account")
                game.do(f"run {seconds}")
                self.assertGreater(game.ask("account")["gold"], before["gold"])
            left = game.ask("account")
        back = self.play(now=(START_TIME + timedelta(seconds=hours * seconds + 60)).strftime("%Y-%m-%dT%H:%M:%SZ"))
        self.assertEqual((back["nickname"], back["level"], back["bestStage"]), (left["nickname"], left["level"], left["bestStage"]))
        self.assert_kept(back, left)


class Combines(SystemTest):
    """The month's player reads a stack before he combines it: a top-grade stack that the combine would use up only
    draws its quality again, and keeps its copy and its holding effect."""

    MYTHIC_SWORD, COMMON_SWORD = 10802, 10001  # A mythic sword of the second quality; the plainest one.

    def combined(self, grants, every_kind=False):
        """The bag's stacks after the month's player has combined the granted ones, and the power before and after."""
        with Game(self.folder) as game:
            game.do("enter", "guide 17", *(f"grant {key} {count}" for key, count in grants), "run 1")
            player = Player(game)
            player.held_back = set()
            before = player.account()["power"]
            player.equip_gear(every_kind=every_kind)
            after = player.account()["power"]
        stacks = {row["ItemKey"]: row["Count"] for row in json.loads((self.folder / "items.json").read_text())}
        return stacks, before, after

    def test_a_top_grade_stack_that_the_combine_would_use_up_is_kept_and_the_rest_combined(self):
        stacks, before, after = self.combined([(self.MYTHIC_SWORD, 5), (self.COMMON_SWORD, 10)])
        self.assertEqual(stacks.get(self.MYTHIC_SWORD), 5, stacks)
        self.assertEqual(stacks.get(self.COMMON_SWORD + 100), 2, f"the plain swords were not combined: {stacks}")
        self.assertGreaterEqual(after, before)

    def test_a_guide_quest_that_asks_for_a_combine_gets_one_when_only_a_kept_stack_is_left(self):
        stacks, _, _ = self.combined([(self.MYTHIC_SWORD, 5)], every_kind=True)
        self.assertLess(stacks.get(self.MYTHIC_SWORD, 0), 5, stacks)


class Automation(SystemTest):
    def test_a_new_guest_who_only_switches_automated_play_on_gains_every_day(self):
        """A game day in the short form, thirty in the long one (`player.py --auto 30` prints their table): each day the
        game is opened and plays with the mode on, which its button switched on the first day; at each day's end the
        mode is still on, its tasks did something that day, no done guide quest is left unclaimed, and no task waits
        out failures at the ends of two days in a row."""
        options = types.SimpleNamespace(auto=30 if SOAK else 1, awake=1 if SOAK else 0.25, seed=1,
                                        data_dir=str(self.folder))
        days = play_auto(options, report=lambda row: None)
        self.assertEqual(len(days), options.auto)
        for before, day in zip([None] + days, days):
            self.assertTrue(day["on"], day)
            self.assertTrue(day["done"], f"nothing gained on day {day['day']}")
            self.assertFalse(day["guideLeft"], f"a done guide quest left unclaimed on day {day['day']}")
            if before:
                stuck = set(before["backedOff"]) & set(day["backedOff"])
                self.assertFalse(stuck, f"stuck from day {before['day']} to day {day['day']}")


class Cloud(SystemTest):
    def test_a_session_on_a_real_server_keeps_saving(self):
        """At real speed, so that the play timer's thread and the cloud client run beside the game."""
        deadline = time.monotonic() + (600 if SOAK else 20)
        with Server(self.root / "server") as server:
            with Game(self.folder, server=server) as game:
                game.do("enter")
                player = Player(game)
                while True:
                    game.do(f"grant {GOLD} 1000")
                    if not player.tap(r"sub_menu\(Save\)"):  # The menu closes when a popup opens.
                        player.tap("Shortcuts/MenuLift/MenuBtn")
                        player.wait(0.5)
                        player.tap(r"sub_menu\(Save\)")
                    player.wait(3)  # The answer may be that an automatic upload is under way.
                    saved = game.ask("account")
                    if time.monotonic() > deadline:
                        break
                    game.do("offline", "run 2", "online", "run 2")
            with Game(self.folder, server=server) as game:
                game.do("enter")
                self.assert_kept(game.ask("account"), saved)


class Guild(SystemTest):
    def test_two_players_share_a_guild_its_boss_and_its_chat(self):
        """Two devices against one real server, which decides every outcome."""
        with Server(self.root / "server", now=GUILD_BOSS_OPEN) as server:
            with Game(self.root / "a", server=server, now=GUILD_BOSS_OPEN) as founder, \
                    Game(self.root / "b", server=server, now=GUILD_BOSS_OPEN) as member:
                for game in (founder, member):
                    game.do("enter", f"stage {GUILD_STAGE}", f"grant {DIAMOND} 20000", "run 3")
                    game.ask("guild refresh")
                self.assertEqual(founder.ask('guild create "Blue Moon"')["word"], "ok")
                self.assertEqual(member.ask('guild join "blue moon"')["word"], "ok")

                # Check-ins and a donation raise the guild; the buff follows its level on both devices.
                self.assertEqual(founder.ask("guild checkin")["word"], "ok")
                self.assertEqual(member.ask("guild checkin")["word"], "ok")
                self.assertEqual(member.ask("guild checkin")["word"], "done")
                before = founder.ask("account")["diamonds"]
                self.assertEqual(founder.ask("guild donate dia")["word"], "ok")
                self.assertLess(founder.ask("account")["diamonds"], before - 400, "the donation's diamonds are spent")
                state = member.ask("guild refresh")
                self.assertEqual(state["lv"], founder.ask("guild refresh")["lv"])
                self.assertGreaterEqual(state["buffLv"], 1)

                # One boss, two fighters: each hit counts once, and both see the same health.
                self.assertEqual(member.ask("guild boss 2500000")["word"], "ok")
                self.assertEqual(founder.ask("guild boss 1500000")["word"], "ok")
                member.do("run 3")
                founder.do("run 3")
                seen = [game.ask("guild refresh") for game in (member, founder)]
                self.assertEqual(seen[0]["bossHp"], seen[1]["bossHp"])
                self.assertEqual(seen[0]["pending"], 0)

                # The guild's chat reaches the other member, in his guild view and merged into the global one.
                founder.ask("chat channel guild")
                self.assertEqual(founder.ask('chat send "hello guild"')["input"], "")
                member.do("run 3")
                member.ask("chat channel guild")
                self.assertIn("hello guild", [line["text"] for line in member.ask("chat lines")["lines"]])
                member.ask("chat channel global")
                self.assertIn("hello guild", [line["text"] for line in member.ask("chat lines")["lines"]])

                # A guest's line to everyone is refused, and his text stays.
                self.assertEqual(member.ask('chat send "to everyone"')["input"], "to everyone")


class Rift(SystemTest):
    # Wednesday 19:58 in UTC+9, the rift's zone: the last minutes of the growth phase.
    EVENING = "2026-03-04T10:58:00Z"
    # 20:00 and a few seconds: the boss phase.
    EIGHT = "2026-03-04T11:00:05Z"

    def wait_for(self, games, test, what):
        """Each game's rift state once all of them pass `test`, which they have a minute of play to do."""
        for _ in range(60):
            seen = [game.ask("rift state") for game in games]
            if all(test(state) for state in seen):
                return seen
            for game in games:
                game.do("run 1")
        self.fail(f"{what}: {seen}")

    def test_two_players_fill_one_gauge_and_at_eight_lower_one_boss(self):
        """Two devices against one real server, whose clock the test sets: in the growth phase both players' shards
        wait in one gauge, which takes them on the hour; at 20:00 the day's tickets come, and both raids come off one
        boss, each counted once."""
        with Server(self.root / "server", now=self.EVENING) as server:
            with Game(self.root / "a", server=server) as first, Game(self.root / "b", server=server) as second:
                games = (first, second)
                for game in games:
                    # Each watches the gauge on the hub, which keeps the live feed while it is open.
                    game.do("enter", f"grant {RIFT_SHARD} 40", "run 3", "open UICrystal", "run 1")
                # The server's stand-ins have given their shards of the day's hours until now, and stop here, so
                # that the boss takes the two players' hits alone.
                first.do("set config/crystal/standIns/count 0")
                grow = self.wait_for(games, lambda state: state["phase"] == "grow", "the server's evening")
                self.assertEqual([state["tickets"] for state in grow], [0, 0], "no raid tickets before the boss phase")
                waiting = grow[0]["pending"]
                self.assertEqual(first.ask("rift donate 10")["donatedToday"], 10)
                self.assertEqual(second.ask("rift donate 20")["donatedToday"], 20)
                seen = self.wait_for(games, lambda state: state["pending"] == waiting + 30, "one gauge for the server")
                self.assertEqual(seen[1]["shards"], 20)

                # At 20:00 the gauge takes what waited and the boss phase begins. Each game learns the new time
                # when it next asks the server's clock, as it does on coming back to the front.
                server.clock({"now": self.EIGHT})
                for game in games:
                    game.do("pause", "run 1", "resume")
                boss = self.wait_for(games, lambda state: state["phase"] == "boss" and state["pending"] == 0,
                                     "the boss phase at 20:00")
                filled = boss[0]["stage"] > seen[0]["stage"] or boss[0]["gauge"] == seen[0]["gauge"] + waiting + 30
                self.assertTrue(filled, f"the gauge took the waiting shards: {seen[0]} then {boss[0]}")
                self.assertEqual(boss[0]["stage"], boss[1]["stage"])
                self.assertEqual(boss[0]["tickets"], boss[1]["tickets"])
                self.assertGreater(boss[0]["tickets"], 0, "the day's raid tickets come with the boss phase")

                hits = [game.ask("rift raid") for game in games]
                for hit, before in zip(hits, boss):
                    self.assertEqual(hit["tickets"], before["tickets"] - 1, "a raid takes one ticket")
                    self.assertGreater(hit["myApplied"], 0, hit)
                    self.assertFalse(hit["unsent"], hit)
                seen = self.wait_for(games, lambda state: len(state["board"]) == 2, "both raiders on the board")
                self.assertEqual(seen[0]["hp"], seen[1]["hp"], "one boss for the server")
                applied = sum(hit["myApplied"] for hit in hits)
                self.assertAlmostEqual(seen[0]["hpMax"] - seen[0]["hp"], applied, delta=1)


class GuildRoles(SystemTest):
    def test_a_request_is_accepted_and_the_member_promoted_and_kicked_on_screen(self):
        """Two devices that use nothing but the guild's window, against one real server that enforces the roles."""
        with Server(self.root / "server") as server:
            with Game(self.root / "a", server=server, now=real_now()) as founder, \
                    Game(self.root / "b", server=server, now=real_now()) as member:
                for game in (founder, member):
                    game.do("enter", f"stage {GUILD_STAGE}", f"grant {DIAMOND} 20000", "run 3")
                on_screen(founder, "open UIGuild", f'until "What Guilds Offer" {ANSWER}', "back",
                          f'until "No guilds found" {ANSWER}',
                          # The field by its page: the banner that announces the guild has a "Name" of its own, which
                          # lies over the notice field while it shows.
                          'tap "Create Guild"', 'until "Guild name" 20', "run 1", "tap PageCreate/Name", 'type "Blue Moon"',
                          "tap JoinApprove", "tap CreateBtn",
                          "until \"Create guild 'Blue Moon'\" 30", "tap Ok", f'until "Guild created!" {ANSWER}')
                founder.ask("account")

                # The other player finds the guild by name and asks to join it.
                on_screen(member, "open UIGuild", f'until "What Guilds Offer" {ANSWER}', "back", "run 1",
                          "tap PageFind/Search",
                          'type "blue moon\\n"', f'until "Approval" {ANSWER}', "tap Row00/B1",
                          'until "Send a join request to Blue Moon?" 30', "tap Ok", f'until "Requested" {ANSWER}')
                member.ask("account")

                # The leader accepts; his page has the request gone at once, and his members page counts two.
                on_screen(founder, "run 3", "tap Requests", f'until "Accept" {ANSWER}', "tap Row00/B1",
                          f'until "No requests" {ANSWER}',
                          "tap Members", f'until "Members 2/10" {ANSWER}', f'until "Sub-master" {ANSWER}')
                founder.ask("account")
                # The applicant's window shows the guild's pages when next opened.
                on_screen(member, "back", "run 1", "open UIGuild", f'until "Home" {ANSWER}', "run 1", "tap Members",
                          f'until "Members 2/10" {ANSWER}', f'until "(Me)" {ANSWER}')
                self.assertEqual(member.ask("guild state")["role"], "member")

                # A plain member cannot act on the others: his rows offer only their profiles.
                names = [each["text"] for each in member.ask("widgets") if re.search(r"/Row0\d/B\d/", each["path"])]
                self.assertNotIn("Kick", names)

                # Promoted, he is a sub-master on both devices; kicked, he is out, and may not come back for a day.
                on_screen(founder, "tap Row01/B2", f'until "Demote" {ANSWER}')
                founder.ask("account")
                on_screen(member, "back", "run 1", "open UIGuild", f'until "Requests" {ANSWER}')
                self.assertEqual(member.ask("guild state")["role"], "sub")
                on_screen(founder, "tap Row01/B1", 'until "Kick " 30', "tap Ok", f'until "Members 1/10" {ANSWER}')
                founder.ask("account")
                on_screen(member, "back", "run 1", "open UIGuild", f'until "Find Guild" {ANSWER}',
                          f'until "Approval" {ANSWER}')
                self.assertEqual(member.ask('guild join "blue moon"')["word"], "cooldown")
                self.assertEqual(member.ask("guild state")["gid"], "")


class GuildBossShop(SystemTest):
    def test_two_members_fight_one_boss_on_screen_sweep_and_buy_to_the_weekly_limit(self):
        """Two devices on one server: the boss's health is shared, and the shop sells to its weekly limit, by mail."""
        tuning = json.loads((pathlib.Path(__file__).resolve().parents[2] / "data/seed/config/guild.json").read_text())
        # Long enough that the hero of a starved game, at real speed, reaches the boss and strikes: the sweep needs a
        # battle that dealt damage.
        tuning["boss"]["battleSec"] = 40
        tuning["shop"] = [{"id": "stone", "key": 3, "qty": 5000, "price": 10, "weekly": 2, "needContrib": 0}]
        with Server(self.root / "server", now=GUILD_BOSS_OPEN) as server:
            with Game(self.root / "a", server=server, now=GUILD_BOSS_OPEN) as founder, \
                    Game(self.root / "b", server=server, now=GUILD_BOSS_OPEN) as member:
                founder.do(f"set config/guild {json.dumps(tuning)}")
                founder.ask("account")
                # Each hero is armed for the boss: a first day's falls to it, often before his first blow, and a
                # battle that dealt nothing leaves nothing to sweep with.
                for game in (founder, member):
                    game.do("enter", f"stage {GUILD_STAGE}", f"grant {DIAMOND} 20000", f"grant {SWORD} 1",
                            f"grant {HEAVY_ARMOR} 1", "run 3")
                    game.ask("guild refresh")
                self.assertEqual(founder.ask('guild create "Blue Moon"')["word"], "ok")
                self.assertEqual(member.ask('guild join "blue moon"')["word"], "ok")

                # Each fights the boss from its tab and comes back to it with a try fewer.
                for game in (founder, member):
                    on_screen(game, "open UIGuild", f'until "What Guilds Offer" {ANSWER}', "back", "run 3",
                              'tap "Guild Boss"', f'until "Challenge (3/3)" {ANSWER}', "run 3", "tap EnterBtn",
                              'until "Challenge the guild boss?" 30', "tap Ok", f'until "Challenge (2/3)" {ANSWER}')
                    self.assertEqual(game.ask("guild state")["bossLeft"], 2)
                    deadline = time.monotonic() + 120
                    while game.ask("guild refresh")["pending"] != 0:
                        self.assertLess(time.monotonic(), deadline, "the hit was never answered")
                        game.do("run 1")
                    # The battle's result box comes with the answer, over the boss's tab, and waits for its OK.
                    if any("tries left" in each["text"] for each in game.ask("widgets")):
                        on_screen(game, "tap OK", "run 1")
                deadline = time.monotonic() + 120
                # Each device reads the guild's document after its refresh.
                while (seen := [game.ask("guild refresh") for game in (founder, member)])[0]["bossHp"] != seen[1]["bossHp"]:
                    self.assertLess(time.monotonic(), deadline, f"one boss, one health: {seen}")
                    for game in (founder, member):
                        game.do("run 1")

                # The sweep spends the tries left at the latest battle's damage, which the server keeps and the device
                # learns from the hit's answer, or from the refresh after it when the hit had to be sent again: the
                # button is pressed once it offers the two tries.
                gid, cid = seen[0]["gid"], seen[0]["cid"]
                dealt = operator_document(server, f"guilds/{gid}/members/{cid}").get("bossLastDmg", 0)
                self.assertGreater(dealt, 0, "the founder's battle dealt the boss no damage to sweep with")
                deadline = time.monotonic() + ANSWER
                while founder.ask("guild refresh")["bossLastDmg"] <= 0:
                    self.assertLess(time.monotonic(), deadline, "the founder's device never learnt his battle's damage")
                    founder.do("run 1")
                before = founder.ask("guild refresh")["bossHp"]
                on_screen(founder, f'until "Sweep (2)" {ANSWER}', "tap SweepBtn", 'until "Continue?" 30', "tap Ok",
                          f'until "Swept 2 · per hit" {ANSWER}', "tap OK")
                after = founder.ask("guild refresh")
                self.assertEqual(after["bossLeft"], 0)
                self.assertTrue(after["bossHp"] < before or after["bossStage"] > seen[0]["bossStage"])
                deadline = time.monotonic() + 120
                while member.ask("guild refresh")["bossHp"] != founder.ask("guild refresh")["bossHp"]:
                    self.assertLess(time.monotonic(), deadline, "the member never saw the sweep")
                    member.do("run 1")

                # Coins from the check-in pay for two of the weekly two; the third is refused.
                self.assertEqual(founder.ask("guild checkin")["word"], "ok")
                coins = founder.ask("guild refresh")["coin"]
                self.assertGreaterEqual(coins, 30)
                on_screen(founder, "back", "run 1", "open UIGuild", "run 3", "tap Shop", f'until "2/week" {ANSWER}')
                for _ in range(3):
                    on_screen(founder, "run 3", "tap Row00/B1", "run 3")
                state = founder.ask("guild refresh")
                self.assertEqual(state["shopBought"].get("stone"), 2, "the server sells no more than the week's two")
                self.assertEqual(state["coin"], coins - 20, "and takes the coins of two")
                on_screen(founder, "back", "run 1", "open UIMail", f'until "Guild shop purchase" {ANSWER}')
                titles = [each["text"] for each in founder.ask("widgets") if each["text"] == "Guild shop purchase"]
                self.assertEqual(len(titles), 2, "each purchase comes by mail")


class Arcade(SystemTest):
    def test_the_server_refuses_a_forged_score_and_mails_the_final_rewards_after_the_end(self):
        """A real server judges a tree-chop run by re-running its replay, and pays the event by mail once it is over."""
        now = int(time.time() * 1000)
        event = {"enabled": True, "eventId": "system", "start": now - 3_600_000, "end": now + 3_600_000,
                 "currencyKey": 2505,
                 "games": {"treechop": {"enabled": True, "perRun": {"per": 1, "max": 100}, "rankKey": 2,
                                        "rank": [{"from": 1, "to": 0, "count": 500}],
                                        "goals": [{"total": 5, "count": 7}]},
                           "homerun": {"enabled": True}}}
        with Server(self.root / "server", now=real_now()) as server:
            with Game(self.folder, server=server, now=real_now()) as game:
                game.do("enter", f"set config/minigames {json.dumps(event)}", "run 2")
                played = game.ask("minigame play 12")
                self.assertTrue(played["saved"], played)
                self.assertGreater(played["score"], 0)
                self.assertEqual(played["currency"], played["score"], "one point, one candy")
                forged = game.ask("minigame forge 500")
                self.assertTrue(forged["started"], "the forged run had its ticket")
                self.assertEqual((forged["saved"], forged["currency"]), (False, 0))

                # The derby's score is held to its ten balls: their sum, each within what one ball can fly.
                derby = game.ask("minigame derby 120,0,0,93,0,0,79,0,0,240")
                self.assertTrue(derby["saved"], derby)
                self.assertEqual(derby["score"], 532)
                self.assertFalse(game.ask("minigame derby 120,0,0,93,0,0,79,0,0,240=900")["saved"], "not their sum")
                self.assertFalse(game.ask("minigame derby 1200,0,0,0,0,0,0,0,0,0")["saved"], "no ball flies so far")
                self.assertFalse(game.ask("minigame derby 120,0,0,93")["saved"], "fewer than ten balls")

                # Over for longer than the late runs may take: the next request after the server's timed jobs are due
                # again (once a minute) settles the event.
                event["end"] = now - 600_000
                game.do(f"set config/minigames {json.dumps(event)}", "run 1")
                game.ask("account")
                server.clock({"advance": 65})
                game.do("run 2")
                self.assertFalse(game.ask("minigame forge 1")["started"], "the event is over")
                mails = f"mailbox/{played['cid']}/mails"
                rank = operator_document(server, f"{mails}/mg_rank_system_treechop")
                self.assertEqual(rank["items"]["list"], [{"key": "2", "count": 500}])
                goal = operator_document(server, f"{mails}/mg_goal_system_treechop")
                self.assertEqual(goal["items"]["list"], [{"key": "2505", "count": 7}])


class Pages(SystemTest):
    """The server's pages as a player's browser shows them."""

    NOTICE = {"date": 1_767_225_600_000,
              "title": {"en": "Maintenance on Friday", "ko": "금요일 점검 안내"},
              "body": {"en": "The servers rest from 10:00 to 11:00.", "ko": "10:00부터 11:00까지 서버를 점검합니다."}}

    def browse(self, url, *options):
        """Chromium without a display: what it prints, and the lines its console logged."""
        browser = shutil.which("chromium")
        self.assertIsNotNone(browser, "chromium is missing: scripts/setup installs it")
        profile = self.root / "profile"
        done = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                               f"--user-data-dir={profile}", "--enable-logging=stderr", "--v=0", *options, url],
                              capture_output=True, text=True, timeout=120, errors="replace")
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        console = [line for line in done.stderr.splitlines() if ":CONSOLE" in line]
        return done.stdout, console

    def test_the_notices_and_summon_rates_render_in_english_and_korean(self):
        with Server(self.root / "server") as server:
            request = urllib.request.Request(f"{server.url}/db/web_notices.json", method="PUT",
                                             data=json.dumps({"friday": self.NOTICE}).encode(),
                                             headers={"Authorization": f"Bearer {server.TOKEN}"})
            urllib.request.urlopen(request, timeout=10).close()
            pages = {
                "notice.html": {"en": ["Notices", "Maintenance on Friday", "10:00 to 11:00", "2026-01-01"],
                                "ko": ["공지사항", "금요일 점검 안내", "서버를 점검합니다", "2026-01-01"]},
                "summonRates": {"en": ["Summon rates", "Weapons", "Grade 1", "Level"],
                                "ko": ["소환 확률", "무기", "1등급", "레벨"]},
            }
            pictures = os.environ.get("VORLANE_SHOTS")
            for page, languages in pages.items():
                for language, texts in languages.items():
                    with self.subTest(page=page, language=language):
                        url = f"{server.url}/{page}?lang={language}"
                        dom, console = self.browse(url, "--dump-dom")
                        self.assertEqual(console, [], "the page logged to its console")
                        self.assertIn(f"<html", dom)
                        for text in texts:
                            self.assertIn(text, dom)
                        if pictures:
                            name = pathlib.Path(pictures) / f"{page.split('.')[0]}-{language}.png"
                            self.browse(url, f"--screenshot={name}", "--window-size=720,1280",
                                        "--hide-scrollbars")


class Window(SystemTest):
    def test_real_clicks_reach_the_battle_and_sigterm_saves(self):
        game, _, server = self.battle()
        game.terminate()
        self.assertEqual(self.ended(game), 0)
        self.assert_quit_saved(game, server)

    def test_a_window_destroyed_from_outside_ends_the_game_as_a_close_does(self):
        """As another program may do at any moment, even amid the frame that goes onto the window."""
        game, environment, server = self.battle()
        (window, *_) = self.xdotool(game, environment, "search", "--sync", "--pid", str(game.pid)).split()
        self.xdotool(game, environment, "windowclose", window)
        self.assertEqual(self.ended(game), 0)
        self.assert_quit_saved(game, server)

    def battle(self):
        """The game in a real window on a screen of its own, in battle by real clicks. Answers the game, the screen's
        environment and the server."""
        environment = self.screen()
        server = self.enterContext(Server(self.root / "server"))
        self.play(server=server)
        game = self.start(BIN / "vorlane", "--data-dir", self.folder, "--server", server.url, env=environment)

        # The click is on the title's start button. The first stage clear writes the guide's quest, whose kills it
        # counts; the missions count only once the guide has opened them.
        quests = self.folder / "guidequests.json"
        before, deadline = quests.read_bytes() if quests.exists() else b"", time.monotonic() + 240
        while not quests.exists() or quests.read_bytes() == before:
            if game.poll() is not None:
                self.fail(f"the game ended in the battle\n{state(game)}")
            self.assertLess(time.monotonic(), deadline, "no stage was cleared")
            self.xdotool(game, environment, "mousemove", "640", "625", "click", "1")
            time.sleep(1)
        return game, environment, server

    def screen(self):
        """The environment of a screen of the test's own, once it answers. A number that the screen announces can be
        one whose last server is still going away beside other tests' screens, and a screen that never answers is
        left for another. The screen stays up as its clients come and go: one that starts itself again as its last
        client leaves, as the probe below does, refuses whoever connects meanwhile, and a game that starts then ends
        at once."""
        for _ in range(3):
            screen = self.start("Xvfb", "-noreset", "-displayfd", "1", "-screen", "0", "1280x720x24", stdout=subprocess.PIPE)
            environment = os.environ | {"DISPLAY": ":" + screen.stdout.readline().decode().strip(), "SDL_VIDEODRIVER": "x11"}
            # A loaded machine may take its time to start the screen and each request to it.
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                asked = subprocess.run(["xdotool", "getdisplaygeometry"], env=environment, capture_output=True, timeout=60)
                if asked.returncode == 0:
                    return environment
                time.sleep(0.1)
        self.fail(f"no screen answered\n{state(screen)}")

    def assert_quit_saved(self, game, server):
        # The quit uploaded and said so, which spares the next start the wait for a device that might still save. Its
        # upload has a few seconds, which a loaded machine's disk may take up by itself: the game then says so, and
        # the next start still finds all that was saved.
        (session,) = operator_get(server, "sessions").values()
        game.log.seek(0)
        if not re.search(r"\[CloudSync\] The quit's .* had no answer within", game.log.read()):
            self.assertEqual(session["flush"], session["sessionId"])
        (save,) = operator_get(server, "saves").values()
        self.assertGreater(saved_account(save)["gold"], 0)
        self.assertGreater(self.play(server=server)["gold"], 0)

    def test_no_display_is_an_error(self):
        run = subprocess.run([BIN / "vorlane", "--data-dir", self.folder], env={}, capture_output=True, text=True, timeout=60)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("Cannot reach a display", run.stderr)

    def start(self, *command, **options):
        log = self.enterContext(tempfile.TemporaryFile("w+", errors="replace"))
        process = subprocess.Popen(command, stderr=log, **options)
        process.log = log
        self.addCleanup(self.stop, process)
        return process

    def xdotool(self, game, environment, *arguments):
        """A request to the screen, which waits while any program holds the screen: one that waits long fails with
        what the game was doing meanwhile."""
        try:
            command = ["xdotool", *arguments]
            return subprocess.run(command, env=environment, check=True, capture_output=True, text=True, timeout=60).stdout
        except subprocess.TimeoutExpired:
            self.fail(f"xdotool {' '.join(arguments)} got no answer from the screen\n{state(game)}")

    # A quit saves every file, each synced to the disk, which a loaded machine may take long to do.
    QUIT_LIMIT = 300

    def ended(self, game):
        try:
            return game.wait(self.QUIT_LIMIT)
        except subprocess.TimeoutExpired:
            self.fail(f"the game did not end\n{state(game)}")

    def stop(self, process):
        process.terminate()
        try:
            process.wait(self.QUIT_LIMIT)
        except subprocess.TimeoutExpired:
            shown = state(process)
            process.kill()
            process.wait()
            self.fail(f"{process.args[0]} did not end on SIGTERM\n{shown}")
        finally:
            if process.stdout:
                process.stdout.close()


def state(process):
    """What a process of the test said, and if it has not ended, what it is doing: each of its threads, where the
    kernel and its own code hold it."""
    process.log.seek(0)
    said = process.log.read()[-3000:]
    if process.poll() is not None:
        return f"{process.args[0]} ended with {process.returncode}:\n{said}"
    lines = [f"{process.args[0]} ({process.pid}):", said]
    for task in sorted(pathlib.Path(f"/proc/{process.pid}/task").glob("*")):
        try:
            status = dict(line.split(":\t", 1) for line in (task / "status").read_text().splitlines() if ":\t" in line)
            lines.append(f"thread {task.name} {status.get('Name', '')} {status.get('State', '')} "
                         f"in {(task / 'wchan').read_text()}")
        except OSError:
            pass
    if shutil.which("gdb"):
        command = ["gdb", "-p", str(process.pid), "-batch", "-ex", "thread apply all bt"]
        try:
            lines.append(subprocess.run(command, capture_output=True, text=True, timeout=120).stdout[-20000:])
        except subprocess.TimeoutExpired:
            lines.append("gdb got no answer")
    return "\n".join(lines)


SIGN_IN = (
    'until "Sign in with Google" 30', "run 0.5", "tap Login/GoogleLoginBtn", "run 0.5", "tap Window/Name", "type player",
    "tap Window/Password", 'type "a long password"', "tap Window/Confirm",
)
ENTER = ('until "Start Game" 30', "enter")
GIFT = 3000


class CloudDevices(SystemTest):
    """Devices against a real server, through a proxy that loses what the test asks it to."""

    def setUp(self):
        super().setUp()
        self.server = self.enterContext(Server(self.root / "server"))
        self.proxy = Proxy(self.server)

    # A suite that sets this plays its devices on a virtual clock from the real time of their start: the game waits in
    # each frame for the server's answers that are due, so that its own waits cost no real time.
    virtual_clock = False

    def device(self, name):
        return Game(self.root / name, server=self.proxy, now=real_now() if self.virtual_clock else None)

    @staticmethod
    def save(game):
        """Saves and uploads, as the game does when it goes to the background."""
        game.do("pause", "run 0.5", "resume", "run 0.5")
        game.ask("account")

    def cloud(self):
        """The player's one save, or None."""
        saves = operator_get(self.server, "saves") or {}
        return next(iter(saves.values()), None)

    def claim_all(self, game):
        """Opens the mailbox, claims what it offers and closes it. Answers the diamonds gained."""
        before = game.ask("account")["diamonds"]
        game.do("open UIMail", "run 2")
        # The drive's own tap, which waits for a stage's result that the battle opened over the mailbox to go.
        if Player(game).find("/ClaimAll=.*"):
            game.do("tap ClaimAll", "run 3")
        Player(game).close_popups()
        return game.ask("account")["diamonds"] - before

    def sign_in(self, game, name):
        """Signs in with an account of that name, and enters the game."""
        game.do('until "Sign in with Google" 30', "run 0.5", "tap Login/GoogleLoginBtn", "run 0.5", "tap Window/Name",
                f"type {name}", "tap Window/Password", 'type "a long password"', "tap Window/Confirm", *ENTER)

    def cid_of(self, game, known=()):
        """The one save on the server that is not among `known`."""
        self.save(game)
        deadline = time.monotonic() + ANSWER
        while not (fresh := set(operator_get(self.server, "saves") or {}) - set(known)):
            self.assertLess(time.monotonic(), deadline, "the save never reached the server")
            game.do("run 0.5")
        (cid,) = fresh
        return cid

    def wait_for_cloud(self, game, holds):
        """Plays on until the cloud save is as `holds` wants it, as long as a loaded machine's server may take."""
        deadline = time.monotonic() + ANSWER
        while not ((node := self.cloud()) and holds(node)):
            self.assertLess(time.monotonic(), deadline, "the cloud save never caught up")
            game.do("run 0.5")
            game.ask("account")
        return node


# Each game against the server plays at real speed, so each is a suite of its own: they run beside each other.
class CloudSaveLostReply(CloudDevices):
    def test_a_lost_reply_is_no_conflict(self):
        with self.device("a") as a:
            a.do(*SIGN_IN, *ENTER)
            self.save(a)
            self.wait_for_cloud(a, lambda node: True)
            a.do("run 6")  # Past the cooldown of critical uploads.
            self.proxy.lose_reply = ("db.update", "saves/")
            a.do(f"grant {DIAMOND} {GIFT}")
            self.save(a)
            self.assertTrue(self.proxy.lost, "no save went through the proxy")
            lost = self.wait_for_cloud(a, lambda node: saved_account(node)["diamonds"] >= GIFT)["sver"]

            # The device knows the version of the write whose reply it never heard, and saves on top of it.
            a.do("run 6", f"grant {GOLD} 50000")
            self.save(a)
            self.wait_for_cloud(a, lambda node: node["sver"] > lost and saved_account(node)["gold"] >= 50000)

        with self.device("a") as a:
            a.do(*ENTER)  # No choice is put to the player.
            self.assertGreaterEqual(a.ask("account")["diamonds"], GIFT)
            a.kill()  # A quit would upload and say so.
        with self.device("b") as b:
            # The first device is gone without a word, but a new one has nothing at stake: no choice is put to it.
            b.do(*SIGN_IN, *ENTER)
            self.assertGreaterEqual(b.ask("account")["diamonds"], GIFT)


class CloudSaveNewDevice(CloudDevices):
    def test_a_new_device_cannot_silently_replace_better_progress(self):
        with self.device("a") as a:
            a.do(*SIGN_IN, *ENTER, 'until "Lv.2" 30')  # Plays at real speed until the hero has levelled up.
            self.assertGreaterEqual(a.ask("account")["level"], 2)
            self.save(a)
            self.wait_for_cloud(a, lambda node: True)
            (cid,) = operator_get(self.server, "saves").keys()
        before = self.cloud()

        with self.device("b") as b:
            # B cannot look at the cloud as it signs in, so it plays a new account of its own.
            self.proxy.lose_request = ("db.read", f"saves/{cid}")
            b.do(*SIGN_IN, *ENTER)
            self.assertEqual(b.ask("account")["level"], 1)
            self.assertTrue(self.proxy.lost, "the sign-in never looked at the cloud")
            self.save(b)
            b.do('until "Continue with this device" 30', "run 1", 'tap "Continue with this device"',
                 'until "Overwrite" 10', "run 1", "tap Cancel", "run 2")
            self.save(b)
            b.do("run 2")
            b.ask("account")
            self.assertEqual(self.cloud(), before)


class GuildDonationLost(CloudDevices):
    """A donation whose answer never came, in a game killed before it could ask again, is settled at the next start:
    kept when the server counted it, refunded when the server never heard of it, and either exactly once."""
    COST = 500  # The diamonds of one donation, as the seeded tuning has it.

    # The evening's and the noon's hot times pay 300 diamonds by themselves once the screen has been free for a few
    # seconds, which a slow machine reaches within the test: each game here counts only the donation.
    QUIET = "hottime off"

    def donate_and_kill(self, folder, lose):
        with self.device(folder) as game:
            game.do(self.QUIET, "enter", f"stage {GUILD_STAGE}", f"grant {DIAMOND} 20000", "run 3")
            game.ask("guild refresh")
            self.assertEqual(game.ask(f'guild create "Team {folder}"')["word"], "ok")
            before = game.ask("account")["diamonds"]
            lose()
            game.do("guild donate dia")
            deadline = time.monotonic() + ANSWER
            while not self.proxy.lost:
                self.assertLess(time.monotonic(), deadline, "the donation never went out")
                time.sleep(0.02)
            game.kill()  # Before the device tries again, 1.5 s after it knows the answer lost.
        return before

    def settled(self, folder):
        """The guild's state once the restarted game has settled its journal."""
        with self.device(folder) as game:
            game.do(self.QUIET, "enter", "run 3")
            for _ in range(30):
                state = game.ask("guild refresh")
                if state["pending"] == 0:
                    break
                game.do("run 1")
            self.assertEqual(state["pending"], 0, "the journal settled")
            game.do("run 3")
            return state, game.ask("account")["diamonds"]

    def contribution(self, state):
        member = operator_document(self.server, f"guilds/{state['gid']}/members/{state['cid']}")
        return member.get("weekContrib", 0)

    def test_a_donation_the_server_counted_is_kept_once(self):
        before = self.donate_and_kill("a", lambda: setattr(self.proxy, "lose_reply", ("call", "guildDonate")))
        state, diamonds = self.settled("a")
        self.assertEqual(diamonds, before - self.COST, "spent once, not refunded")
        self.assertEqual(self.contribution(state), 100, "counted once")

    def test_a_donation_the_server_never_heard_is_refunded_once(self):
        before = self.donate_and_kill("b", lambda: setattr(self.proxy, "lose_request", ("call", "guildDonate")))
        state, diamonds = self.settled("b")
        self.assertEqual(diamonds, before, "refunded")
        self.assertEqual(self.contribution(state), 0, "never counted")


# A mail row whose reward was claimed.
CLAIMED_MAIL = "/Claim(?:/Label)?=Claimed"


class Rankings(CloudDevices):
    """Two devices against one server: what one earns reaches the boards, and mail from the server is paid once."""

    virtual_clock = True

    def board(self, name, cid):
        now = datetime.utcnow()  # The game keeps the server's time, which is real.
        season = f"{now.year}Q{(now.month - 1) // 3 + 1}"
        return operator_document(self.server, f"leaderboards/world_{name}_{season}/scores/{cid}")

    def delete_claimed(self, game):
        """Deletes the claimed mail from the mailbox, again when a stage's result came over it at real speed."""
        for _ in range(5):
            Player(game).close_popups()
            game.do("open UIMail", "run 1")
            if Player(game).tap("Window/DeleteRead") and Player(game).tap("UIChoicePopup/Window/LeftBtn"):
                game.do("run 2")
                if not Player(game).find(CLAIMED_MAIL):
                    Player(game).close_popups()
                    return True
        return False

    def test_progress_reaches_the_boards_but_a_blocked_players_does_not(self):
        with self.device("b") as b:
            self.sign_in(b, "second")
            second = self.cid_of(b)
            before = self.board("STAGE", second)
        # The blocklists are read as the rankings start, so the blocked player's next start sees the block.
        operator_document(self.server, f"blocked_uids/{second}", {})
        with self.device("a") as a, self.device("b") as b:
            self.sign_in(a, "first")
            first = self.cid_of(a, [second])
            b.do(*ENTER)
            for game in (a, b):
                game.do("stage 1020101", "run 8")
            best = a.ask("account")["bestStage"]
            self.assertGreater(best, 1010101)
            deadline = time.monotonic() + ANSWER
            while (self.board("STAGE", first) or {}).get("score") != best:
                self.assertLess(time.monotonic(), deadline, "the best stage never reached the board")
                a.do("run 0.5")
            self.assertEqual(self.board("STAGE", second), before, "nothing of a blocked player is written")

    def labels(self, game):
        return [widget["text"] for widget in game.ask("widgets") if widget.get("text")]

    def test_two_hundred_rankers_scroll_in_order_and_the_blocked_and_the_stale_stay_out(self):
        """The rankings' window on a board of 210 players, one of them blocked, two of them tied."""
        now = datetime.utcnow()
        season = f"{now.year}Q{(now.month - 1) // 3 + 1}"
        board = f"leaderboards/world_POWER_{season}/scores"
        for i in range(210):
            # Players 100 and 101 are tied on their score; the higher tie value ranks first.
            score = 5_000_000 - i * 1000 if i != 101 else 5_000_000 - 100 * 1000
            tie = 2 if i == 100 else 1
            operator_document(self.server, f"{board}/u{i:03}", {"pid": f"p{i:03}", "score": score, "tie": tie,
                                                                "nickname": f"Ranker {i:03}", "exp": 0})
        operator_document(self.server, "blocked_uids/u005", {})
        with self.device("a") as a:
            self.sign_in(a, "viewer")
            a.do("run 3", "guide 56", "open UIRanking", 'until "Ranker 000" 30', "run 2")
            shown = self.labels(a)
            self.assertNotIn("Lv.1 Ranker 005", shown, "a blocked player is left out of the board")
            self.assertIn("Lv.1 Ranker 003", shown)
            # Quick turns of the tabs: only the last board's rows are shown.
            a.do("tap Tabs/Tab1", "tap Tabs/Tab3", "tap Tabs/Tab0", 'until "Ranker 000" 30', "run 2")
            seen, ranks = [], []
            for _ in range(600):
                # Top to bottom as they show, whatever the order in which the list reuses its rows, read as the list
                # glides after a drag until it is at rest, so that a glide on a slow machine passes no row unread.
                glide = None
                while True:
                    widgets = a.ask("widgets")
                    rows = sorted((w for w in widgets
                                   if "RankingSlot" in w["path"] and w.get("text", "").startswith("Lv.1 Ranker")),
                                  key=lambda w: w["rect"][1])
                    seen += [w["text"] for w in rows]
                    place = [(w["text"], w["rect"][1]) for w in rows]
                    if place == glide:
                        break
                    glide = place
                    a.do("run 0.1")
                # The end is reached once the 200th place shows its number: the name of a row that only peeks in at
                # the bottom edge is read before that, and a drag on a loaded machine may leave the list there.
                ranks = [w["text"] for w in widgets if w["path"].endswith("/Rank") and w.get("text")]
                if "200" in ranks:
                    break
                a.do("drag 935 420 935 340")
            names = list(dict.fromkeys(seen))
            # The board's order, from the first place to the 200th, whatever rows a drag passed by.
            self.assertEqual(names, sorted(names))
            self.assertEqual(names[-1], "Lv.1 Ranker 200", "the list scrolls to the 200th place")
            self.assertIn("200", ranks)
            self.assertNotIn("201", ranks, "no more than 200 places are read")
            self.assertLess(names.index("Lv.1 Ranker 100"), names.index("Lv.1 Ranker 101"), "ties by their tie")
            self.assertNotIn("Lv.1 Ranker 005", names)
            a.do("tap Tabs/Tab3", 'until "Nobody else is on this board yet." 30')
            self.assertFalse([text for text in self.labels(a) if text.startswith("Lv.1 Ranker")],
                             "the power board's rows stayed on the level board")

    def test_server_and_global_mail_arrive_once_and_stay_claimed_and_deleted_on_a_second_device(self):
        with self.device("a") as a:
            self.sign_in(a, "player")
            cid = self.cid_of(a)
            far = int((datetime.now() + timedelta(days=30)).timestamp() * 1000)
            operator_document(self.server, "global_mails/g_system", {"expireAt": far, "title": "UI_MAIL",
                                                                      "items": [{"key": DIAMOND, "count": 5000}]})
            operator_document(self.server, f"mailbox/{cid}/mails/ops_system", {"title": "UI_MAIL",
                                                                              "items": [{"key": DIAMOND, "count": 3000}]})
            # Besides the device's own small gifts.
            self.assertIn(self.claim_all(a), range(8000, 8500))
            self.assertLess(self.claim_all(a), 3000, "nothing arrives twice")
            # Claimed mail deleted: the server mail goes from the server, the global one keeps its claim there.
            a.do("open UIMail", "run 2")
            self.assertTrue(Player(a).find(CLAIMED_MAIL))
            self.assertTrue(self.delete_claimed(a))
            self.save(a)
            self.assertEqual(operator_document(self.server, f"mailbox/{cid}/mails/g_system")["status"], 1)
            self.assertFalse(operator_document(self.server, f"mailbox/{cid}/mails/ops_system"))
            # The deletion travels in the cloud save, which a quit on a loaded machine may not have time to send: the
            # second device comes once the first has synced it.
            claimed = a.ask("account")["diamonds"]
            self.wait_for_cloud(a, lambda node: saved_account(node)["diamonds"] >= claimed and
                                not {"g_system", "ops_system"} & saved_mails(node))
        with self.device("c") as c:
            self.sign_in(c, "player")
            c.do("run 3")
            c.do("open UIMail", "run 2")
            self.assertFalse(Player(c).find(CLAIMED_MAIL), "what was deleted stays deleted on the second device")
            Player(c).close_popups()
            self.assertLess(self.claim_all(c), 3000, "both stay claimed on the second device")


class CloudSaveOutage(CloudDevices):
    """The server out of reach amid play. The HUD's indicator, which looks once a minute, shows the failed upload at
    its next look and goes at the look after the retry has landed: `SaveButtonTest` plays that on the game's clock."""

    def test_an_outage_is_noted_and_retried(self):
        with self.device("a") as a:
            a.do(*SIGN_IN, *ENTER)
            self.save(a)
            self.wait_for_cloud(a, lambda node: True)
            self.proxy.down = True
            a.do(f"grant {DIAMOND} {GIFT}")
            self.save(a)
            self.wait_for_failed_upload(a, True)
            self.assertLess(saved_account(self.cloud())["diamonds"], GIFT)

            # Retried on its own, with no tap, once the server can be reached again.
            self.proxy.down = False
            self.wait_for_cloud(a, lambda node: saved_account(node)["diamonds"] >= GIFT)
            self.wait_for_failed_upload(a, False)

    def wait_for_failed_upload(self, game, failed):
        """Plays on until the game has noted on its disk that an upload failed, or that none has since."""
        deadline = time.monotonic() + ANSWER
        while json.loads((self.root / "a" / "preferences.dat").read_text()).get("CloudSync_UploadFailed", 0) != failed:
            self.assertLess(time.monotonic(), deadline, "the failed upload was never noted" if failed else "still noted")
            game.do("run 0.5")
            game.ask("account")


class RestoreKills(CloudDevices):
    """A new device cut off by the power while it puts the cloud save on its disk finds that save whole at its next
    start."""

    # Just before the journal lands, amid the files that it replaces, and just before it goes once all is on the disk.
    CUTS = ((1, "restore.pending", False), (1, "statlist.json", True), (2, "restore.pending", True))

    def test_a_restore_cut_off_at_any_step_comes_back_whole(self):
        with self.device("a") as a:
            # The summon opens after its guide quest.
            a.do(*SIGN_IN, *ENTER, f"grant {GOLD} 70000", f"grant {DIAMOND} {GIFT}", "guide 17", "open UISummonRenewal",
                 "run 1", "tap Pull10", "run 4", "back", "run 1")
            played = a.ask("account")
            self.assertGreater(played["items"], 0)
            self.save(a)
            self.wait_for_cloud(a, lambda node: saved_account(node)["gold"] >= played["gold"])

        for count, file, journaled in self.CUTS:
            at = f"cut before change {count} of {file}"
            folder = self.root / f"b-{count}-{file}"
            journal = folder / "restore.pending"
            with Game(folder, server=self.proxy) as b:
                # A new device takes the cloud save as it signs in.
                b.do('until "Sign in with Google" 30')
                b.cut(count, file)
                b.do(*SIGN_IN[1:], "run 20")
                with self.assertRaises(Failure, msg=at):
                    b.ask("account")
                self.assertEqual(b.process.returncode, -signal.SIGKILL, at)
                self.assertEqual(journal.exists(), journaled, at)
            with Game(folder, server=self.proxy) as b:
                # Cut off before the sign-in was kept, it signs in again.
                deadline = time.monotonic() + ANSWER
                while not (texts := {sight["text"] for sight in b.ask("widgets")}) & {"Start Game", "Sign in with Google"}:
                    self.assertLess(time.monotonic(), deadline, "the title never came")
                    b.do("run 0.5")
                if "Start Game" not in texts:
                    b.do(*SIGN_IN)
                b.do(*ENTER)
                account = b.ask("account")
                for field in ("gold", "diamonds", "items"):
                    self.assertGreaterEqual(account[field], played[field], f"{field}, {at}")
                self.assertFalse(journal.exists(), at)


class MailClaimKills(CloudDevices):
    """Two server mails claimed together on a device against a shared server, cut by the power before each change of a
    file that the claim makes, one cut after another: each mail's diamonds are on the device once, or the mail is there
    to claim again, and the server hears of a claim only when its diamonds are kept. The cuts are shared out among a few
    devices, each with a server of its own, which play theirs side by side, each until one of its claims gets through
    uncut; a device's start after a cut checks that cut, then plays its next one."""

    DIAMONDS = 77777
    # Far more than the claim's changes of files; the sweep ends at the first claim that gets through uncut.
    MOST_CUTS = 80
    DEVICES = max(1, min(4, JOBS))

    def setUp(self):
        # No shared server: each device has one of its own.
        SystemTest.setUp(self)

    @staticmethod
    def mail_status(server, uid, mail):
        try:
            return (operator_document(server, f"mailbox/{uid}/mails/{mail}") or {}).get("status", 0)
        except urllib.error.HTTPError:
            return None

    def mails_paid(self, diamonds):
        return (diamonds + self.DIAMONDS // 2) // self.DIAMONDS

    def test_a_claim_cut_at_any_change_of_a_file_pays_each_mail_once(self):
        lock = threading.Lock()
        cut = set()
        through = []

        # Started one after another: the first start of a store may set up what the others share.
        servers = [self.enterContext(Server(self.root / f"server{device}")) for device in range(self.DEVICES)]
        in_parallel(lambda device: self.sweep_on(servers[device], device, cut, through, lock), range(self.DEVICES))
        self.assertTrue(through, "no claim got through uncut")
        first = min(through)
        self.assertEqual(sorted(count for count in cut if count < first), list(range(1, first)))
        self.assertGreater(first, 3, "the claim changed too few files to be cut")

    def sweep_on(self, server, device, cut, through, lock):
        """One device's share of the cuts: every DEVICES-th from its own first, until one gets through uncut."""
        folder = self.root / f"device{device}"
        counts = [count for count in range(device + 1, self.MOST_CUTS + 1, self.DEVICES)]
        uid = None
        last = None
        while True:
            with Game(folder, server=server, now=real_now()) as a:
                if uid is None:
                    a.do(*SIGN_IN, *ENTER)
                    self.save(a)
                    (uid,) = operator_get(server, "sessions")
                else:
                    a.do(*ENTER)
                    self.check_kept(a, server, uid, *last)
                if not counts:
                    return
                count = counts.pop(0)
                mails = [f"gift{count}a", f"gift{count}b"]
                at = f"cut before change {count}"
                for mail in mails:
                    a.do(f'set docs/mailbox/$uid/mails/{mail} {{"title": "UI_MAIL", "items": [{{"key": {DIAMOND}, '
                         f'"count": {self.DIAMONDS}}}]}}')
                a.do("open UIMail", "run 2")
                before = a.ask("account")["diamonds"]
                a.cut(count)
                a.do("tap ClaimAll", "run 3")
                try:
                    gained = a.ask("account")["diamonds"] - before
                except Failure:
                    self.assertEqual(a.process.returncode, -signal.SIGKILL, at)
                    gained = None
            if gained is not None:
                self.assertEqual(self.mails_paid(gained), 2, at)
                with lock:
                    through.append(count)
                return
            with lock:
                cut.add(count)
            reported = [mail for mail in mails if self.mail_status(server, uid, mail) == 1]
            last = (at, mails, before, reported)

    def check_kept(self, a, server, uid, at, mails, before, reported):
        """After the cut `at`, on the next start: the diamonds of whole mails, with what the mailbox still offers."""
        # In whole mails: the battle's own few diamonds of the last seconds may go with the cut.
        kept = self.mails_paid(a.ask("account")["diamonds"] - before)
        # A claim that the server heard of was kept on the disk; one that the disk lost is there to claim.
        self.assertGreaterEqual(kept, len(reported), f"{at}: the server heard of a claim that the disk lost")
        self.assertEqual(kept + self.mails_paid(self.claim_all(a)), 2, f"{at}: mails paid")
        # The claims that the disk kept reach the server, if they had not before the cut.
        deadline = time.monotonic() + ANSWER
        while any(self.mail_status(server, uid, mail) != 1 for mail in mails):
            self.assertLess(time.monotonic(), deadline, f"{at}: a kept claim never reached the server")
            a.do("open UIMail", "run 1", "back", "run 1")
            a.ask("account")


class ArenaDevices(CloudDevices):
    """Devices that fight in the arena against one server."""

    virtual_clock = True

    @staticmethod
    def power_board(cid):
        now = datetime.utcnow()
        return f"leaderboards/world_POWER_{now.year}Q{(now.month - 1) // 3 + 1}/scores/{cid}"

    def power_of(self, cid):
        try:
            return (operator_document(self.server, self.power_board(cid)) or {}).get("score")
        except urllib.error.HTTPError:
            return None

    def points_on_server(self, cid):
        """The player's arena points as the server keeps them, 1000 before his first battle."""
        now = datetime.utcnow()
        monday = now - timedelta(days=now.weekday())
        season = f"{monday.year}W{(monday.timetuple().tm_yday - 1) // 7 + 1:02d}"
        document = operator_document(self.server, f"leaderboards/pvp_arena_2_{season}/scores/{cid}") or {}
        return document.get("score", 1000)

    def settled(self, game):
        """Plays on until the battle's result has come, and closes it. Answers the arena's state by then."""
        deadline = time.monotonic() + ANSWER
        while (state := game.ask("arena state"))["result"]["pending"] or state["records"] == 0:
            self.assertLess(time.monotonic(), deadline, "the battle's result never came")
            game.do("run 0.5")
        return state

    def leave(self, game):
        game.do("tap Close", "run 3")
        self.assertFalse(game.ask("arena state")["arena"], "the result's Close did not leave the arena")

    def fight(self, game, how, opponent=None):
        """One battle, ended that way: its state at the end, and once settled. It lasts as long as the quickest battle
        can, by the server's clock, which believes no win that came sooner."""
        game.ask(f"arena challenge {opponent}" if opponent else "arena fight")
        time.sleep(SHORTEST_ARENA_BATTLE)
        ended = game.ask(f"arena end {how}")
        return ended, self.settled(game)



class ArenaBattles(ArenaDevices):
    """Two devices against one server: arena battles against the other player's snapshot and the NPCs, settled once
    each by the server, and the operator's damage scale taking hold in a running battle."""

    def test_each_end_spends_a_ticket_pays_moves_the_points_and_logs_once(self):
        with self.device("a") as a, self.device("b") as b:
            self.sign_in(a, "keeper")
            keeper = self.cid_of(a)
            self.sign_in(b, "striker")
            striker = self.cid_of(b, [keeper])

            # Alone on the arena's board, the striker meets an NPC, and beats it.
            before = b.ask("arena state")
            ended, won = self.fight(b, "win")
            self.assertTrue(ended["opponent"]["pid"].startswith("NPC_"), ended["opponent"])
            self.assertEqual(ended["tickets"], before["tickets"] - 1, "the ticket is spent as the battle ends")
            self.assertTrue(ended["result"]["open"] and ended["result"]["pending"])
            self.assertEqual(won["coins"], before["coins"] + 200)
            self.assertEqual(won["records"], before["records"] + 1)
            self.assertTrue(won["lastRecord"]["isWin"])
            self.assertGreater(won["score"], 1000)
            self.assertEqual(self.points_on_server(striker), won["score"])
            self.leave(b)

            # Then the keeper's own snapshot, chosen on the power board once a battle of his own has put him on the
            # arena's; a loss.
            self.fight(a, "win")
            self.leave(a)
            deadline = time.monotonic() + ANSWER
            while not self.power_of(keeper):
                self.assertLess(time.monotonic(), deadline, "the keeper's power never reached the board")
                a.do("run 0.5")
            ended, lost = self.fight(b, "loss", keeper)
            self.assertEqual(ended["opponent"]["pid"], operator_document(self.server, self.power_board(keeper))["pid"])
            self.assertEqual(ended["tickets"], won["tickets"] - 1)
            self.assertEqual(lost["coins"], won["coins"] + 100)
            self.assertEqual(lost["records"], won["records"] + 1)
            self.assertEqual(lost["lastRecord"]["pid"], ended["opponent"]["pid"])
            self.assertFalse(lost["lastRecord"]["isWin"])
            self.assertLess(lost["score"], won["score"])
            self.assertEqual(self.points_on_server(striker), lost["score"])
            self.leave(b)

            # The clock runs out: the share of health left decides, and it is settled like any other end.
            ended, timed = self.fight(b, "timeout")
            self.assertEqual(ended["tickets"], lost["tickets"] - 1)
            self.assertEqual(timed["records"], lost["records"] + 1)
            won_on_time = timed["lastRecord"]["isWin"]
            self.assertEqual(timed["coins"], lost["coins"] + (200 if won_on_time else 100))
            self.assertEqual(timed["score"] > lost["score"], won_on_time)
            self.assertEqual(self.points_on_server(striker), timed["score"])
            self.leave(b)

            # Each battle was logged once, however long one waits.
            b.do("run 5")
            self.assertEqual(b.ask("arena state")["records"], timed["records"])

    def test_a_silent_server_leaves_the_result_counting_and_closable_after_15_seconds(self):
        # At real speed: on the virtual clock each frame would wait for the answer that the server never sends.
        with Game(self.root / "a", server=self.proxy) as a:
            self.sign_in(a, "quiet")
            before = a.ask("arena state")
            a.ask("arena fight")
            self.proxy.lose_request = ("call", "submitArenaResult")
            ended = a.ask("arena end win")
            self.assertEqual(ended["tickets"], before["tickets"] - 1)
            self.assertTrue(ended["result"]["pending"])
            self.assertTrue(Player(a).find(r"Counting(\[-\])?"), "the result does not say that it is counting")
            a.do("back", "run 1")
            self.assertTrue(a.ask("arena state")["result"]["open"], "the counting result closed")
            a.do("run 15")
            self.assertFalse(a.ask("arena state")["result"]["pending"])
            self.assertTrue(Player(a).find(r"Counting(\[-\])?"))
            self.assertTrue(self.proxy.lost, "the result was never submitted")
            self.leave(a)

    @staticmethod
    def until_scaled(game, scale):
        """Plays on in short steps until the operator's damage scale has come from the server, which pushes it in real
        time: the virtual clock's battle plays on meanwhile."""
        deadline = time.monotonic() + ANSWER
        while (state := game.ask("arena state"))["damageScale"] != scale:
            if time.monotonic() > deadline:
                raise Failure(f"the damage scale {scale} never came: {state}")
            game.do("run 0.05")
        return state

    def test_an_operators_damage_scale_takes_hold_in_a_running_battle(self):
        with self.device("a") as a:
            self.sign_in(a, "scaled")
            a.do('set config/arena {"damageScale": 0.02}')
            self.until_scaled(a, 0.02)
            start = a.ask("arena fight")
            self.assertAlmostEqual(start["damageScale"], 0.02, places=5)
            # The damage is compared by the game's own seconds, each window at least three of them long.
            def after_game_seconds(since, seconds):
                deadline = time.monotonic() + 120
                while True:
                    a.do("run 1")
                    state = a.ask("arena state")
                    if state["clock"] - since["clock"] >= seconds or not state["fighting"]:
                        return state
                    self.assertLess(time.monotonic(), deadline, "the battle's clock stood still")

            early = after_game_seconds(start, 3)
            slow = (start["enemy"]["hp"] - early["enemy"]["hp"]) / (early["clock"] - start["clock"])
            a.do('set config/arena {"damageScale": 1}')
            middle = self.until_scaled(a, 1)
            self.assertEqual(middle["damageScale"], 1)
            self.assertTrue(middle["fighting"], "the battle ended before the change")
            late = after_game_seconds(middle, 3)
            dealt = middle["enemy"]["hp"] - late["enemy"]["hp"] if late["fighting"] else middle["enemy"]["hp"]
            fast = dealt / (late["clock"] - middle["clock"])
            self.assertGreater(fast, 5 * max(slow, 1), f"damage of {slow:.0f} a game second, then {fast:.0f}")


class ArenaAfterAnotherQuits(ArenaDevices):
    """A shared server on its own clock: another player's device signs in and quits, and the one still playing fights
    in the arena at once, by the script's command and by the arena's quick match, as a player taps it."""

    def setUp(self):
        SystemTest.setUp(self)
        self.server = self.enterContext(Server(self.root / "server", now="2026-03-02T11:00:05Z"))
        self.proxy = Proxy(self.server)

    def another_signs_in_and_quits(self, name, known):
        with self.device(name) as other:
            self.sign_in(other, name)
            known.append(self.cid_of(other, known))

    def test_a_battle_begins_at_once_after_another_players_device_quits(self):
        with self.device("a") as a:
            self.sign_in(a, "stayer")
            known = [self.cid_of(a)]
            self.another_signs_in_and_quits("leaver", known)
            ended, settled = self.fight(a, "win")
            self.assertTrue(ended["result"]["open"], ended)
            self.assertEqual(settled["records"], 1)
            self.leave(a)

            # The day's first win is told in a dialog over the arena's window, which stays open.
            deadline = time.monotonic() + ANSWER
            while not Player(a).find("/UIChoicePopup/Window/LeftBtn=.*"):
                self.assertLess(time.monotonic(), deadline, "the first win of the day was never told")
                a.do("run 0.5")
            self.dismiss_dialogs(a)
            if not Player(a).find("/UIArena/Mine/QuickMatch=.*"):
                a.do("guide 81", "open UIArena", "run 1")
            if Player(a).find("/InfoOk=.*"):
                a.do("tap InfoOk", "run 0.5")
            self.another_signs_in_and_quits("quitter", known)
            on_screen(a, "tap QuickMatch")
            self.until_state(a, "arena state", lambda state: state["fighting"], "the quick match's battle", ANSWER)
            ended = a.ask("arena end win")
            self.assertTrue(ended["result"]["pending"] or ended["result"]["open"], ended)
            self.assertEqual(self.settled(a)["records"], 2)
            self.leave(a)

    def dismiss_dialogs(self, game):
        """Confirms what a battle's answer told over the arena's window, as the day's first win."""
        for _ in range(5):
            if not Player(game).find("/UIChoicePopup/Window/LeftBtn=.*"):
                return
            game.do("tap UIChoicePopup/Window/LeftBtn", "run 1")

    def test_a_new_week_shows_its_starting_points_before_its_first_battle(self):
        with self.device("a") as a:
            self.sign_in(a, "weekly")
            self.cid_of(a)
            self.fight(a, "win")
            self.leave(a)
            self.dismiss_dialogs(a)
            self.assertGreater(a.ask("arena state")["score"], 1000)
            self.assertTrue(Player(a).find("/UIArena/Mine/MyRow/MyPoint=1,0[1-9].*"), "last week's points")

            # The week ends with the arena's window open: it shows the new week's board and its starting points.
            self.server.clock({"now": "2026-03-09T00:10:00Z"})
            a.do("pause", "run 1", "resume", "run 2")
            self.until_state(a, "arena state", lambda state: state["score"] == 1000, "the new week's points", ANSWER)
            self.assertTrue(Player(a).find("/UIArena/Mine/Season=2026.03.09 ~ 03.15"))
            self.assertTrue(Player(a).find("/UIArena/Mine/MyRow/MyPoint=1,000"), "the new week's points are shown")

            # Opened again, the same.
            Player(a).close_popups()
            a.do("guide 81", "open UIArena", "run 3")
            self.assertEqual(a.ask("arena state")["score"], 1000)
            self.assertTrue(Player(a).find("/UIArena/Mine/MyRow/MyPoint=1,000"))

    def until_state(self, game, ask, holds, what, seconds):
        deadline = time.monotonic() + seconds
        while not holds(state := game.ask(ask)):
            self.assertLess(time.monotonic(), deadline, f"{what}: {state}")
            game.do("run 0.5")
        return state


class ArenaRecordsAndRewards(ArenaDevices):
    """Two devices against one server: the defender sees who attacked him and takes revenge from his records, the
    day's limit for one opponent refuses, and each of the arena's rewards is paid once, by mail."""

    def on_the_boards(self, game, cid):
        """A first battle puts the player on the arena's board, and his hero on the power board."""
        self.fight(game, "win")
        self.leave(game)
        deadline = time.monotonic() + ANSWER
        while not self.power_of(cid):
            self.assertLess(time.monotonic(), deadline, "the power never reached the board")
            game.do("run 0.5")

    def open_arena(self, game):
        Player(game).close_popups()
        game.do("guide 81", "open UIArena", "run 2")
        Player(game).tap("InfoOk")
        game.do("run 0.5")

    def test_the_defender_sees_the_attack_takes_revenge_and_the_days_limit_refuses(self):
        with self.device("a") as a, self.device("b") as b:
            self.sign_in(a, "keeper")
            keeper = self.cid_of(a)
            self.sign_in(b, "striker")
            striker = self.cid_of(b, [keeper])
            a.do("set config/arena/challengeLimit 1", "run 1")
            self.on_the_boards(a, keeper)
            self.on_the_boards(b, striker)

            # The striker challenges the keeper once, which the day's limit of one allows, and wins.
            ended, _ = self.fight(b, "win", keeper)
            attacker = operator_document(self.server, self.power_board(striker))["pid"]
            self.assertEqual(ended["opponent"]["pid"], operator_document(self.server, self.power_board(keeper))["pid"])
            self.leave(b)
            refused = b.ask(f"arena challenge {keeper}")
            self.assertEqual(refused["refused"], {"ok": False, "count": 1, "limit": 1}, "the second challenge")
            self.assertFalse(refused["arena"])

            # The keeper finds the attack among his records and takes revenge from there, through the arena's screens.
            before = a.ask("arena state")
            self.open_arena(a)
            # The drive's own taps, which wait for a stage's result that the battle behind the arena opens over it at
            # any moment: a touch under that result would be lost.
            a.do("tap SideTabs/Tab1")
            deadline = time.monotonic() + ANSWER
            while not Player(a).find(r"\[Defense\] .*"):
                self.assertLess(time.monotonic(), deadline, "the attack is not among the defender's records: " +
                                str([each["text"] for each in Player(a).find("RecordObj/.*")]))
                a.do("run 0.5")
            revenge = Player(a).find("/RecordObj/.*/ChallengeBtn=.*")
            self.assertTrue(revenge, "no revenge button")
            a.do(f'tap "{revenge[-1]["path"]}"', 'until "Take revenge on this opponent?" 30')
            fight = Player(a).find("/UIChoicePopup/Window/.*=Fight")
            self.assertTrue(fight, "the revenge was not asked to confirm")
            a.do(f'tap "{fight[-1]["path"]}"')
            # The attacker is looked up, the server allows the day's challenge, and the match is made.
            deadline = time.monotonic() + 180
            while not (state := a.ask("arena state"))["fighting"]:
                # The arena's state goes with the failure: whether the arena was still open, and its opponent.
                self.assertLess(time.monotonic(), deadline, f"the revenge never began: {state}, " +
                                str([each["text"] for each in a.ask("widgets") if each["text"]][-8:]))
                a.do("run 0.5")
            self.assertEqual(state["opponent"]["pid"], attacker)
            self.assertEqual(state["tickets"], before["tickets"])
            time.sleep(SHORTEST_ARENA_BATTLE)
            a.ask("arena end win")
            settled = self.settled(a)
            self.assertEqual(settled["lastRecord"]["pid"], attacker)
            self.assertEqual(settled["tickets"], before["tickets"] - 1)

    def test_the_first_win_the_daily_best_rank_and_weekly_rewards_each_pay_once_by_mail(self):
        with self.device("a") as a:
            self.sign_in(a, "payee")
            cid = self.cid_of(a)
            # Last week's board, which the server pays at its next arena call, and the day's reward switched on.
            last_week = datetime.utcnow() - timedelta(days=7)
            monday = last_week - timedelta(days=last_week.weekday())
            season = f"{monday.year}W{(monday.timetuple().tm_yday - 1) // 7 + 1:02d}"
            operator_document(self.server, f"leaderboards/pvp_arena_2_{season}/scores/{cid}",
                              {"pid": "pidPayee", "score": 1500})
            a.do(f"set arena_payouts/1/{season} null", 'set config/arenaDaily {"enabled": true, "minRanked": 1}',
                 "run 1")

            # The day's first win, and the week's first place among players, pay by mail.
            self.fight(a, "win")
            self.leave(a)
            mails = f"mailbox/{cid}/mails"
            day = datetime.utcnow().strftime("%Y%m%d")
            for mail in (f"arena_week_{season}", f"arena_firstwin_{day}"):
                self.assertTrue(operator_document(self.server, f"{mails}/{mail}"), f"no {mail}")
            # Among ten NPCs the player's first place of the week is in a band, which pays its diamonds.
            now = datetime.utcnow()
            this_monday = now - timedelta(days=now.weekday())
            this_week = f"{this_monday.year}W{(this_monday.timetuple().tm_yday - 1) // 7 + 1:02d}"
            best = [f"arena_best_{this_week}_{diamonds}" for diamonds in (300, 100, 50)
                    if operator_document(self.server, f"{mails}/arena_best_{this_week}_{diamonds}")]
            self.assertEqual(len(best), 1, "the best rank's band")

            # The day's reward is claimed in the arena's window, and found in the mailbox.
            self.open_arena(a)
            deadline = time.monotonic() + ANSWER
            while not operator_document(self.server, f"{mails}/arena_dailyclaim_{day}"):
                self.assertLess(time.monotonic(), deadline, "the day's reward was never claimed: " +
                                str([each["text"] for each in Player(a).find("DailyRewardObj/.*")]))
                # A tap that finds the box not yet up to date looks again first.
                Player(a).tap("DailyRewardBtn")
                a.do("run 1")
            self.assertTrue(Player(a).find("DailyRewardBtn/.*=Claimed"), "the box does not say it was claimed")
            Player(a).close_popups()
            self.assertGreaterEqual(self.claim_all(a), 1000, "the first win's 1,000 diamonds and the rest")
            # Claimed, as the server keeps them.
            paid = {mail: operator_document(self.server, f"{mails}/{mail}")
                    for mail in (f"arena_week_{season}", f"arena_firstwin_{day}", f"arena_dailyclaim_{day}", *best)}
            self.assertEqual({mail: document.get("status") for mail, document in paid.items()},
                             dict.fromkeys(paid, 1))

            # Again: another win and the day's box, and the week's payout asked for at each call, send nothing anew.
            self.fight(a, "win")
            self.leave(a)
            self.open_arena(a)
            Player(a).tap("DailyRewardBtn")
            a.do("run 3")
            self.assertTrue(Player(a).find("DailyRewardBtn/.*=Claimed"))
            Player(a).close_popups()
            for mail, first in paid.items():
                self.assertEqual(operator_document(self.server, f"{mails}/{mail}"), first, f"{mail} was sent again")



class Week(ArenaDevices):
    """Two devices and one server through a week of the server's clock, each day at 20:00 in UTC+9, when the rift's
    boss is up: both check in to one guild, hit its boss and talk in its chat, fight in the arena, raid the rift and
    play a mini-game. What the server pays for them, day by day and at the week's end, reaches both mailboxes once, the
    boards hold both, and both devices' saves come back whole."""

    MONDAY = datetime.fromisoformat("2026-03-02T11:00:05+00:00")  # 20:00:05 in UTC+9.
    DAYS = 7

    def setUp(self):
        SystemTest.setUp(self)
        self.server = self.enterContext(Server(self.root / "server", now=self.MONDAY.strftime("%Y-%m-%dT%H:%M:%SZ")))
        self.proxy = Proxy(self.server)

    @staticmethod
    def week_season(day):
        monday = day - timedelta(days=day.weekday())
        return f"{monday.year}W{(monday.timetuple().tm_yday - 1) // 7 + 1:02d}"

    def to_day(self, games, day):
        """Moves the server's clock on to that day's evening. Each game learns of it on coming back to the front, and
        turns its own day when it next looks at the date: when it next saves its goods, every 10 s of play, or at the
        cloud save's check every 300 s."""
        self.server.clock({"now": day.strftime("%Y-%m-%dT%H:%M:%SZ")})
        for game in games:
            game.do("pause", "run 1", "resume", "run 2")
            game.ask("account")
        for game, name in zip(games, ("a", "b")):
            # Within 10 s of play, at the goods' save, or at the latest at the cloud save's 300 s.
            deadline = time.monotonic() + 360
            while (turned := json.loads((self.root / name / "preferences.dat").read_text()).get(
                    "Local_LastDailyResetDate")) != day.strftime("%Y%m%d"):
                popups = sorted({each["path"].split("/Panel-Popup/")[1].split("/")[0] for each in game.ask("widgets")
                                 if "/Panel-Popup/" in each["path"]})
                self.assertLess(time.monotonic(), deadline, f"{name}'s new day: still {turned}, {game.ask('account')}, "
                                f"popups {popups}")
                self.save(game)

    def until_state(self, game, ask, holds, what, seconds=60):
        deadline = time.monotonic() + seconds
        while not holds(state := game.ask(ask)):
            self.assertLess(time.monotonic(), deadline, f"{what}: {state}")
            game.do("run 1")
        return state

    @staticmethod
    def confirm_dialogs(game):
        """Confirms the dialogs that an answer of the server left open over the battle, as the player would."""
        for _ in range(5):
            if not Player(game).find("/InformationPopup/Window/Confirm=.*"):
                return
            game.do("tap InformationPopup/Window/Confirm", "run 0.5")

    def mail(self, cid, mail):
        """The mail of that id in the player's mailbox, as the server keeps it, or None."""
        return operator_document(self.server, f"mailbox/{cid}/mails/{mail}") or None

    def test_two_players_share_a_guild_the_arena_the_rift_and_a_mini_game_for_a_week_and_keep_their_saves(self):
        start = int(self.MONDAY.timestamp() * 1000)
        end = int((self.MONDAY + timedelta(days=self.DAYS - 1, hours=-1)).timestamp() * 1000)
        event = {"enabled": True, "eventId": "week", "start": start - 3_600_000, "end": end, "currencyKey": 2505,
                 "games": {"treechop": {"enabled": True, "perRun": {"per": 1, "max": 100}, "rankKey": 2,
                                        "dailyRank": [{"from": 1, "to": 0, "count": 5}],
                                        "rank": [{"from": 1, "to": 0, "count": 500}],
                                        "goals": [{"total": 5, "count": 7}]}}}
        # The guild's daily reward comes once both have checked in, to both.
        tuning = json.loads((pathlib.Path(__file__).resolve().parents[2] / "data/seed/config/guild.json").read_text())
        tuning["checkIn"]["tiers"] = [{"n": 2, "dia": 30, "minutes": 0}]
        with self.device("a") as a, self.device("b") as b:
            games = (a, b)
            self.sign_in(a, "founder")
            founder = self.cid_of(a)
            self.sign_in(b, "member")
            member = self.cid_of(b, [founder])
            a.do(f"set config/guild {json.dumps(tuning)}", f"set config/minigames {json.dumps(event)}", "run 2")
            for game in games:
                # An armor as well: a save with this many diamonds and not one item looks damaged to the cloud save,
                # which keeps the cloud's copy instead.
                game.do(f"stage {GUILD_STAGE}", f"grant {DIAMOND} 20000", f"grant {ARMOR} 1", "run 3")
                game.ask("guild refresh")
            self.assertEqual(a.ask('guild create "Week Guild"')["word"], "ok")
            self.assertEqual(b.ask('guild join "week guild"')["word"], "ok")
            scores = [None, None]
            rift_tickets = None
            for day in range(self.DAYS):
                now = self.MONDAY + timedelta(days=day)
                if day:
                    self.to_day(games, now)
                    # The rift's own cycle, which began at 04:00, gives back its tickets when the rift next looks.
                    for game in games:
                        self.until_state(game, "rift state", lambda state: state["tickets"] == rift_tickets,
                                         f"day {day}: the rift's new cycle")
                for game in games:
                    self.assertEqual(game.ask("guild checkin")["word"], "ok", f"day {day}")
                    self.assertEqual(game.ask("guild checkin")["word"], "done", f"day {day}: a second check-in")
                    self.assertEqual(game.ask("guild boss 200000")["word"], "ok", f"day {day}")
                seen = [self.until_state(game, "guild refresh", lambda state: state["pending"] == 0, "the boss's hit")
                        for game in games]
                for game in games:  # The hit's answer, shown in a dialog outside the guild's window until confirmed.
                    self.confirm_dialogs(game)
                self.assertEqual(seen[0]["gid"], seen[1]["gid"])

                a.ask("chat channel guild")
                # The guild's channel listens from a moment after the guild is known, and again 5 s after a lost
                # connection; until then a line stays in the input, as the player sees it, to be sent again.
                self.until_state(a, f'chat send "day {day}"', lambda state: state["input"] == "",
                                 f"day {day}: the guild's channel takes the line")
                b.ask("chat channel guild")
                self.until_state(b, "chat lines", lambda state: f"day {day}" in [line["text"] for line in state["lines"]],
                                 f"day {day}'s line in the other member's chat")

                # They take turns in the arena, each battle settled and logged once.
                fighter = games[day % 2]
                before = fighter.ask("arena state")
                _, won = self.fight(fighter, "win")
                self.assertEqual(won["records"], before["records"] + 1, f"day {day}: the battle is logged once")
                self.assertGreater(won["score"], before["score"], f"day {day}: a win raises the points")
                self.leave(fighter)
                scores[fighter is b] = won["score"]

                for game in games:
                    raid = self.until_state(game, "rift state", lambda state: state["phase"] == "boss" and state["tickets"] > 0,
                                            f"day {day}: the rift's boss and the day's tickets")
                    rift_tickets = rift_tickets or raid["tickets"]
                    hit = game.ask("rift raid")
                    self.assertEqual(hit["tickets"], raid["tickets"] - 1, f"day {day}: a raid takes a ticket: {hit}")
                    self.assertFalse(hit["unsent"], hit)
                    self.confirm_dialogs(game)  # The raid's result.
                    if day < self.DAYS - 1:
                        self.assertTrue(game.ask("minigame play 12")["saved"], f"day {day}: the mini-game's run")
                for game in games:
                    self.save(game)

            # The week's end: what the server pays by mail has come to both, once.
            last = self.MONDAY + timedelta(days=self.DAYS)
            self.to_day(games, last)
            for game in games:
                game.ask("guild refresh")
                game.ask("arena state")
                game.ask("rift state")
                game.do("run 3")
            gid = a.ask("guild state")["gid"]
            evenings = [int((self.MONDAY + timedelta(days=day)).timestamp() * 1000) for day in range(self.DAYS)]
            for cid in (founder, member):
                # Each day's: the guild's check-in tier (KST days), the rift's season (days that begin at 04:00 KST)
                # and the mini-game's daily board, but for the last evening, on which nobody played it.
                for day, evening in enumerate(evenings):
                    self.assertTrue(self.mail(cid, f"guild_ci_{gid}_{(evening + 9 * 3_600_000) // 86_400_000}_0"),
                                    f"day {day}: the guild's check-in reward")
                    self.assertTrue(self.mail(cid, f"rift_D{(evening + 5 * 3_600_000) // 86_400_000}"),
                                    f"day {day}: the rift's reward")
                    kst = (self.MONDAY + timedelta(days=day, hours=9)).strftime("%Y%m%d")
                    if day < self.DAYS - 1:
                        self.assertTrue(self.mail(cid, f"mg_day_week_treechop_{kst}"),
                                        f"day {day}: the mini-game's daily rank reward")
                for mail in ("mg_rank_week_treechop", "mg_goal_week_treechop"):
                    self.assertTrue(self.mail(cid, mail), f"the mini-game's final rewards: {mail}")
            season = self.week_season(self.MONDAY)
            for cid, score in zip((founder, member), scores):
                self.assertTrue(self.mail(cid, f"arena_week_{season}"), "the arena's weekly reward")
                board = operator_document(self.server, f"leaderboards/pvp_arena_2_{season}/scores/{cid}")
                self.assertEqual(board["score"], score, "the arena's board holds the week's last points")

            # Both claim all in the mailbox: each mail pays once, and a second claim finds nothing.
            for game in games:
                self.confirm_dialogs(game)
                self.assertGreater(self.claim_all(game), 0)
                self.assertEqual(self.claim_all(game), 0, "nothing is paid twice")
                self.save(game)
            kept = [game.ask("account") for game in games]

        # Both devices start again on their own disks, and keep what they had.
        for name, was in zip(("a", "b"), kept):
            folder = self.root / name
            for file in folder.glob("*.json"):
                json.loads(file.read_text())
            with self.device(name) as game:
                game.do(*ENTER)
                self.assert_kept(game.ask("account"), was)
                self.assertEqual(game.ask("account")["diamonds"], was["diamonds"])
        saves = operator_get(self.server, "saves")
        for cid, was in zip((founder, member), kept):
            self.assertGreaterEqual(saved_account(saves[cid])["diamonds"], was["diamonds"], "the cloud save")


if __name__ == "__main__":
    unittest.main()
