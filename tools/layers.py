#!/usr/bin/python3
# SPDX-FileCopyrightText: 2027 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Prints the include graph between the folders of src/ and checks the layers.

The folders stand in layers, each on the ones before it:

    support < level < render < screens < core

A file may include its own folder's headers and those of the layers below; an include of a
layer above is an error, and so is any circle between folders. Only the sound header and the
GL header may include SDL_mixer or a GL header, so that the rest of the game does not pull
them in.

Includes that break the rule today and are still to be removed are listed in
tools/layers-known.txt (one "FILE -> INCLUDED" a line); they are printed but do not fail. A
new include between two folders that a listed one already joins the same way is printed as a
warning (so that work under way elsewhere still lands while the list shrinks), and fails with
--strict; any other new include across the layers fails. An entry that no longer occurs is
printed, to be deleted from the list.

Usage: tools/layers.py [--root DIR] [--known FILE] [--strict]   (exit status 1 on a fault)
"""

import argparse
import os
import re
import sys

LAYERS = ["support", "level", "render", "screens", "core"]

# The headers that hand SDL_mixer and GL to the files that use them.
MIXER_HEADERS = {"src/core/sounds.h"}
GL_HEADERS = {"src/render/gl_objects.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
MIXER = re.compile(r"^SDL_mixer\.h$|^SDL2/SDL_mixer\.h$")
GL = re.compile(r"^(glad/|GLES\d*/|GL/|EGL/|SDL_opengl)")


def source_files(root):
    src = os.path.join(root, "src")
    for folder, _, names in sorted(os.walk(src)):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                yield m.group(1), m.group(2)


def folder_of(rel):
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else ""


def circles(edges):
    """The strongly connected groups of more than one folder (Tarjan's algorithm)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for a, b in sorted(edges):
            if a != v:
                continue
            if b not in index:
                visit(b)
                low[v] = min(low[v], low[b])
            elif b in on_stack:
                low[v] = min(low[v], index[b])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in nodes:
        if v not in index:
            visit(v)
    return groups


def read_known(path):
    known = set()
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if line:
                    a, _, b = line.partition("->")
                    known.add((a.strip(), b.strip()))
    return known


def check(root, known, strict=False):
    """Returns (graph lines, faults, warnings, known includes seen, every circle)."""
    counts = {}
    fresh = set()
    faults, warnings, seen = [], [], set()
    known_pairs = {(folder_of(a), b.split("/")[0]) for a, b in known if "/" in b}
    rank = {name: i for i, name in enumerate(LAYERS)}
    for rel in source_files(root):
        here = folder_of(rel)
        for kind, name in includes(root, rel):
            if kind == "<":
                if MIXER.match(name) and rel.endswith(".h") and rel not in MIXER_HEADERS:
                    entry = (rel, name)
                    if entry in known:
                        seen.add(entry)
                    else:
                        faults.append(f"{rel}: includes <{name}>; only "
                                      f"{', '.join(sorted(MIXER_HEADERS))} may")
                elif GL.match(name) and rel.endswith(".h") and rel not in GL_HEADERS:
                    entry = (rel, name)
                    if entry in known:
                        seen.add(entry)
                    else:
                        faults.append(f"{rel}: includes <{name}>; only "
                                      f"{', '.join(sorted(GL_HEADERS))} may")
                continue
            there = name.split("/")[0] if "/" in name else here
            if there == here or not os.path.isdir(os.path.join(root, "src", there)):
                continue
            counts[(here, there)] = counts.get((here, there), 0) + 1
            entry = (rel, name)
            if entry in known:
                seen.add(entry)
                continue
            if here not in rank or there not in rank:
                faults.append(f"{rel}: folder {here or 'src'} or {there} is in no layer")
                fresh.add((here, there))
            elif rank[there] > rank[here]:
                fault = f"{rel}: {here} includes {name} from {there}, a layer above"
                if not strict and (here, there) in known_pairs:
                    warnings.append(fault)
                else:
                    faults.append(fault)
                    fresh.add((here, there))
            else:
                fresh.add((here, there))
    for group in circles(fresh):
        faults.append("include circle between folders: " + " <-> ".join(group))
    graph = [f"{a:8} -> {b:8} {n:3}" for (a, b), n in sorted(counts.items())]
    return graph, faults, warnings, seen, circles(set(counts))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--known", default=os.path.join(here, "layers-known.txt"))
    parser.add_argument("--strict", action="store_true",
                        help="fail on every include across the layers that is not listed")
    args = parser.parse_args()
    known = read_known(args.known)
    graph, faults, warnings, seen, all_circles = check(args.root, known, args.strict)
    print("Includes between folders (from -> to, files):")
    for line in graph:
        print("  " + line)
    for group in all_circles:
        print("circle (through known includes): " + " <-> ".join(group))
    for a, b in sorted(seen):
        print(f"known, to be removed: {a} -> {b}")
    for a, b in sorted(known - seen):
        print(f"no longer occurs, delete from the known list: {a} -> {b}")
    for warning in warnings:
        print("warning, to be removed with the listed ones: " + warning, file=sys.stderr)
    for fault in faults:
        print("FAULT: " + fault, file=sys.stderr)
    if faults:
        return 1
    print("Layers hold." if not seen else f"Layers hold but for {len(seen)} known includes.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
