#!/usr/bin/env python3
"""The layer check on a small planted tree: each upward include fails with its file and line,
each allowed one passes, and the project's own tree is within the layers."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# (file, include line, allowed)
CASES = [
    ("core/engine.cpp", '#include "slot/main/olvar_slots.h"', False),
    ("core/ui_kit.h", '#include "profile/user_data.h"', False),
    ("core/object.h", '#include "core/math.h"', True),
    ("core/physics2d.cpp", "#include <box2d/box2d.h>", True),
    ("core/sprite.cpp", "#include <box2d/box2d.h>", False),
    ("platform/sdl/window.cpp", '#include "core/engine.h"', True),
    ("platform/sdl/window.cpp", "#include <SDL.h>", True),
    ("platform/sqlite/prefs.cpp", '#include "profile/pref_keys.h"', False),
    ("slot/main/spin.cpp", '#include "slot/rules/records.h"', True),
    ("slot/main/spin.cpp", '#include "slot/shared/controls.h"', True),
    ("slot/main/spin.cpp", '#include "flow/scene_names.h"', True),
    ("slot/main/spin.cpp", '#include "flow/lobby.h"', False),
    ("slot/main/spin.cpp", '#include "bonus/wheel/wheel.h"', False),
    ("slot/main/spin.cpp", "#include <SDL.h>", False),
    ("slot/cascade/drop.cpp", '#include "slot/main/olvar_slots.h"', False),
    ("bonus/wheel/wheel.cpp", '#include "bonus/dice/dice.h"', False),
    ("bonus/wheel/wheel.cpp", '#include "slot/shared/controls.h"', False),
    ("bonus/wheel/wheel.cpp", '#include "profile/user_data.h"', True),
    ("bonus/wheel/wheel.cpp", '#include "services/service_settings.h"', True),
    ("profile/user_data.cpp", '#include "platform/sqlite/sqlite_prefs.h"', False),
    ("bench/platform/bench.cpp", '#include "tests/platform/temp_folder.h"', False),
    ("bench/platform/bench.cpp", '#include "fixtures/temp_folder.h"', True),
    ("app/main.cpp", '#include "slot/main/autoplay.h"', True),
    ("tests/core/x_test.cpp", '#include "app/scene_registry.h"', True),
]


def run(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_each_planted_upward_include_fails_with_its_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "core").mkdir()
            for i, (name, line, _) in enumerate(CASES):
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                # one include per file, on line 3 below a banner, so file:line names the case
                path = path.with_name(f"{path.stem}_{i}{path.suffix}")
                path.write_text("// planted\n\n" + line + "\n")
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            for i, (name, line, allowed) in enumerate(CASES):
                stem, dot, suffix = name.rpartition(".")
                where = f"{stem}_{i}.{suffix}:3: includes "
                with self.subTest(case=f"{name}: {line}"):
                    self.assertEqual(where in result.stdout, not allowed, result.stdout)

    def test_the_source_tree_is_within_the_layers(self):
        result = run(SCRIPT.parents[1])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
