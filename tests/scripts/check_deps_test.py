#!/usr/bin/env python3
"""The dependency check on small fixture trees: a tree that follows its layers passes, and each
kind of fault planted in it (an include reaching up or sideways, a cycle of includes or links, a
link without an include and the reverse, a file or a library outside the table) fails with a
message that names it."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-deps.py")

LAYERS = """# Architecture

## Layers

| layer | libraries |
|---|---|
| 1 | `gorrim_engine_core` |
| 2 | `gorrim_engine_net`, `gorrim_engine_gui` |
| 3 | `gorrim_game_core` |

## Next
"""

# A tree that follows its layers: net and gui over core, the game over both.
CLEAN = {
    "docs/architecture.md": LAYERS,
    "engine/CMakeLists.txt": "add_library(gorrim_engine_core core/World.cpp)\n",
    "engine/core/World.h": "#pragma once\n",
    "engine/core/World.cpp": '#include "engine/core/World.h"\n',
    "engine/net/CMakeLists.txt": "add_library(gorrim_engine_net Network.cpp)\n"
                                 "target_link_libraries(gorrim_engine_net PUBLIC gorrim_engine_core)\n",
    "engine/net/Network.h": '#pragma once\n#include "engine/core/World.h"\n',
    "engine/net/Network.cpp": '#include "engine/net/Network.h"\n',
    "engine/gui/CMakeLists.txt": "# the GUI\nadd_library(gorrim_engine_gui\n  Gui.cpp\n)\n"
                                 "target_link_libraries(gorrim_engine_gui PUBLIC gorrim_engine_core PRIVATE SDL2::SDL2)\n",
    "engine/gui/Gui.h": '#pragma once\n#include "engine/core/World.h"\n#include <vector>\n',
    "engine/gui/Gui.cpp": '#include "engine/gui/Gui.h"\n',
    "game/core/CMakeLists.txt": "add_library(gorrim_game_core Session.cpp)\n"
                                "target_link_libraries(gorrim_game_core PUBLIC gorrim_engine_net gorrim_engine_gui)\n",
    "game/core/Session.h": '#pragma once\n#include "engine/net/Network.h"\n',
    "game/core/Session.cpp": '#include "game/core/Session.h"\n#include "engine/gui/Gui.h"\n'
                             '#include "engine/core/World.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def planted(changes):
    """The clean tree with some files replaced or added."""
    return {**CLEAN, **changes}


class CheckDepsTest(unittest.TestCase):
    def test_a_tree_that_follows_its_layers_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("4 libraries", out)

    def test_each_planted_fault_fails_and_is_named(self):
        cases = [
            ("an include from a lower layer to a higher one",
             planted({"engine/core/World.cpp": '#include "engine/core/World.h"\n#include "game/core/Session.h"\n'}),
             "engine/core/World.cpp: includes game/core/Session.h: gorrim_engine_core (layer 1) reaches up"),
            ("an include between two libraries of one layer",
             planted({"engine/gui/Gui.cpp": '#include "engine/gui/Gui.h"\n#include "engine/net/Network.h"\n'}),
             "reaches across to gorrim_engine_net on its own layer"),
            ("libraries that include each other",
             planted({"engine/net/Network.cpp": '#include "engine/net/Network.h"\n#include "game/core/Session.h"\n'}),
             "libraries include each other in a cycle: gorrim_engine_net -> gorrim_game_core -> gorrim_engine_net"),
            ("libraries that link each other",
             planted({"engine/gui/CMakeLists.txt": "add_library(gorrim_engine_gui Gui.cpp)\n"
                     "target_link_libraries(gorrim_engine_gui PUBLIC gorrim_engine_core gorrim_game_core)\n"}),
             "CMake links libraries in a cycle"),
            ("a link to a library whose headers are not included",
             planted({"engine/net/CMakeLists.txt": "add_library(gorrim_engine_net Network.cpp)\n"
                     "target_link_libraries(gorrim_engine_net PUBLIC gorrim_engine_core gorrim_engine_gui)\n"}),
             "gorrim_engine_net: links gorrim_engine_gui but includes none of its headers"),
            ("an include of a library that is not linked",
             planted({"game/core/CMakeLists.txt": "add_library(gorrim_game_core Session.cpp)\n"
                     "target_link_libraries(gorrim_game_core PUBLIC gorrim_engine_net)\n"}),
             "game/core/Session.cpp: includes engine/gui/Gui.h of gorrim_engine_gui, which gorrim_game_core does not link"),
            ("a library with no layer",
             planted({"docs/architecture.md": LAYERS.replace(", `gorrim_engine_gui`", "")}),
             "gorrim_engine_gui: has no layer in docs/architecture.md"),
            ("a layer table naming a library that is not built",
             planted({"docs/architecture.md": LAYERS.replace("`gorrim_game_core`", "`gorrim_game_core`, `gorrim_game_save`")}),
             "lists gorrim_game_save, which no CMakeLists.txt builds"),
            ("a file outside every library",
             planted({"game/save/Save.h": '#pragma once\n'}),
             "game/save/Save.h: belongs to no library"),
            ("an include of a header that does not exist",
             planted({"game/core/Session.h": '#pragma once\n#include "engine/net/Network.h"\n#include "engine/net/Gone.h"\n'}),
             "game/core/Session.h: includes engine/net/Gone.h, which does not exist"),
        ]
        for what, tree, message in cases:
            with self.subTest(what):
                code, out = run(tree)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_a_transitive_public_link_covers_an_include_and_a_private_one_does_not(self):
        session = '#include "game/core/Session.h"\n#include "engine/gui/Gui.h"\n#include "engine/core/World.h"\n'
        code, out = run(planted({"game/core/Session.cpp": session}))
        self.assertEqual(code, 0, out)  # World.h comes through the public links of net and gui
        private = planted({"engine/net/CMakeLists.txt": "add_library(gorrim_engine_net Network.cpp)\n"
                          "target_link_libraries(gorrim_engine_net PRIVATE gorrim_engine_core)\n",
                          "engine/gui/CMakeLists.txt": "add_library(gorrim_engine_gui Gui.cpp)\n"
                          "target_link_libraries(gorrim_engine_gui PRIVATE gorrim_engine_core)\n"})
        code, out = run(private)
        self.assertEqual(code, 1, out)
        self.assertIn("includes engine/core/World.h of gorrim_engine_core, which gorrim_game_core does not link", out)


if __name__ == "__main__":
    unittest.main()
