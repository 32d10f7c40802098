#!/usr/bin/env python3
"""The operator's console in a real browser: Debian's chromium without a display, driven through selenium and
Debian's chromedriver, against a real server and the real game.

VORLANE_SHOTS=DIR also saves a picture of each page there, as docs/console.md shows them."""
import json
import os
import pathlib
import subprocess
import tempfile
import time
import unittest
import urllib.request

from drive import BIN, START, Game, Server
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
# Seconds that a page or the game may take on a loaded machine.
PATIENCE = int(os.environ.get("CONSOLE_PATIENCE", 120))
OPERATORS = {"mina": ("operator", "mina's long secret"), "vic": ("viewer", "vic's long secret"),
             "ada": ("admin", "ada's long secret")}
# The play script that makes the player whom the console finds, by the name that it claims.
PLAYER_SCRIPT = pathlib.Path(__file__).parents[1] / "play/console_player.drive"
PLAYER = "Consola7"


def hash_secret(secret):
    done = subprocess.run([BIN / "vorlane-server", "--hash-secret"], input=secret + "\n", capture_output=True,
                          text=True, check=True)
    return done.stdout.strip()


def start_console(test, operators):
    """Gives `test` a server whose settings name `operators` (`root`, `server`) and a headless browser (`browser`),
    each ended with the test."""
    test.root = pathlib.Path(test.enterContext(tempfile.TemporaryDirectory()))
    lines = [f"operator {name} {role} {hash_secret(secret)}" for name, (role, secret) in operators.items()]
    settings = test.root / "server.conf"
    settings.write_text("# the test's operators\n" + "\n".join(lines) + "\n")
    test.server = test.enterContext(Server(test.root / "server", now=START, extra=["--config", settings]))
    test.shots = os.environ.get("VORLANE_SHOTS")

    options = Options()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--window-size=1280,1000",
                     "--hide-scrollbars", f"--user-data-dir={test.root / 'profile'}", "--lang=en-US"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    test.browser = webdriver.Chrome(service=Service(DRIVER), options=options)
    test.addCleanup(test.browser.quit)
    test.browser.set_page_load_timeout(PATIENCE)


def operator_get(server, path):
    request = urllib.request.Request(f"{server.url}/db/{path}.json", headers={"Authorization": f"Bearer {server.TOKEN}"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return json.load(answer)


def hot_time_on_hud(widgets):
    """Whether the HUD's bar of buffs shows those of a running hot time."""
    return any(widget["path"].endswith(("/HotTimeGold", "/HotTimeDrops")) for widget in widgets)


class Console(unittest.TestCase):
    def setUp(self):
        start_console(self, OPERATORS)

    def open(self, page):
        self.browser.get(f"{self.server.url}/console/{page}")

    def find(self, selector):
        try:
            return WebDriverWait(self.browser, PATIENCE).until(
                expected_conditions.presence_of_element_located((By.CSS_SELECTOR, selector)))
        except TimeoutException:
            page = self.browser.find_element(By.TAG_NAME, "body").text
            self.fail(f"{selector} is not on {self.browser.current_url} within {PATIENCE} s; it shows:\n{page[:3000]}")

    def fill(self, form, _button="button[type='submit']", **fields):
        """Fills a form's fields by name and sends it with its button (the first, unless another is named)."""
        for name, value in fields.items():
            field = self.find(f"{form} [name='{name}']")
            if field.tag_name == "select":
                self.browser.execute_script("arguments[0].value = arguments[1]", field, value)
            elif field.get_attribute("type") in ("date", "checkbox"):
                # A date field types in the browser's own order; the script of the test sets it as a page's would.
                if field.get_attribute("type") == "date":
                    self.browser.execute_script("arguments[0].value = arguments[1]", field, value)
                elif field.is_selected() != bool(value):
                    field.click()
            else:
                field.clear()
                field.send_keys(value)
        self.click(f"{form} {_button}")

    def click(self, selector):
        """Clicks and waits for the page that it leads to, so that nothing is found on the page before it."""
        page = self.browser.find_element(By.TAG_NAME, "html")
        self.find(selector).click()
        # Amid the navigation the browser may answer a question about the old page with an error of another kind.
        WebDriverWait(self.browser, PATIENCE, ignored_exceptions=(WebDriverException,)).until(
            expected_conditions.staleness_of(page))

    def notice(self):
        return self.find("#notice").text

    def sign_in(self, name, secret):
        self.browser.delete_all_cookies()
        self.open("")
        self.fill("#signin", name=name, secret=secret)
        self.assertEqual(self.find("#operator").text, name)

    def shot(self, name):
        if self.shots:
            self.browser.save_screenshot(str(pathlib.Path(self.shots) / f"console-{name}.png"))

    def test_an_operator_runs_the_live_game_from_the_browser_and_a_viewer_may_only_look(self):
        game_folder = self.root / "game"
        # A player made by a play script, with a name of his own.
        with Game(game_folder, server=self.server) as game:
            game.do(*[line for line in PLAYER_SCRIPT.read_text().splitlines() if line and not line.startswith("#")])
            self.assertEqual(game.ask("account")["nickname"], PLAYER)

            self.sign_in("mina", OPERATORS["mina"][1])
            self.shot("status")
            self.assertEqual(self.find("#clock-admin").text, "Only an admin moves the clock.")
            self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#clock-form"), [], "an admin's form")
            self.assertIn("SQLite" if os.environ.get("VORLANE_TEST_STORE", "sqlite") == "sqlite" else "PostgreSQL",
                          self.find("#nodes").text)

            # Find him, and send him mail, which reaches his mailbox in the game.
            self.click("nav a[href='/console/players']")
            self.fill("#find", q=PLAYER.lower())
            self.click("#players a")
            self.assertIn(PLAYER, self.find("#summary").text)
            self.fill("#mail-form", title_en="A gift from the console", title_ko="콘솔의 선물", count="300")
            self.assertEqual(self.notice(), "Done.")
            self.shot("player")
            game.do("open UIMail", f'until "A gift from the console" {PATIENCE}', "back", "run 1")
            self.assertFalse(hot_time_on_hud(game.ask("widgets")), "no hot time runs at this hour by itself")

            # A coupon made in the browser and redeemed in the game, whose page then names him.
            self.open("live")
            self.fill("#coupon-form", code="CONSOLE26", count="77", limit="10")
            self.assertEqual(self.notice(), "Done.")
            game.do("tap MenuBtn", f'until "Coupon" {PATIENCE}', "tap Coupon",
                    f'until "Enter your coupon code." {PATIENCE}', "tap PopupInputRow", "type CONSOLE26", "tap Redeem",
                    f'until "Coupon reward sent to your mailbox." {PATIENCE}', "run 1")
            # The game may say so before the server's answer is in: the store is what the console reads.
            deadline = time.monotonic() + PATIENCE
            while operator_get(self.server, "coupon_uses/CONSOLE26") != 1 and time.monotonic() < deadline:
                time.sleep(0.5)
            self.open("live")
            self.click("#coupons a[href*='CONSOLE26']")
            self.assertIn(PLAYER, self.find("#redemptions").text)
            self.shot("coupon")

        # A hot time, scheduled on the calendar before the game's next start, which reads it then.
        self.open("live")
        self.fill("#hottime-form", startDay="2026-03-04", endDay="2026-03-06", allDay=True)
        self.assertEqual(self.notice(), "Done.")
        self.assertIn("hot time", self.find("#calendar").text)

        # A usage event and a spend event from their own forms: the game's reader refuses a counter that it does not
        # count, and takes the rest, which the event hub then shows.
        usage = dict(id="spring", name_en="Spring diamonds", name_ko="봄 다이아", start="2026-03-04", end="2026-03-06",
                     cat="dia", keys="g2, x9", tiers="100 2 50\n1000 2 500")
        self.fill("#usage-form", **usage)
        self.assertIn('"x9" is not a counter', self.notice())
        self.fill("#usage-form", **dict(usage, keys="g2"))
        self.assertEqual(self.notice(), "Done.")
        self.fill("#spend-form", id="march", name_en="March spend", start="2026-03-04", end="2026-03-10",
                  tiers="50000 2 1000")
        self.assertEqual(self.notice(), "Done.")
        for event in ("usage spring", "spend march"):
            self.assertIn(event, self.find("#calendar").text)
        self.assertIn("Spring diamonds", self.find("#usage-events").text)

        # An attendance event and a play-time event of the shipped rows: a row that the game's tables lack is refused
        # and stays in the form, the difference shows what would change, and the calendar shows both.
        attendance = dict(event="attendance", startDay="2026-03-04", endDay="2026-03-10", rows="11001, 11003, 11050",
                          rewards="11003 Attendance_11005")
        self.fill("#attendance-form", _button="#attendance-save", **attendance)
        self.assertIn("attendance/rows/2: the game has no row 11050", self.notice())
        self.assertEqual(self.find("#attendance-form [name='rows']").get_attribute("value"), "11001, 11003, 11050")
        self.fill("#attendance-form", _button="#attendance-preview", **dict(attendance, rows="11001, 11003, 11004"))
        self.assertIn("Attendance_11005", self.find("#attendance-difference").text)
        self.browser.execute_script("document.getElementById('attendance').scrollIntoView()")
        self.shot("live-attendance")
        self.click("#attendance-save")
        self.assertEqual(self.notice(), "Done.")
        self.fill("#attendance-form", _button="#attendance-save", event="playTime", startDay="2026-03-04",
                  endDay="2026-03-05", rows="30001, 30003", rewards="")
        self.assertEqual(self.notice(), "Done.")
        for event in ("attendance event", "play-time event"):
            self.assertIn(event, self.find("#calendar").text)
        self.assertIn("11001, 11003, 11004", self.find("#attendance-events").text)
        self.shot("live")
        with Game(game_folder, server=self.server) as game:
            game.do("enter", "run 3")
            self.assertTrue(hot_time_on_hud(game.ask("widgets")), "the HUD shows the hot time's buffs")
            game.do("tap Shortcuts/Event", f'until "Special Check-in" {PATIENCE}', "run 1", 'tap "Hot Time"',
                    f'until "3/4 ~ 3/6" {PATIENCE}', 'tap "Usage Rewards"', f'until "used 0 / 100" {PATIENCE}',
                    'tap "Spend Rewards"', f'until "Spent 0 / 50,000 KRW" {PATIENCE}', 'tap "Special Check-in"',
                    f'until "Day 3" {PATIENCE}', "run 1")
            labels = [widget.get("text", "") for widget in game.ask("widgets")]
            self.assertNotIn("Day 4", labels, "the special check-in shows the event's three days")
            game.do('tap "Play Time"', f'until "120 min" {PATIENCE}', "run 1")
            labels = [widget.get("text", "") for widget in game.ask("widgets")]
            self.assertNotIn("60 min", labels, "the play-time tab shows the event's two steps")
            game.do("back", "run 1")
            game.ask("account")

        # A tuning edit that the game's reader would not take is refused with the reason; a sound one lands.
        self.open("tuning?path=config/bossFarm")
        self.find("#tuning-form [name='value']").clear()
        self.find("#tuning-form [name='value']").send_keys("[1]")
        self.click("#save")
        self.assertIn("config/bossFarm is not taken: config/bossFarm must be a map", self.notice())
        self.assertEqual(operator_get(self.server, "config/bossFarm/rewardMul"), 2.0)
        self.open("tuning?path=config/bossFarm")
        self.find("#tuning-form [name='value']").clear()
        self.find("#tuning-form [name='value']").send_keys('{"durationSec": 300, "rewardMul": 3.0}')
        self.click("#preview")
        self.assertIn("rewardMul", self.find("#difference .added").text)
        self.shot("tuning")
        self.click("#save")
        self.assertEqual(self.notice(), "Done.")
        # A node that the server's own functions read too is judged by the reader that they share with the game.
        self.open("tuning?path=config/arena")
        self.find("#tuning-form [name='value']").clear()
        self.find("#tuning-form [name='value']").send_keys('{"challengeLimit": 0, "flow": {"resistCap": 1}}')
        self.click("#save")
        self.assertIn("flow/resistCap: it is a number from 0 to 0.99", self.notice())
        self.assertIn("challengeLimit: it is a whole number of 1 or more", self.notice())
        self.assertIn('"challengeLimit": 0', self.find("#tuning-form [name='value']").get_attribute("value"),
                      "the refused edit stays in the form")
        self.shot("tuning-refused")
        self.assertEqual(operator_get(self.server, "config/bossFarm/rewardMul"), 3.0)

        # Each change is in the history, by its operator, and one click undoes the last.
        self.open("history")
        history = self.find("#history").text
        for change in ("db/config/bossFarm", "db/config/hotTimeExtra", "docs/mailbox/", "mina",
                       "db/config/usageRewards/events/spring", "db/config/spendRewards/events/march",
                       "db/coupons/CONSOLE26"):
            self.assertIn(change, history)
        self.shot("history")
        self.click("#history tr[data-id] form button")
        self.assertEqual(self.notice(), "Done.")
        self.assertEqual(operator_get(self.server, "config/bossFarm/rewardMul"), 2.0)
        self.open("boards")
        self.shot("boards")

        # An admin moves the server's clock on: the move is in the history, with the time before and after, and is
        # not to be undone.
        self.sign_in("ada", OPERATORS["ada"][1])
        self.fill("#clock-form", advance="60")
        self.assertEqual(self.notice(), "Done.")
        self.open("history")
        moved = self.find("#history tr[data-id]")
        self.assertIn("clock · server clock", moved.text)
        self.assertIn("2026-03-04 10:", moved.text)
        self.assertIn("cannot be undone", moved.text)
        self.assertEqual(moved.find_elements(By.CSS_SELECTOR, "form"), [], "no undo for a move of the clock")
        self.shot("history-clock")

        # A viewer sees the pages, and the server refuses his write whatever the page offers.
        self.sign_in("vic", OPERATORS["vic"][1])
        self.open("live")
        self.fill("#maintenance-form", active=True)
        self.assertIn("a viewer may look but not change anything", self.notice())
        self.assertIsNone(operator_get(self.server, "maintenance"))
        self.open("history")
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#history form"), [], "no undo for a viewer")

        # In Korean too.
        self.click("a[lang='ko']")
        self.assertEqual(self.find("h1").text, "기록")
        self.shot("history-ko")
        self.maxDiff = None
        # The refused writes' answers are logged as the network's; anything else, a script or style that the policy
        # refused among it, is the pages' fault.
        logged = [entry for entry in self.browser.get_log("browser")
                  if entry["level"] == "SEVERE" and entry["source"] != "network"]
        self.assertEqual(logged, [], "the pages logged errors")


if __name__ == "__main__":
    unittest.main()
