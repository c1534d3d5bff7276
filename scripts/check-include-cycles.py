#!/usr/bin/env python3
"""Finds include cycles inside src/platform.

A header and the source file of the same name are one unit: `component.cpp`
including `engine.h` while `engine.h` includes `component.h` is a cycle, even
though the compiler never loops. Every elementary cycle of the unit graph is
printed; the run fails (exit 1) when one of them is not in ALLOWED below.

Usage: check-include-cycles.py [SOURCE_ROOT]   (default: the tree's src/)
"""
import pathlib
import re
import sys

# Cycles we keep on purpose, written as the checker prints them (starting from
# the unit that sorts first). Each needs its reason.
ALLOWED = {
    # A component reaches its object (activation, the object's other components)
    # and an object owns and drives its components: one object model in two files.
    # game_object.h includes component.h; component.h only forward-declares back.
    "component -> game_object -> component",
    # A scene owns its root objects and an object moves between its scene's root
    # list and a parent's children: the same ownership seen from both sides.
    # Both headers only forward-declare each other.
    "game_object -> scene -> game_object",
    # A controller asks the stack that opened it to close it (Close, the default
    # OnKeyBack) and the stack drives its controllers: the manager's header
    # includes the controller's, the controller's source reaches the manager.
    "screen_stack/screen_controller -> screen_stack/screen_stack_manager -> screen_stack/screen_controller",
}

FOLDER = "platform"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def unit_of(path, root):
    """`src/platform/ui/widget.cpp` -> `ui/widget`."""
    return path.relative_to(root / FOLDER).with_suffix("").as_posix()


def include_graph(root):
    """Unit -> set of units it includes (inside the folder, itself left out)."""
    base = root / FOLDER
    graph = {}
    for path in sorted(base.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp"):
            continue
        unit = unit_of(path, root)
        edges = graph.setdefault(unit, set())
        for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            for candidate in (root / name, path.parent / name):
                candidate = candidate.resolve()
                if candidate.is_file() and base.resolve() in candidate.parents:
                    target = candidate.relative_to(base.resolve()).with_suffix("").as_posix()
                    if target != unit:
                        edges.add(target)
                    break
    for targets in list(graph.values()):
        for target in targets:
            graph.setdefault(target, set())
    return graph


def knots(graph):
    """The strongly connected parts with more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    part = set()
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        part.add(member)
                        if member == node:
                            break
                    if len(part) > 1:
                        found.append(part)
            elif child not in index:
                index[child] = low[child] = len(index)
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(graph[child]))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
    return found


def elementary_cycles(graph):
    """Every simple cycle, each once, starting at its smallest unit."""
    cycles = []
    for part in knots(graph):
        # A cycle never leaves its strongly connected part: search inside each one,
        # and only through units after `start` in sort order, so each cycle is
        # found exactly once, from its smallest member.
        edges = {unit: sorted(graph[unit] & part) for unit in part}
        for start in sorted(part):
            path = [start]
            on_path = {start}
            stack = [iter(edges[start])]
            while stack:
                child = next(stack[-1], None)
                if child is None:
                    stack.pop()
                    on_path.discard(path.pop())
                elif child == start:
                    cycles.append(path + [start])
                elif child > start and child not in on_path:
                    path.append(child)
                    on_path.add(child)
                    stack.append(iter(edges[child]))
    return sorted(" -> ".join(c) for c in cycles)


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not (root / FOLDER).is_dir():
        print(f"error: no {FOLDER}/ folder under {root}", file=sys.stderr)
        return 2
    cycles = elementary_cycles(include_graph(root))
    unexpected = [c for c in cycles if c not in ALLOWED]
    for cycle in cycles:
        print(("allowed    " if cycle in ALLOWED else "UNEXPECTED ") + cycle)
    stale = sorted(ALLOWED - set(cycles))
    for cycle in stale:
        print("note: allowed cycle no longer present, drop it from the list: " + cycle)
    print(f"{len(cycles)} cycle(s) in src/{FOLDER}, {len(unexpected)} not allowed")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
