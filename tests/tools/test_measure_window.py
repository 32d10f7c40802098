"""The window script's presses leave the game as they said, however late the game takes their clicks."""
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
from importlib.machinery import SourceFileLoader
from importlib.util import module_from_spec, spec_from_loader
from pathlib import Path
from unittest import mock

ROOT = Path(__file__).resolve().parents[2]
_loader = SourceFileLoader("measure_window", str(ROOT / "scripts" / "measure-window"))
measure_window = module_from_spec(spec_from_loader("measure_window", _loader))
_loader.exec_module(measure_window)


class SleepyGame:
    """A battle whose sleep button puts it to sleep and whose sleep screen a click anywhere wakes, taking each click
    `lag` seconds after it came, and showing each change at once. Time is its own."""

    def __init__(self, lag):
        self.lag = lag
        self.now = 0.0
        self.asleep = False
        self.pending = []
        self.display = ":0"
        self.clicks = 0

    def monotonic(self):
        self.now += 0.05
        self.take()
        return self.now

    def sleep(self, seconds):
        self.now += seconds
        self.take()

    def take(self):
        while self.pending and self.pending[0] <= self.now:
            self.pending.pop(0)
            self.asleep = not self.asleep

    def click(self, where):
        self.clicks += 1
        self.pending.append(self.now + self.lag)

    def shows(self, *probes):
        return (measure_window.SLEEP_CARD in probes) == self.asleep


class Living:
    """A game's process that has not ended."""

    def poll(self):
        return None


def run_on(screen):
    run = object.__new__(measure_window.Run)
    run.screen, run.game, run.together, run.log, run.started = screen, Living(), None, None, 0.0
    return run


class PressTest(unittest.TestCase):
    def press(self, lag, settle):
        game = SleepyGame(lag)
        run = run_on(game)
        with mock.patch.object(measure_window.time, "monotonic", game.monotonic), \
                mock.patch.object(measure_window.time, "sleep", game.sleep):
            run.press(measure_window.SLEEP, (measure_window.HUD_BAR, measure_window.EXP_TEXT),
                      (measure_window.SLEEP_CARD, measure_window.NIGHT), tries=12, settle=settle)
            # Whatever the game had still to take.
            game.sleep(60)
        return game

    def test_the_sleep_button_leaves_the_game_asleep_when_its_clicks_come_late(self):
        # A click taken within the 5 s that a press waits, one taken after them, so that the press clicks again
        # before the first shows, and one later than the second's wait as well.
        for lag in (0.5, 6, 12):
            with self.subTest(lag=lag):
                game = self.press(lag, measure_window.SLEEP_SETTLES)
                self.assertTrue(game.asleep)
                self.assertFalse(game.pending)

    def test_a_click_that_only_wakes_the_game_again_is_not_made_where_the_first_was_taken_in_time(self):
        self.assertEqual(self.press(0.5, measure_window.SLEEP_SETTLES).clicks, 1)

    def test_a_press_that_never_shows_its_screen_says_which(self):
        game = SleepyGame(0.5)
        game.click = lambda where: None
        run = run_on(game)
        with mock.patch.object(measure_window.time, "monotonic", game.monotonic), \
                mock.patch.object(measure_window.time, "sleep", game.sleep), \
                self.assertRaisesRegex(SystemExit, "what was awaited: the sleep screen on :0"):
            run.press(measure_window.SLEEP, (measure_window.HUD_BAR,), (measure_window.SLEEP_CARD,), tries=2,
                      what="the sleep screen")


class Blank:
    """A display that never shows what is awaited."""
    display = ":0"
    env = os.environ

    def shows(self, *probes):
        time.sleep(0.05)
        return False


class EndedGameTest(unittest.TestCase):
    """A game that ends while the script waits on it is told at once, with its status and its last error lines."""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = Path(scratch.name)

    def game(self, script):
        # A file of its own for each: a game still starting would read the next one's.
        path = self.folder / f"game-{len(list(self.folder.glob('game-*')))}"
        path.write_text("#!/bin/sh\n" + script)
        path.chmod(0o755)
        return path

    def test_an_ended_game_is_told_with_its_status_and_the_end_of_its_error_output(self):
        lines = "".join(f"echo line {number} >&2\n" for number in range(1, 13))
        ended = self.game(lines + "exit 1\n")
        run = measure_window.Run(Blank(), self.folder / "data", ended, log=self.folder / "game.log")
        began = time.monotonic()
        with self.assertRaises(measure_window.GameEnded) as told:
            run.wait_for(measure_window.LOGO, limit=60, what="the title")
        self.assertLess(time.monotonic() - began, 30)
        message = str(told.exception)
        self.assertIn("exited with status 1", message)
        self.assertIn("line 12", message)
        self.assertIn(f"line {13 - measure_window.ERROR_LINES}", message)
        self.assertNotIn(f"line {12 - measure_window.ERROR_LINES}\n", message + "\n")
        self.assertIn("line 1\n", (self.folder / "game.log").read_text())

    def test_a_killed_game_and_a_silent_one_are_told_as_such(self):
        for script, told in (("kill -9 $$\n", "killed by signal 9"), ("exit 3\n", "status 3, "), ):
            with self.subTest(told=told):
                run = measure_window.Run(Blank(), self.folder / "data", self.game(script), log=self.folder / "game.log")
                with self.assertRaisesRegex(measure_window.GameEnded, told):
                    run.pause(30)

    def test_games_started_together_stop_waiting_once_one_has_ended(self):
        together = threading.Event()
        living = measure_window.Run(Blank(), self.folder / "a", self.game("exec sleep 60\n"), together=together)
        self.addCleanup(living.close)
        ended = measure_window.Run(Blank(), self.folder / "b", self.game("exit 1\n"), together=together)
        with self.assertRaises(measure_window.GameEnded):
            ended.pause(30)
        with self.assertRaises(measure_window.Abandoned):
            living.wait_for(measure_window.LOGO, limit=60)
        self.assertIsNone(living.game.poll())


class Looks:
    """A window that shows each of `shown` in turn, one a look, and the last from then on."""
    display = ":0"

    def __init__(self, *shown):
        self.shown = list(shown)

    def shows(self, *probes):
        asleep = self.shown.pop(0) if len(self.shown) > 1 else self.shown[0]
        return asleep == "sleep screen"


class SleepScreenTest(unittest.TestCase):
    def test_a_look_that_falls_on_a_flash_looks_again_and_a_lasting_other_screen_is_never_the_sleep_screen(self):
        cases = [(("sleep screen",), True), (("flash", "flash", "sleep screen"), True), (("battle",), False),
                 (("battle",) * 20 + ("sleep screen",), False)]
        for shown, asleep in cases:
            with self.subTest(shown=shown), mock.patch.object(measure_window.time, "sleep", lambda seconds: None):
                self.assertEqual(measure_window.shows_sleep_screen(Looks(*shown)), asleep)


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xprop"), "needs Xvfb and xprop")
class DisplayTest(unittest.TestCase):
    def test_a_display_stays_up_as_its_clients_come_and_go(self):
        # A server that starts itself again when its last client leaves refuses whoever connects meanwhile, and forgets
        # what the last client set: a mark on the root window is still there once the client that set it has gone.
        display = next(f":{number}" for number in range(9900, 10000) if not Path(f"/tmp/.X{number}-lock").exists())
        servers = measure_window.open_displays([display], "64x64")
        self.addCleanup(measure_window.close_displays, servers)
        subprocess.run(["xprop", "-root", "-display", display, "-f", "MEASURE_MARK", "8s", "-set", "MEASURE_MARK",
                        "kept"], check=True)
        for _ in range(3):
            read = subprocess.run(["xprop", "-root", "-display", display, "MEASURE_MARK"], capture_output=True,
                                  text=True, check=True)
            self.assertIn('"kept"', read.stdout)

    def test_a_display_that_another_server_holds_is_refused(self):
        display = next(f":{number}" for number in range(9900, 10000) if not Path(f"/tmp/.X{number}-lock").exists())
        servers = measure_window.open_displays([display], "64x64")
        self.addCleanup(measure_window.close_displays, servers)
        with self.assertRaisesRegex(SystemExit, f"no X server of our own on {display}"):
            measure_window.open_displays([display], "64x64")


if __name__ == "__main__":
    unittest.main()
