#!/usr/bin/env python3
"""Lays out the browser build's fallback fonts: the fonts for the characters DejaVu
lacks (other scripts, Chinese, Japanese and Korean), served beside the page and
fetched only when a text needs them.

Usage: fallback-fonts.py OUT_DIR TABLE FONT...
Copies (hard-links where it can) each FONT into OUT_DIR and writes TABLE, one line
per font in the order given (an earlier font wins a character two fonts have):
    <file name> <r|b> <first>-<last>,<first>-<last>,...   (code points in hex)
The characters each font has come from fc-query. The game reads TABLE at start;
without it, it shows boxes for the characters its own font lacks."""
import os
import shutil
import subprocess
import sys


def ranges(path):
    out = subprocess.run(["fc-query", "--format=%{charset}\n", "--index=0", path],
                         check=True, capture_output=True, text=True).stdout
    spans = []
    for item in out.split():
        lo, _, hi = item.partition("-")
        spans.append((int(lo, 16), int(hi or lo, 16)))
    return spans


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir, table = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    for path in sys.argv[3:]:
        name = os.path.basename(path)
        target = os.path.join(out_dir, name)
        if not os.path.exists(target) or os.path.getsize(target) != os.path.getsize(path):
            if os.path.exists(target):
                os.remove(target)
            try:
                os.link(path, target)
            except OSError:
                shutil.copyfile(path, target)
        weight = "b" if "Bold" in name else "r"
        spans = ",".join("%x-%x" % span for span in ranges(path))
        lines.append("%s %s %s\n" % (name, weight, spans))
    tmp = table + ".tmp"
    with open(tmp, "w") as f:
        f.writelines(lines)
    os.replace(tmp, table)


if __name__ == "__main__":
    main()
