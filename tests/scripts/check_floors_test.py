#!/usr/bin/env python3
"""Tests of scripts/check-floors on small trees made for each case.

Each tree has its own FLOORS.md; the script runs on it as CI runs it on the
checkout, and what it prints is read back as a person reads it: which file,
which line, which rooms.
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-floors")

FLOORS = """\
# Floors of a small tree

| Floor | Rooms |
|---|---|
| 1.1 | `low/base` |
| 1.2 | `low/mid` `low/side` |
| 2 | `high` |
| 2 | `other` |
| * | `tests` |
"""

# A tree whose every include keeps to the floors.
CLEAN = {
    "FLOORS.md": FLOORS,
    "low/base/Base.h": "#pragma once\n#include <vector>\n#include \"base/NotOurs.h\"\n",
    "low/base/inner/Detail.h": "#include \"low/base/Base.h\"\n",
    "low/mid/Mid.h": "#include \"low/base/Base.h\"\n#include \"Sibling.h\"\n",
    "low/mid/Sibling.h": "#include \"../base/inner/Detail.h\"\n",
    "low/side/Side.cpp": "#include \"low/base/Base.h\"\n",
    "high/Top.h": "#include \"low/mid/Mid.h\"\n#include \"low/side/Side.cpp\"\n",
    "high/Top.def": "X(1)\n",
    "high/Unit.h": "#define UNIT_FILE \"high/Top.def\"\n#include \"low/base/Reader.inc\"\n",
    "low/base/Reader.inc": "#include UNIT_FILE\n",
    "other/Other.h": "#include \"low/base/Base.h\"\n",
    "tests/Top_test.cpp": "#include \"high/Top.h\"\n#include \"tests/Fixture.h\"\n",
    "tests/Fixture.h": "#include \"other/Other.h\"\n",
    "scripts/NotARoom.h": "#include \"high/Top.h\"\n",
}

UP = 'room low/base includes room high (above it): high/Top.h'

# Text planted into low/base/Planted.h: the line of the include the
# compiler reads, or None when it reads none.
PLANTED = [
    ("plain", '#include "high/Top.h"\n', 1),
    ("angled", "int a;\n#include <high/Top.h>\n", 2),
    ("spaced", '  #  include   "high/Top.h"  // why\n', 1),
    ("after a comment", '/* first */ #include "high/Top.h"\n', 1),
    ("after a long comment", '/* one\n   two */\n#include "high/Top.h"\n', 3),
    ("continued directive", 'int a;\n#include \\\n  "high/Top.h"\n', 2),
    ("continued before", 'int a = \\\n  1;\n#include "high/Top.h"\n', 3),
    ("relative", '#include "../../high/Top.h"\n', 1),
    ("else of if 0", '#if 0\n#include "low/base/Base.h"\n#else\n#include "high/Top.h"\n#endif\n', 4),
    ("unknown condition", '#ifdef WITH_TOP\n#include "high/Top.h"\n#endif\n', 2),
    ("after if 0", '#if 0\n#endif\n#include "high/Top.h"\n', 3),
    ("after digit separators", "int n = 1'000'000;\n#include \"high/Top.h\"\n", 2),
    ("block opener in a line comment", '// a /* here\n#include "high/Top.h"\n// */\n', 2),
    ("comment opener in a string", 'auto s = "/*";\n#include "high/Top.h"\n// */\n', 2),
    ("quote in a character", "if (c == '\"') s = \"/*\";\n#include \"high/Top.h\"\n// */\n", 2),
    ("line comment", '// #include "high/Top.h"\n', None),
    ("block comment", '/*\n#include "high/Top.h"\n*/\n', None),
    ("continued line comment", '// goes on \\\n#include "high/Top.h"\n', None),
    ("comment after digit separators", "int n = 1'0; /* '\n#include \"high/Top.h\"\n*/\n", None),
    ("if 0", '#if 0\n#include "high/Top.h"\n#endif\n', None),
    ("nested in if 0", '#if 0\n#ifdef X\n#else\n#include "high/Top.h"\n#endif\n#endif\n', None),
    ("else of if 1", '#if 1\n#else\n#include "high/Top.h"\n#endif\n', None),
    ("string", 'const char* s = "\\\n#include \\"high/Top.h\\"";\n', None),
    ("raw string", 'auto s = R"(\n#include "high/Top.h"\n)";\n', None),
    ("raw string with delimiter", 'auto s = R"x(\n)"\n#include "high/Top.h"\n)x";\n', None),
    ("system header", "#include <high/Missing.h>\n#include <string>\n", None),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run_check(files):
    """The script's exit code and the lines it printed, on a tree of `files`."""
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines(), done.stderr


class CheckFloors(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, lines, errors = run_check(CLEAN)
        self.assertEqual((code, lines, errors), (0, [], ""))

    def test_planted_include_is_named_by_file_and_line(self):
        for name, text, line in PLANTED:
            with self.subTest(name):
                code, lines, _ = run_check({**CLEAN, "low/base/Planted.h": text})
                if line is None:
                    self.assertEqual((code, lines), (0, []))
                else:
                    self.assertEqual((code, lines), (1, [f"low/base/Planted.h:{line}: {UP}"]))

    def test_includes_across_and_up(self):
        cases = [
            ("low/mid/Across.h", '#include "low/side/Side.cpp"\n',
             "low/mid/Across.h:1: room low/mid includes room low/side (beside it): low/side/Side.cpp"),
            ("high/Across.h", '#include "other/Other.h"\n',
             "high/Across.h:1: room high includes room other (beside it): other/Other.h"),
            ("other/Down.h", '#include "low/mid/Mid.h"\n\n#include "low/base/inner/Detail.h"\n', None),
            ("low/base/inner/Up.h", '#include "low/mid/Mid.h"\n',
             "low/base/inner/Up.h:1: room low/base includes room low/mid (above it): low/mid/Mid.h"),
            ("low/side/Test.h", '#include "tests/Fixture.h"\n',
             "low/side/Test.h:1: room low/side includes room tests (above it): tests/Fixture.h"),
            ("low/base/Script.h", '#include "scripts/NotARoom.h"\n',
             "low/base/Script.h:1: room low/base includes scripts/NotARoom.h, which is in no room of FLOORS.md"),
            ("low/Stray.h", '#include "low/base/Base.h"\n',
             "low/Stray.h: is in no room of FLOORS.md"),
        ]
        for path, text, expected in cases:
            with self.subTest(path):
                code, lines, _ = run_check({**CLEAN, path: text})
                self.assertEqual((code, lines), (1, [expected]) if expected else (0, []))

    def test_computed_include_counts_at_the_define(self):
        code, lines, _ = run_check({**CLEAN, "low/mid/Unit.h":
                                    '// the unit\n#define UNIT_FILE "high/Top.def"\n'
                                    '#include "low/base/Reader.inc"\n'})
        self.assertEqual((code, lines), (1, [
            "low/mid/Unit.h:2: room low/mid includes room high (above it): high/Top.def"]))

    def test_every_break_is_named_in_file_and_line_order(self):
        code, lines, errors = run_check({
            **CLEAN,
            "low/base/A.h": '#include "high/Top.h"\n#include "low/mid/Mid.h"\n',
            "low/base/B.h": '#include "other/Other.h"\n'})
        self.assertEqual(code, 1)
        self.assertEqual([line.split(": room")[0] for line in lines],
                         ["low/base/A.h:1", "low/base/A.h:2", "low/base/B.h:1"])
        self.assertIn("3 includes break the floors", errors)

    def test_unreadable_table_is_refused(self):
        cases = [
            ("two floors", FLOORS + "| 3 | `high` |\n", "room high is on two floors"),
            ("bad floor", FLOORS + "| 3.1.2 | `top` |\n", "floor '3.1.2' is neither"),
            ("no sub-floor", FLOORS + "| 1 | `low/extra` |\n", "low/ has several rooms"),
            ("split group", FLOORS + "| 2.1 | `low/up` |\n", "rooms of low/ stand on different floors"),
            ("no rooms", "# nothing\n", "names no room"),
        ]
        for name, table, message in cases:
            with self.subTest(name):
                code, lines, errors = run_check({**CLEAN, "FLOORS.md": table})
                self.assertEqual((code, lines), (2, []))
                self.assertIn(message, errors)


if __name__ == "__main__":
    unittest.main()
