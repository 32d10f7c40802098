"""Plays a script against a vorlane-server of its own on the loopback, at real speed: `served.py SCRIPT`.

The scripts that say `# with: vorlane-server` run so; `set` in them writes the server's nodes as its operator."""
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "system"))
import drive  # noqa: E402

# A script's wait is bounded by its own deadlines; this only ends one that hangs.
HANG_LIMIT = 30 * 60
# The server's clock starts where the other scripts' virtual clock does, so that what a script sees does not hang on
# the hour it runs at: at 19:00 in UTC+9 on a Wednesday the rift grows, the guild boss is open and no week turns.
START = "2026-03-04T10:00:00Z"


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        with drive.Server(pathlib.Path(folder) / "server", now=START) as server:
            environment = os.environ | {"VORLANE_OPERATOR_TOKEN": server.TOKEN}
            command = [drive.BIN / "vorlane-drive", "--no-render", "--seed", "1", "--server", server.url,
                       "--data-dir", pathlib.Path(folder) / "game", script]
            game = subprocess.Popen(command, env=environment)
            try:
                return game.wait(HANG_LIMIT)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
                print(f"{script} hung for {HANG_LIMIT} s and was killed", file=sys.stderr)
                return 1


if __name__ == "__main__":
    sys.exit(main())
