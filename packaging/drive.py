"""A small client of the game's automation driver (engine/Automation.h): it starts the
program, sends one command a line and reads the one JSON answer each, within a time
bound. The packaging scripts use it to make the screenshots and to run the installed
program."""

import json
import os
import select
import subprocess
import time


class DriveError(Exception):
    pass


class Game:
    def __init__(self, argv, env=None, log_path=None):
        self.argv = argv
        self._log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._log, env=env)
        self._buffer = b""

    def ask(self, command, timeout=30.0):
        """Sends one command and returns its answer as a dict; raises DriveError when no
        answer comes within `timeout` seconds or the answer is not {"ok":true,...}."""
        answer = self.ask_any(command, timeout)
        if not answer.get("ok"):
            raise DriveError(f"'{command}' answered {json.dumps(answer)}")
        return answer

    def ask_any(self, command, timeout=30.0):
        try:
            self.proc.stdin.write(command.encode() + b"\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise DriveError(f"'{command}': the program has ended ({self.proc.poll()})")
        line = self._read_line(command, timeout)
        try:
            return json.loads(line)
        except ValueError:
            raise DriveError(f"'{command}' answered a line that is not JSON: {line!r}")

    def _read_line(self, command, timeout):
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriveError(f"'{command}': no answer within {timeout} s")
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                raise DriveError(f"'{command}': the program ended without an answer "
                                 f"(exit code {self.proc.wait(10)})")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode()

    def wait(self, timeout=10.0):
        """The exit code once the program has ended; DriveError when it does not end."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise DriveError(f"the program did not end within {timeout} s")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except OSError:
                pass
        if self._log is not subprocess.DEVNULL:
            self._log.close()


def expect(what, got, wanted):
    if got != wanted:
        raise DriveError(f"{what}: {got!r}, expected {wanted!r}")


def scene(game):
    return game.ask("scene")


def to_launcher(game, name):
    """From the splash to the launcher's main screen, with `name` as player 1 and the
    computer at Easy as the opponent."""
    expect("first scene", scene(game)["name"], "Splash")
    # The launcher reads the names from the store as it starts.
    game.ask(f"pref set PlayerName text {name}")
    game.ask("pref set ComputerDifficulty text Easy")
    game.ask("key Space")
    for _ in range(10):
        if scene(game)["scene"] == 1:
            break
        game.ask("frames 1")
    expect("scene after the splash", scene(game)["name"], "Launcher")
    expect("launcher ready", game.ask("until readyToUpdate true 10")["reached"], True)
    game.ask("frames 2")


def to_dealt_table(game):
    """From the launcher's main screen through "Play" and "Start Game" to the first draw
    of a dealt table; returns the controller's state then."""
    for path in ("MainScreenObject/ComputerEasyButton", "MainScreenObject/PlayGameButtonObject"):
        expect(f"tap {path}", game.ask(f"tap {path}")["hit"], path)
    for _ in range(10):
        if scene(game)["scene"] == 2:
            break
        game.ask("frames 1")
    expect("scene after Play", scene(game)["name"], "PassPlay")
    expect("ready to start",
           game.ask("until currentStep Step02StartGame 20", 40)["reached"], True)
    expect("action button", game.ask("get ActionButtonObject")["text"], "Start Game")
    expect("tap Start Game", game.ask("tap ActionButtonObject")["hit"], "ActionButtonObject")
    expect("dealt", game.ask("until currentStep Step08DrawACard 60", 90)["reached"], True)
    return game.ask("state")["state"]


def count_slots(state):
    """Cards in player 1's and player 2's slots."""
    statuses = state.get("myDeckStatus") or []
    host = sum(1 for s in statuses if isinstance(s, str) and s.startswith("HostSlot"))
    guest = sum(1 for s in statuses if isinstance(s, str) and s.startswith("ClientSlot"))
    return host, guest
