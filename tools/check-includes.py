#!/usr/bin/env python3
"""Checks the include rules of the layers and that no headers include each other.

Every quoted include of the C++ sources is resolved the way the compiler does (beside the including
file first, then from the repository root) and checked against the folder rules below; then the
header include graph is searched for cycles. Each fault is printed as FILE:LINE: reason, and the
exit status is 1 when there is any. Run from anywhere: ./tools/check-includes.py
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["engine", "platform", "core", "settings", "backend", "monetisation", "slicing",
               "gameplay", "screens", "app", "tests", "bench", "tools"]
FRAMEWORK = ["core", "settings", "backend", "monetisation"]

# The slicing files that are the game's sliceable objects and may use the framework; the rest of
# slicing/ is geometry that stands on the engine alone. Keep in step with slicing/CMakeLists.txt.
SLICING_GAME_FILES = {
    "slicing/game/ObjectSlicerSample.cpp",
    "slicing/game/ObjectSlicerSample.h",
    "slicing/game/OnRailSiceable.cpp",
    "slicing/game/OnRailSiceable.h",
}

# Which layers each layer may include (its own included).
ALLOWED = {
    "engine": {"engine"},
    "platform": {"platform", "engine"},
    "framework": {"framework", "platform", "engine"},
    "slicing": {"slicing", "engine"},
    "slicing_game": {"slicing_game", "slicing", "framework", "platform", "engine"},
    "gameplay": {"gameplay", "slicing_game", "slicing", "framework", "platform", "engine"},
    "screens": {"screens", "gameplay", "slicing_game", "slicing", "framework", "platform",
                "engine"},
}
# app/, tests/, bench/ and tools/ include everything.
EVERYTHING = None

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def layer_of(path):
    """The layer a repository-relative path belongs to, or EVERYTHING for the top folders."""
    top = path.split("/", 1)[0]
    if top in FRAMEWORK:
        return "framework"
    if top == "slicing":
        return "slicing_game" if path in SLICING_GAME_FILES else "slicing"
    if top in ALLOWED:
        return top
    return EVERYTHING


def sources():
    for top in SOURCE_DIRS:
        base = os.path.join(ROOT, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), ROOT)


def resolve(including, target):
    """The repository-relative path a quoted include reaches, or None outside the repository."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if os.path.isfile(os.path.join(ROOT, beside)):
        return beside
    if os.path.isfile(os.path.join(ROOT, target)):
        return os.path.normpath(target)
    if including.startswith("tests/"):
        in_tests = os.path.normpath(os.path.join("tests", target))
        if os.path.isfile(os.path.join(ROOT, in_tests)):
            return in_tests
    return None


def main():
    faults = []
    edges = {}  # header -> [(included header, line)]
    for path in sources():
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        own = layer_of(path)
        for number, text in enumerate(lines, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            reached = resolve(path, match.group(1))
            if reached is None:
                continue
            theirs = layer_of(reached)
            if own is not EVERYTHING and (theirs is EVERYTHING or theirs not in ALLOWED[own]):
                faults.append(f"{path}:{number}: {own} may not include {reached} ({theirs or reached.split('/')[0]})")
            if path.endswith((".h", ".hpp", ".inl")) and reached.endswith((".h", ".hpp", ".inl")):
                edges.setdefault(path, []).append((reached, number))

    # Header cycles: a depth-first search; an edge back to a header on the current path closes one.
    state = {}
    stack = []
    reported = set()

    def visit(start):
        work = [(start, iter(edges.get(start, [])))]
        state[start] = 1
        stack.append(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child, number in children:
                if state.get(child) == 1:
                    cycle = stack[stack.index(child):] + [child]
                    key = frozenset(cycle)
                    if key not in reported:
                        reported.add(key)
                        faults.append(f"{node}:{number}: include closes a header cycle: "
                                      + " -> ".join(cycle))
                elif child not in state:
                    state[child] = 1
                    stack.append(child)
                    work.append((child, iter(edges.get(child, []))))
                    advanced = True
                    break
            if not advanced:
                work.pop()
                state[node] = 2
                stack.pop()

    for header in sorted(edges):
        if header not in state:
            visit(header)

    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
