#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Writes a program's manual page from its template, with the controls table taken from the
README, so that the two never tell the player different keys.

usage: make_man.py README TEMPLATE OUT PROGRAM

The README's "## Controls" table has the columns Action, Keyboard, then one column per device
whose heading names its program in backquotes; the page gets Action, Keyboard and its
program's column, leaving out rows with nothing for that program.
"""

import sys
import textwrap

PLACEHOLDER = "@CONTROLS@"
NOTHING = "\u2014"  # an em dash: the README's mark for "no key"
DEVICE_COLUMN = 34  # characters: the page then fits an 80-column terminal


class ManError(Exception):
    pass


def controls_table(readme, program):
    lines = readme.splitlines()
    try:
        start = lines.index("## Controls")
    except ValueError:
        raise ManError("the README has no '## Controls' section") from None
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    if len(rows) < 3 or not all(set(cell) <= set("-: ") for cell in rows[1]):
        raise ManError("the README's controls are not a table with a heading row")
    heading, body = rows[0], rows[2:]
    if heading[:2] != ["Action", "Keyboard"]:
        raise ManError("the controls table starts with %r, not Action | Keyboard" % heading[:2])
    columns = [i for i, title in enumerate(heading) if "(`%s`)" % program in title]
    if len(columns) != 1:
        raise ManError("the controls table has no single column for `%s`" % program)
    column = columns[0]
    device = heading[column].replace("(`%s`)" % program, "").strip()
    picked = []
    for row in body:
        if len(row) != len(heading):
            raise ManError("controls row %r has %d cells, the heading %d" % (row[0], len(row),
                                                                            len(heading)))
        if row[1] == NOTHING and row[column] == NOTHING:
            continue
        picked.append((row[0], row[1], row[column]))
    return ("Action", "Keyboard", device), picked


def roff_text(text):
    """A table cell as roff text: backquoted names in bold, dashes and backslashes escaped."""
    out, bold = [], False
    for char in text.replace("\\", "\\e"):
        if char == "`":
            out.append("\\fP" if bold else "\\fB")
            bold = not bold
        elif char == NOTHING:
            out.append("\\(em")
        elif char == "-":
            out.append("\\-")
        else:
            out.append(char)
    if bold:
        raise ManError("unmatched backquote in %r" % text)
    return "".join(out)


def roff_table(heading, rows):
    # No keep: in a page rendered without page breaks, a kept table gains a stray blank line.
    lines = [".TS", "tab(|) nokeep;", "lb lb lb", "l l l.",
             "|".join(roff_text(h) for h in heading), "_"]
    for action, key, device in rows:
        # Long device cells go on over more rows, so that the table fits 80 columns.
        first, *rest = textwrap.wrap(device, DEVICE_COLUMN) or [""]
        lines.append("%s|%s|%s" % (roff_text(action), roff_text(key), roff_text(first)))
        lines += ["||" + roff_text(more) for more in rest]
    lines.append(".TE")
    return "\n".join(lines)


def main(argv):
    if len(argv) != 5:
        print("usage: make_man.py README TEMPLATE OUT PROGRAM", file=sys.stderr)
        return 2
    readme_path, template_path, out_path, program = argv[1:]
    with open(readme_path, encoding="utf-8") as handle:
        readme = handle.read()
    with open(template_path, encoding="utf-8") as handle:
        template = handle.read()
    try:
        if template.count(PLACEHOLDER) != 1:
            raise ManError("%s needs one %s line" % (template_path, PLACEHOLDER))
        page = template.replace(PLACEHOLDER, roff_table(*controls_table(readme, program)))
    except ManError as error:
        print("make_man: %s" % error, file=sys.stderr)
        return 1
    with open(out_path, "w", encoding="utf-8") as handle:
        handle.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
