#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Puts the licence's two SPDX lines at the top of every code file git knows that has none
(after a #! line), in the file's own comment style; the rest of the tree is covered by
.reuse/dep5. Run it from anywhere; it changes only files without the lines.

usage: spdx_headers.py [--check]   (--check: list the files without them, exit 1 if any)
"""

import os
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Split, so that this file's own text is not read as its licence lines.
HOLDER = "SPDX-" "FileCopyrightText: 2026 Zarnok maintainers"
LICENCE = "SPDX-" "License-Identifier: Zlib"
SLASHES = (".cpp", ".h", ".c", ".cc", ".hpp", ".js")
HASHES = (".py", ".sh", ".cmake", ".txt.in")


def comment_of(path):
    name = os.path.basename(path)
    if path.endswith(SLASHES):
        return "//"
    if path.endswith(HASHES) or name == "CMakeLists.txt":
        return "#"
    return None


def with_header(text, mark):
    lines = text.splitlines(keepends=True)
    head = ["%s %s\n" % (mark, HOLDER), "%s %s\n" % (mark, LICENCE)]
    at = 1 if lines and lines[0].startswith("#!") else 0
    return "".join(lines[:at] + head + lines[at:])


def main():
    check = sys.argv[1:] == ["--check"]
    files = subprocess.run(["git", "ls-files"], cwd=TOP, capture_output=True, text=True,
                           check=True).stdout.split("\n")
    missing = []
    for rel in filter(None, files):
        mark = comment_of(rel)
        path = os.path.join(TOP, rel)
        if mark is None or not os.path.isfile(path) or os.path.islink(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if LICENCE in text:
            continue
        missing.append(rel)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(with_header(text, mark))
    for rel in missing:
        print(("no SPDX lines: " if check else "SPDX lines added: ") + rel)
    return 1 if check and missing else 0


if __name__ == "__main__":
    sys.exit(main())
