#!/usr/bin/env python3
"""The operator's console and the public pages against a hostile user: in Debian's chromium without a display, driven
through selenium, and by plain requests, against a real server. Texts that hold markup, script or control characters
are shown as text; a page of another site cannot write; a viewer's form is refused; a form sent twice grants once; and
nothing secret reaches a page, a cookie that script reads, or the server's log.

VORLANE_SHOTS=DIR also saves pictures of a page with such texts at a phone's width and a desktop's."""
import datetime
import http.client
import http.server
import json
import pathlib
import re
import threading
import time
import unittest
import urllib.parse
import urllib.request

from drive import START
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait
from test_console import PATIENCE, start_console

OPERATORS = {"mina": ("operator", "mina's long secret"), "vic": ("viewer", "vic's long secret")}
# Texts as a player or an operator might type them, each meant to break out of where it is shown.
HOSTILE = [
    "<script>document.title='broken'</script>",
    "<img src=x onerror=\"document.title='broken'\">",
    "\"><svg onload=alert(1)>",
    "'><b id='injected'>bold</b>",
    "tab\there\u0007bell\u202eturned\u0000nul",
]
MARKUP = re.compile(r"<(script|img|svg|b)\b[^>]*(onerror|onload|id=.injected)|<script>document", re.I)


class Site(http.server.BaseHTTPRequestHandler):
    """Another site: its one page sends a form to the console as soon as it is opened."""

    page = b""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(self.page)

    def log_message(self, *_):
        pass


class HostileConsole(unittest.TestCase):
    def setUp(self):
        start_console(self, OPERATORS)

    # Plain requests, as a script of the attacker's would send them.

    def request(self, method, path, form=None, headers=None):
        address = urllib.parse.urlsplit(self.server.url)
        connection = http.client.HTTPConnection(address.hostname, address.port, timeout=PATIENCE)
        sent = dict(headers or {})
        body = None
        if form is not None:
            body = urllib.parse.urlencode(form)
            sent["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, path, body=body, headers=sent)
        answer = connection.getresponse()
        text = answer.read().decode("utf-8", "replace")
        connection.close()
        return answer.status, dict(answer.getheaders()), text

    def operator(self, method, path, value=None):
        body = None if value is None else json.dumps(value).encode()
        request = urllib.request.Request(f"{self.server.url}/{path}.json", data=body, method=method,
                                         headers={"Authorization": f"Bearer {self.server.TOKEN}"})
        with urllib.request.urlopen(request, timeout=PATIENCE) as answer:
            return json.load(answer)

    def sign_in(self, name, secret):
        self.browser.delete_all_cookies()
        self.browser.get(f"{self.server.url}/console/signin")
        self.browser.find_element(By.CSS_SELECTOR, "#signin [name='name']").send_keys(name)
        self.browser.find_element(By.CSS_SELECTOR, "#signin [name='secret']").send_keys(secret)
        self.browser.find_element(By.CSS_SELECTOR, "#signin button").click()
        shown = WebDriverWait(self.browser, PATIENCE).until(
            expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "#operator")))
        self.assertEqual(shown.text, name)

    def cookie(self):
        return "; ".join(f"{one['name']}={one['value']}" for one in self.browser.get_cookies())

    def form_of(self, selector):
        """The fields of a form on the browser's page, as it would send them."""
        form = self.browser.find_element(By.CSS_SELECTOR, selector)
        fields = {field.get_attribute("name"): field.get_attribute("value")
                  for field in form.find_elements(By.CSS_SELECTOR, "input[name], select[name], textarea[name]")}
        return form.get_attribute("action"), fields

    def shown_safely(self, page):
        """Opens a page and checks that no hostile text became markup or ran."""
        self.browser.get(f"{self.server.url}{page}")
        self.assertNotEqual(self.browser.title, "broken", page)
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#injected, img[src='x'], svg[onload]"), [], page)
        self.assertIsNone(MARKUP.search(self.browser.page_source), page)
        return self.browser.find_element(By.TAG_NAME, "body").text

    def test_hostile_texts_show_as_text_other_sites_cannot_write_and_a_grant_is_made_once(self):
        # Texts of a player, a guild, a notice and a key of the tuning, each holding markup.
        uid = "p1hostile"
        self.operator("PUT", f"docs/user_profiles/{uid}", {"nickname": HOSTILE[1], "power": 10})
        # The guild has fought this week's boss, whose board lists it: its week counts from Monday in UTC+9.
        start = datetime.datetime.strptime(START, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
        week = (int(start.timestamp() * 1000 + 9 * 3_600_000) // 86_400_000 + 3) // 7
        self.operator("PUT", "docs/guilds/g1", {"name": HOSTILE[0], "bossWeek": week, "bossKills": 0,
                                               "bossDmg": 5000, "bossRank": week * 10000 + 5000 / (5000 + 1e9)})
        self.operator("PUT", "db/web_notices/n1",
                      {"date": 1772618400000, "title": {"en": HOSTILE[3]}, "body": {"en": "\n".join(HOSTILE)}})

        self.sign_in("mina", OPERATORS["mina"][1])
        # The session's cookie is out of the page's script and stays on this site.
        session = next(one for one in self.browser.get_cookies() if one["name"] == "vorlane_console")
        self.assertTrue(session["httpOnly"])
        self.assertEqual(session["sameSite"], "Strict")
        self.assertEqual(session["path"], "/console")
        self.assertNotIn("vorlane_console=", self.browser.execute_script("return document.cookie"))

        self.browser.get(f"{self.server.url}/console/tuning?path=config%2Fpip")
        _, tuning = self.form_of("#tuning-form")
        for key in (HOSTILE[2], HOSTILE[3]):
            status, _, _ = self.request("POST", "/console/tuning",
                                        tuning | {"path": "config/x" + key, "value": json.dumps(HOSTILE[1]),
                                                  "back": "/console/tuning"}, {"Cookie": self.cookie()})
            self.assertEqual(status, 303, key)

        listed = self.shown_safely(f"/console/players?q={urllib.parse.quote(uid)}")
        self.assertIn(HOSTILE[1], listed)
        self.assertIn(HOSTILE[0], self.shown_safely("/console/boards"))
        self.assertIn(HOSTILE[1], self.shown_safely(f"/console/player?uid={uid}"))
        self.assertIn("'><b id='injected'>", self.shown_safely("/console/history"))
        notices = self.shown_safely("/notice.html?lang=en")
        self.assertIn(HOSTILE[0], notices)
        self.assertIn("'><b id='injected'>bold</b>", notices)
        self.shown_safely("/notice.html?lang=%22%3E%3Cscript%3E")
        for width, height, name in ((390, 844, "phone"), (1280, 1000, "desktop")):
            self.browser.set_window_size(width, height)
            self.shown_safely(f"/console/player?uid={uid}")
            if self.shots:
                self.browser.save_screenshot(str(pathlib.Path(self.shots) / f"console-hostile-{name}.png"))
        self.browser.set_window_size(1280, 1000)
        refused = [entry for entry in self.browser.get_log("browser") if "Content Security Policy" in entry["message"]]
        self.assertEqual(refused, [], "nothing inline was there to be refused")

        # Pages of another site send forms to the console: one on another port of this host, which the browser sends
        # the cookie with, and one of another name, which it does not. Neither writes.
        port = urllib.parse.urlsplit(self.server.url).port
        Site.page = (f"<form id=f method=post action='{self.server.url}/console/live/notice'>"
                     "<input name=id value=forged><input name=title_en value=forged>"
                     "<input name=csrf value=0123456789abcdef></form>"
                     "<script>document.getElementById('f').submit()</script>").encode()
        other = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Site)
        threading.Thread(target=other.serve_forever, daemon=True).start()
        self.addCleanup(other.server_close)
        self.addCleanup(other.shutdown)
        for origin in (f"http://127.0.0.1:{other.server_port}", f"http://localhost:{other.server_port}"):
            self.browser.get(f"{origin}/")
            deadline = time.monotonic() + PATIENCE
            while "/console/" not in self.browser.current_url and time.monotonic() < deadline:
                time.sleep(0.2)
            self.assertIn("/console/", self.browser.current_url, origin)
            self.assertIsNone(self.operator("GET", "db/web_notices/forged"), origin)
        # Nor does a script of the attacker's, with the stolen cookie and the token alike, once it names its site.
        self.browser.get(f"{self.server.url}/console/live")
        _, notice = self.form_of("#notice-form")
        forged = notice | {"id": "forged", "title_en": "forged"}
        self.assertEqual(self.request("POST", "/console/live/notice", forged,
                                      {"Cookie": self.cookie(), "Origin": "http://localhost:9"})[0], 403)
        self.assertIsNone(self.operator("GET", "db/web_notices/forged"))

        # A server mail's form, sent twice as a second click would, pays once.
        _, mail = self.form_of("#globalmail-form")
        mail |= {"title_en": "A gift", "item": "2", "count": "5"}
        sent = [self.request("POST", "/console/live/mail", mail, {"Cookie": self.cookie()})[0] for _ in range(2)]
        self.assertEqual(sent, [303, 409])
        history = self.shown_safely("/console/history")
        self.assertEqual(history.count("· server mail"), 1, history)

        # A viewer who sends an operator's form himself is refused by the server.
        self.sign_in("vic", OPERATORS["vic"][1])
        self.browser.get(f"{self.server.url}/console/live")
        token = self.browser.find_element(By.CSS_SELECTOR, "#signout").find_element(
            By.XPATH, "..").find_element(By.NAME, "csrf").get_attribute("value")
        operators_forms = (("/console/live/mail", mail), ("/console/live/notice", forged),
                           ("/console/history/undo", {"id": "000000000001"}), ("/console/clock", {"advance": "60"}))
        for target, fields in operators_forms:
            status, _, _ = self.request("POST", target, fields | {"csrf": token, "back": "/console/live"},
                                        {"Cookie": self.cookie()})
            self.assertEqual(status, 403, target)
        self.assertEqual(self.shown_safely("/console/history").count("· server mail"), 1)

        # Signed out, the cookie opens nothing, though sent again as it was.
        stolen = self.cookie()
        self.browser.find_element(By.CSS_SELECTOR, "#signout").click()
        WebDriverWait(self.browser, PATIENCE).until(
            expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "#signin")))
        status, headers, _ = self.request("GET", "/console/live", headers={"Cookie": stolen})
        self.assertEqual((status, headers.get("Location")), (303, "/console/signin"))

        # Wrong secrets, then the right one while held: none of them is written down anywhere.
        for secret in ("wrong one", "wrong two", "wrong three", "wrong four", OPERATORS["mina"][1]):
            self.request("POST", "/console/signin", {"name": "mina", "secret": secret})
        self.server._log.flush()
        self.server._log.seek(0)
        log = self.server._log.read()
        for secret in [secret for _, secret in OPERATORS.values()] + [self.server.TOKEN, "wrong one"]:
            self.assertNotIn(secret, log)
        self.assertNotIn(stolen.split("=", 1)[1][:16], log)


if __name__ == "__main__":
    unittest.main()
