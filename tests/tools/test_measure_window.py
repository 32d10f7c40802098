"""The window script's presses leave the game as they said, however late the game takes their clicks."""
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


class PressTest(unittest.TestCase):
    def press(self, lag, settle):
        game = SleepyGame(lag)
        run = object.__new__(measure_window.Run)
        run.screen = game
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
        run = object.__new__(measure_window.Run)
        run.screen = game
        with mock.patch.object(measure_window.time, "monotonic", game.monotonic), \
                mock.patch.object(measure_window.time, "sleep", game.sleep), \
                self.assertRaisesRegex(SystemExit, "what was awaited: the sleep screen on :0"):
            run.press(measure_window.SLEEP, (measure_window.HUD_BAR,), (measure_window.SLEEP_CARD,), tries=2,
                      what="the sleep screen")



if __name__ == "__main__":
    unittest.main()
