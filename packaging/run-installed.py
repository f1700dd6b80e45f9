#!/usr/bin/env python3
"""Checks an installed copy of the game: its manual page names every option and exit
code that --help lists, and the program starts headless, goes through the launcher to
a dealt table and quits cleanly, driven by the automation commands.
Usage: run-installed.py ROOT [PACKAGE_ROOT]
  ROOT: where the package was unpacked, or / when it is installed; the manual page is
  read from PACKAGE_ROOT (by default ROOT), since a machine may be set to leave manual
  pages out when it installs packages."""

import gzip
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402


def manual_text(root):
    with gzip.open(os.path.join(root, "usr/share/man/man6/tenslots.6.gz"), "rt") as f:
        source = f.read()
    # Roff escapes of the options' dashes and the font changes, so words read as typed.
    return re.sub(r"\\f[BIRP]", "", source).replace("\\-", "-")


def check_manual(binary, root):
    """What --help and simulate --help list and the manual page leaves out."""
    manual = manual_text(root)
    missing = []
    for args in ([binary, "--help"], [binary, "simulate", "--help"]):
        text = subprocess.run(args, capture_output=True, text=True, timeout=30).stdout
        if not text:
            missing.append(f"no text from {' '.join(args[1:])}")
        for option in sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", text))):
            if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", manual):
                missing.append(f"option {option}")
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True,
                               timeout=30).stdout
    exits = help_text[help_text.find("Exit codes:"):]
    # "Exit codes: 0 after quitting, 1 when ..., 4 when ...": a number opening a clause.
    codes = re.findall(r"(?:[:,;]|\band|\bor)\s+(\d+)\s+[a-z]", " ".join(exits.split()))
    if not codes:
        missing.append("the exit codes (none found in --help)")
    status = manual[manual.find(".SH EXIT STATUS"):]
    status = status[:status.find(".SH", 4)]
    for code in codes:
        if not re.search(rf"^\.B {code}$", status, re.M):
            missing.append(f"exit code {code}")
    return missing


def run_to_dealt_table(binary):
    with tempfile.TemporaryDirectory(prefix="tenslots-installed-") as tmp:
        game = drive.Game([binary, "--headless", "--automation", "--offline",
                           "--data-dir", tmp + "/data", "--seed", "5"],
                          log_path=tmp + "/stderr.txt")
        try:
            drive.to_launcher(game, "Ann")
            state = drive.to_dealt_table(game)
            drive.expect("cards in player 1's and player 2's slots", drive.count_slots(state),
                         (10, 10))
            drive.expect("player 1", game.ask("get PlayerName")["text"], "Ann")
            game.ask("quit")
            drive.expect("exit code", game.wait(), 0)
        except drive.DriveError as e:
            game.close()
            with open(tmp + "/stderr.txt", errors="replace") as f:
                raise drive.DriveError(f"{e}\nthe program's standard error:\n{f.read()}")
        game.close()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "/"
    package_root = sys.argv[2] if len(sys.argv) > 2 else root
    binary = os.path.join(root, "usr/games/tenslots")
    if not os.access(binary, os.X_OK):
        sys.exit(f"run-installed: no program at {binary}")
    missing = check_manual(binary, package_root)
    if missing:
        sys.exit("run-installed: the manual page lacks " + ", ".join(missing))
    try:
        run_to_dealt_table(binary)
    except drive.DriveError as e:
        sys.exit(f"run-installed: {binary}: {e}")


if __name__ == "__main__":
    main()
