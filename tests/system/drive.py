"""Plays the real game through vorlane-drive, one command at a time."""
import json
import os
import pathlib
import subprocess
import tempfile

BIN = pathlib.Path(os.environ.get("VORLANE_BIN", pathlib.Path(__file__).parents[2] / "build/dev/bin"))
START = "2026-03-04T10:00:00Z"


class Failure(AssertionError):
    pass


class Game:
    """One run of the game. Leaving its `with` block quits as a player would, and fails if the game did."""

    def __init__(self, folder=None, seed=1, now=START, window="1280x720", render=False):
        command = [BIN / "vorlane-drive", "--seed", str(seed), "--now", now, "--window", window]
        command += ["--data-dir", folder] if folder else []
        command += [] if render else ["--no-render"]
        self._log = tempfile.TemporaryFile("w+", errors="replace")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)

    def __enter__(self):
        return self

    def __exit__(self, error, *_):
        if error:
            self.process.kill()
        self.process.communicate()
        with self._log:
            if not error and self.process.returncode > 0:
                raise self._failure()

    def do(self, *commands):
        """Queues commands. They have run by the time the next question is answered."""
        try:
            print(*commands, sep="\n", file=self.process.stdin, flush=True)
        except BrokenPipeError:
            raise self._failure() from None

    def ask(self, command):
        self.do(command)
        answer = self.process.stdout.readline()
        if not answer.endswith("\n"):
            raise self._failure()
        return json.loads(answer)

    def _failure(self):
        status = self.process.wait()
        self._log.seek(0)
        return Failure(f"vorlane-drive ended with {status}:\n{self._log.read()[-3000:]}")
