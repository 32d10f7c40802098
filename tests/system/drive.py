"""Plays the real game through vorlane-drive, one command at a time."""
import atexit
import json
import os
import pathlib
import signal
import subprocess
import tempfile
import threading
import urllib.request

BIN = pathlib.Path(os.environ.get("VORLANE_BIN", pathlib.Path(__file__).parents[2] / "build/dev/bin"))
START = "2026-03-04T10:00:00Z"
# Where a Server keeps its store: "sqlite", the default, in its data folder; "postgresql", in a throw-away cluster.
STORE = os.environ.get("VORLANE_TEST_STORE") or "sqlite"
if STORE not in ("sqlite", "postgresql"):
    raise SystemExit("VORLANE_TEST_STORE takes sqlite or postgresql")


class Failure(AssertionError):
    pass


class Game:
    """One run of the game. Leaving its `with` block quits as a player would, and fails if the game did."""

    # How long a game may take to end once its block is left: the commands still queued, then the quit. The longest
    # queued is a game hour or a thousand of the long monkey's actions, which took 6 minutes under the sanitizers at a
    # load of 110 (its 5,000 in one took 30); the quit takes seconds. A game still running after that has hung, and is
    # killed.
    END_LIMIT = 30 * 60
    # How long a question may wait for its answer: the commands queued since the last answer, then its own. The
    # longest that a test queues before a question is a game hour (`run 3600`), which took 76 s on the dev build and
    # 2.6 minutes under the sanitizers at a load of 20, and some 6 minutes at a load of 50; the long monkey asks after
    # each thousand actions. A game that has not answered by then hangs in mid-command.
    ANSWER_LIMIT = 30 * 60

    def __init__(self, folder=None, seed=1, now=None, window="1280x720", render=False, server=None, programs=BIN,
                 locale=None):
        """It plays on a virtual clock that starts at `now`, START by default, and runs as fast as the processor
        allows. With a server's URL and no `now` it plays at real speed, on the device's clock; with both, on the
        virtual clock, each frame waiting for the server's answers that are due, so that a wait of the game's costs
        no real time. `programs` is the folder of the install's programs, whose resources lie beside it. `locale`,
        such as "ja_JP", is the device's language."""
        command = [programs / "vorlane-drive", "--seed", str(seed), "--window", window]
        command += ["--server", server.url] if server else []
        command += ["--now", now or START] if now or not server else []
        command += ["--data-dir", folder] if folder else []
        command += [] if render else ["--no-render"]
        environment = os.environ | ({"VORLANE_OPERATOR_TOKEN": Server.TOKEN} if server else {})
        environment |= {"LC_ALL": f"{locale}.UTF-8"} if locale else {}
        self._log = tempfile.TemporaryFile("w+", errors="replace")
        self._killed = False
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log,
                                        text=True, env=environment)

    def __enter__(self):
        return self

    def __exit__(self, error, *_):
        if error:
            self.process.kill()
        try:
            self.process.communicate(timeout=self.END_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            with self._log:
                hung = f"did not end within {self.END_LIMIT} s of leaving its block, and was killed"
                raise self._failure(hung) from None
        with self._log:
            # An end by a signal fails as an exit code does, as at an abort, unless it is the test's own kill.
            killed = self._killed and self.process.returncode == -signal.SIGKILL
            if not error and self.process.returncode != 0 and not killed:
                raise self._failure()

    def kill(self):
        """Kills the game at once, as a power cut would; the end of its `with` block then takes that for a quit."""
        self._killed = True
        self.process.kill()

    def cut(self, count, file=None):
        """Kills the game just before its count-th change of that file (of any file without one) from now on, as a
        power cut would; the end of its `with` block then takes that for a quit."""
        self._killed = True
        self.do(" ".join(["cut", str(count)] + ([file] if file else [])))

    def do(self, *commands):
        """Queues commands. They have run by the time the next question is answered."""
        try:
            print(*commands, sep="\n", file=self.process.stdin, flush=True)
        except BrokenPipeError:
            raise self._failure() from None

    def ask(self, command):
        self.do(command)
        # The kill ends the read, so a hang fails the test rather than holding up the whole run.
        hung = threading.Event()
        watch = threading.Timer(self.ANSWER_LIMIT, lambda: (hung.set(), self.process.kill()))
        watch.start()
        try:
            answer = self.process.stdout.readline()
        finally:
            watch.cancel()
        if hung.is_set():
            raise self._failure(f"did not answer {command!r} within {self.ANSWER_LIMIT} s, and was killed")
        if not answer.endswith("\n"):
            raise self._failure()
        return json.loads(answer)

    def _failure(self, what=None):
        status = self.process.wait()
        self._log.seek(0)
        return Failure(f"vorlane-drive {what or f'ended with {status}'}:\n{self._log.read()[-3000:]}")


class Cluster:
    """The throw-away PostgreSQL cluster of this process's servers under VORLANE_TEST_STORE=postgresql: the one that
    VORLANE_TEST_POSTGRES notes, or one started on first use and stopped at the exit. Each data folder has a schema of
    its own, as it would have its SQLite file."""

    note = None
    schemas = {}

    @classmethod
    def store(cls, folder):
        """The URL of the store that goes with the folder: a new one for a folder that does not exist yet, which this
        makes, and the same one again for a server that starts over on the folder."""
        if cls.note is None:
            cls.note = os.environ.get("VORLANE_TEST_POSTGRES")
            if not cls.note:
                handle, cls.note = tempfile.mkstemp(prefix="vorlane-postgres-", suffix=".note")
                os.close(handle)
                os.remove(cls.note)
                cls._tool("start")
                atexit.register(cls._tool, "stop")
        folder = pathlib.Path(folder).resolve()
        if not folder.exists():
            folder.mkdir(parents=True)
            cls.schemas.pop(folder, None)
        if folder not in cls.schemas:
            cls.schemas[folder] = cls._tool("schema").strip()
        return cls.schemas[folder]

    @classmethod
    def _tool(cls, command):
        run = subprocess.run([BIN / "postgres-cluster", command, cls.note], capture_output=True, text=True)
        if run.returncode != 0:
            raise Failure(f"postgres-cluster {command} failed:\n{run.stderr}")
        return run.stdout


class Server:
    """A vorlane-server on a free port of the loopback, with its store where VORLANE_TEST_STORE says. Leaving its
    `with` block stops it as an operator would, and fails if it does not end cleanly, as after a sanitizer's
    report."""

    TOKEN = "token-for-tests"

    def __init__(self, folder, now=None, extra=()):
        """With `now`, such as "2026-03-04T10:59:00Z", its clock starts there, and `move_clock` moves it on. `extra` is
        added to its command line."""
        command = [BIN / "vorlane-server", "--listen", "127.0.0.1:0", "--data-dir", folder]
        command += ["--store", Cluster.store(folder)] if STORE == "postgresql" else []
        command += ["--now", now] if now else []
        command += list(extra)
        environment = os.environ | {"VORLANE_OPERATOR_TOKEN": self.TOKEN}
        self._log = tempfile.TemporaryFile("w+", errors="replace")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self._log, text=True, env=environment)
        greeting = self.process.stdout.readline()
        if not greeting.startswith("listening on "):
            self.process.kill()
            raise self._failure()
        self.url = greeting.split()[-1]

    def clock(self, move=None):
        """The server's clock, in Unix milliseconds, after the move: `{"now": "2026-03-05T04:00:00Z"}` or
        `{"advance": SECONDS}`. A game learns of a move at its next probe of the clock, as after `pause` and `resume`."""
        body = None if move is None else json.dumps(move).encode()
        request = urllib.request.Request(f"{self.url}/clock.json", data=body, method="GET" if body is None else "PUT",
                                         headers={"Authorization": f"Bearer {self.TOKEN}"})
        with urllib.request.urlopen(request, timeout=30) as answer:
            return json.load(answer)["now"]

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.process.stdout.close()
        with self._log:
            if self.process.wait() != 0:
                raise self._failure()

    def _failure(self):
        self._log.seek(0)
        return Failure(f"vorlane-server ended with {self.process.wait()}:\n{self._log.read()[-3000:]}")
