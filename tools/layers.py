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

Usage: tools/layers.py [--root DIR]   (exit status 1 on a fault)
"""

import argparse
import os
import re
import sys

LAYERS = ["support", "level", "render", "screens", "core"]

# The headers that hand SDL_mixer and GL to the files that use them.
MIXER_HEADERS = {"src/screens/sounds.h"}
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


def check(root):
    """Returns (graph lines, faults)."""
    counts = {}
    faults = []
    rank = {name: i for i, name in enumerate(LAYERS)}
    for rel in source_files(root):
        here = folder_of(rel)
        for kind, name in includes(root, rel):
            if kind == "<":
                if MIXER.match(name) and rel.endswith(".h") and rel not in MIXER_HEADERS:
                    faults.append(f"{rel}: includes <{name}>; only "
                                  f"{', '.join(sorted(MIXER_HEADERS))} may")
                elif GL.match(name) and rel.endswith(".h") and rel not in GL_HEADERS:
                    faults.append(f"{rel}: includes <{name}>; only "
                                  f"{', '.join(sorted(GL_HEADERS))} may")
                continue
            there = name.split("/")[0] if "/" in name else here
            if there == here or not os.path.isdir(os.path.join(root, "src", there)):
                continue
            counts[(here, there)] = counts.get((here, there), 0) + 1
            if here not in rank or there not in rank:
                faults.append(f"{rel}: folder {here or 'src'} or {there} is in no layer")
            elif rank[there] > rank[here]:
                faults.append(f"{rel}: {here} includes {name} from {there}, a layer above")
    for group in circles(set(counts)):
        faults.append("include circle between folders: " + " <-> ".join(group))
    graph = [f"{a:8} -> {b:8} {n:3}" for (a, b), n in sorted(counts.items())]
    return graph, faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    args = parser.parse_args()
    graph, faults = check(args.root)
    print("Includes between folders (from -> to, files):")
    for line in graph:
        print("  " + line)
    for fault in faults:
        print("FAULT: " + fault, file=sys.stderr)
    if faults:
        return 1
    print("Layers hold.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
