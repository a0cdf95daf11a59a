#!/usr/bin/env python3
"""Checks that the libraries of engine/ and game/ depend on each other only downwards.

It reads the libraries and the files they are built from out of the CMakeLists.txt files, the
layers out of the "Layers" table of docs/architecture.md, and every `#include "engine/..."` and
`#include "game/..."` line. It fails when:
  - a library includes a header of a library on a higher layer, or of another library on its
    own layer (libraries of one layer are independent of each other);
  - libraries include each other in a cycle, or CMake links them in a cycle;
  - a library links one of ours it does not include, or includes one it does not link
    (directly or through the public links of what it links);
  - a library, or a source file under engine/ or game/, belongs to no layer or no library.

Usage: check-deps.py [ROOT] [--graph]   (ROOT defaults to the repository holding this script;
--graph prints the include graph between libraries instead of checking).
"""

import os
import re
import sys
from collections import defaultdict

SOURCE_DIRS = ("engine", "game")
CODE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"((?:engine|game)/[^"]+)"', re.M)
COMMAND_RE = re.compile(r"\b(add_library|target_sources|target_link_libraries)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


class Tree:
    """The libraries of one source tree: their files, links and layers."""

    def __init__(self, root):
        self.root = root
        self.file_lib = {}  # repository-relative path -> library
        self.dir_libs = defaultdict(lambda: defaultdict(int))  # directory -> library -> file count
        self.links = defaultdict(dict)  # library -> library -> visibility
        self.libs = set()
        self.errors = []
        self._read_cmake()
        self.layers = self._read_layers()

    def _read_cmake(self):
        for base in SOURCE_DIRS:
            for dirpath, _, files in os.walk(os.path.join(self.root, base)):
                if "CMakeLists.txt" not in files:
                    continue
                rel_dir = os.path.relpath(dirpath, self.root)
                with open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8") as f:
                    text = strip_cmake_comments(f.read())
                for command, args in COMMAND_RE.findall(text):
                    words = args.split()
                    if not words:
                        continue
                    target, rest = words[0], words[1:]
                    if command == "target_link_libraries":
                        visibility = "PUBLIC"
                        for word in rest:
                            if word in KEYWORDS:
                                visibility = word
                            elif word.startswith("gorrim_"):
                                self.links[target][word] = visibility
                        continue
                    self.libs.add(target)
                    for word in rest:
                        if word in KEYWORDS or not word.endswith(CODE_EXT):
                            continue
                        path = word.replace("${PROJECT_SOURCE_DIR}/", "")
                        path = os.path.normpath(path if word != path else os.path.join(rel_dir, path))
                        self.file_lib[path] = target
                        self.dir_libs[os.path.dirname(path)][target] += 1
        # Our interface targets over outside libraries (cmake/) are not libraries of ours.
        for target in list(self.links):
            self.links[target] = {k: v for k, v in self.links[target].items() if k in self.libs}

    def _read_layers(self):
        layers = {}
        path = os.path.join(self.root, "docs", "architecture.md")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError:
            self.errors.append("docs/architecture.md: missing (it holds the layer table)")
            return layers
        section = re.search(r"^## Layers\n(.*?)(?=^## |\Z)", text, re.S | re.M)
        if not section:
            self.errors.append("docs/architecture.md: no '## Layers' section")
            return layers
        for row in re.findall(r"^\|\s*(\d+)\s*\|([^|\n]*)", section.group(1), re.M):
            for lib in re.findall(r"`(gorrim_\w+)`", row[1]):
                layers[lib] = int(row[0])
        return layers

    def owner(self, path):
        """The library a file belongs to: its own entry, a source of the same name, or its folder's."""
        if path in self.file_lib:
            return self.file_lib[path]
        stem = os.path.splitext(path)[0]
        for ext in (".cpp", ".cc"):
            if stem + ext in self.file_lib:
                return self.file_lib[stem + ext]
        directory = os.path.dirname(path)
        while directory:
            libs = self.dir_libs.get(directory)
            if libs:
                return max(libs.items(), key=lambda item: item[1])[0]
            directory = os.path.dirname(directory)
        return None

    def has_headers(self, lib):
        """Whether a library has headers of its own (one without, like the stb code ImGui calls
        into, is linked for its symbols only)."""
        return any(self.owner(path) == lib for path in self.code_files() if path.endswith((".h", ".hpp")))

    def code_files(self):
        for base in SOURCE_DIRS:
            for dirpath, _, files in os.walk(os.path.join(self.root, base)):
                for name in sorted(files):
                    if name.endswith(CODE_EXT):
                        yield os.path.relpath(os.path.join(dirpath, name), self.root)

    def include_graph(self):
        """library -> library -> list of (file, included header)."""
        graph = defaultdict(lambda: defaultdict(list))
        for path in self.code_files():
            lib = self.owner(path)
            if lib is None:
                self.errors.append(f"{path}: belongs to no library")
                continue
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for header in INCLUDE_RE.findall(text):
                target = self.owner(os.path.normpath(header))
                if not os.path.exists(os.path.join(self.root, header)):
                    self.errors.append(f"{path}: includes {header}, which does not exist")
                elif target is None:
                    self.errors.append(f"{path}: includes {header}, which belongs to no library")
                elif target != lib:
                    graph[lib][target].append((path, header))
        return graph


def find_cycle(edges):
    """One cycle of a directed graph (a list of nodes, first repeated last) or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def link_closure(tree, lib):
    """What a library sees: its direct links and, through them, their public links."""
    seen = set(tree.links.get(lib, {}))
    frontier = list(seen)
    while frontier:
        dep = frontier.pop()
        for nxt, visibility in tree.links.get(dep, {}).items():
            if visibility != "PRIVATE" and nxt not in seen:
                seen.add(nxt)
                frontier.append(nxt)
    return seen


def check(root):
    tree = Tree(root)
    graph = tree.include_graph()
    errors = list(tree.errors)

    for lib in sorted(tree.libs):
        if lib not in tree.layers:
            errors.append(f"{lib}: has no layer in docs/architecture.md")
    for lib in sorted(tree.layers):
        if lib not in tree.libs:
            errors.append(f"docs/architecture.md: lists {lib}, which no CMakeLists.txt builds")

    for lib, targets in sorted(graph.items()):
        for target, uses in sorted(targets.items()):
            low, high = tree.layers.get(lib), tree.layers.get(target)
            if low is None or high is None:
                continue
            if high >= low:
                where = "a higher layer" if high > low else "its own layer"
                verb = "reaches up to" if high > low else "reaches across to"
                for path, header in uses:
                    errors.append(f"{path}: includes {header}: {lib} (layer {low}) {verb} "
                                  f"{target} on {where} (layer {high})")

    include_edges = {lib: set(targets) for lib, targets in graph.items()}
    cycle = find_cycle(include_edges)
    if cycle:
        errors.append("libraries include each other in a cycle: " + " -> ".join(cycle))
    cycle = find_cycle(tree.links)
    if cycle:
        errors.append("CMake links libraries in a cycle: " + " -> ".join(cycle))

    for lib in sorted(tree.libs):
        included = include_edges.get(lib, set())
        for dep in sorted(tree.links.get(lib, {})):
            if dep not in included and tree.has_headers(dep):
                errors.append(f"{lib}: links {dep} but includes none of its headers")
        visible = link_closure(tree, lib)
        for dep in sorted(included - visible):
            path, header = graph[lib][dep][0]
            errors.append(f"{path}: includes {header} of {dep}, which {lib} does not link")
    return tree, graph, errors


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    tree, graph, errors = check(root)
    if "--graph" in argv:
        for lib, targets in sorted(graph.items()):
            for target, uses in sorted(targets.items()):
                print(f"{lib} -> {target}  ({len(uses)}: {uses[0][0]} includes {uses[0][1]})")
        return 0
    for error in errors:
        print(error)
    if errors:
        print(f"check-deps: {len(errors)} problem(s)")
        return 1
    print(f"check-deps: {len(tree.libs)} libraries, includes and links point down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
