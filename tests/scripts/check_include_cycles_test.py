#!/usr/bin/env python3
"""Tests of scripts/check-include-cycles.py on small trees made for each case."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-include-cycles.py"
spec = importlib.util.spec_from_file_location("check_include_cycles", SCRIPT)
checker = importlib.util.module_from_spec(spec)
spec.loader.exec_module(checker)


class IncludeCycleTest(unittest.TestCase):
    def tree(self, files):
        """Writes `files` (path under src/ -> text) and returns the src/ folder."""
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory())) / "src"
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def run_checker(self, root, allowed=frozenset()):
        saved = checker.ALLOWED
        checker.ALLOWED = set(allowed)
        out = io.StringIO()
        try:
            with contextlib.redirect_stdout(out):
                status = checker.main(["check", str(root)])
        finally:
            checker.ALLOWED = saved
        return status, out.getvalue()

    def test_cycles_found(self):
        cases = {
            # A header includes another whose source includes the first back.
            "through a source": (
                {"platform/a.h": '#include "platform/b.h"\n', "platform/b.h": "", "platform/b.cpp": '#include "platform/a.h"\n'},
                ["a -> b -> a"],
            ),
            # Three units in a ring, written from its smallest unit only once.
            "a ring of three": (
                {"platform/c.h": '#include "platform/a.h"\n', "platform/a.h": '#include "platform/b.h"\n',
                 "platform/b.h": "", "platform/b.cpp": '  #  include "platform/c.h"\n'},
                ["a -> b -> c -> a"],
            ),
            # Two cycles sharing a unit are both listed.
            "two cycles through one unit": (
                {"platform/hub.h": '#include "platform/x.h"\n#include "platform/y.h"\n',
                 "platform/x.h": "", "platform/x.cpp": '#include "platform/hub.h"\n',
                 "platform/y.h": "", "platform/y.cpp": '#include "platform/hub.h"\n'},
                ["hub -> x -> hub", "hub -> y -> hub"],
            ),
            # Sub-folders and includes relative to the including file.
            "relative include in a sub-folder": (
                {"platform/ui/w.h": '#include "v.h"\n', "platform/ui/v.cpp": '#include "platform/ui/w.h"\n',
                 "platform/ui/v.h": ""},
                ["ui/v -> ui/w -> ui/v"],
            ),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                status, out = self.run_checker(self.tree(files))
                self.assertEqual(status, 1, out)
                for cycle in expected:
                    self.assertIn("UNEXPECTED " + cycle + "\n", out)
                self.assertIn(f"{len(expected)} cycle(s)", out)

    def test_no_cycle(self):
        cases = {
            # A source including its own header, and a chain that never comes back.
            "a chain": {"platform/a.h": '#include "platform/b.h"\n', "platform/a.cpp": '#include "platform/a.h"\n',
                        "platform/b.cpp": '#include "platform/c.h"\n', "platform/c.h": ""},
            # Headers outside the folder, system headers and commented-out includes do not count.
            "outside the folder": {"platform/a.h": '#include "core/b.h"\n#include <vector>\n// #include "platform/b.h"\n',
                                   "platform/b.h": "", "platform/b.cpp": '#include "platform/a.h"\n',
                                   "core/b.h": '#include "platform/a.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                status, out = self.run_checker(self.tree(files))
                self.assertEqual(status, 0, out)
                self.assertIn("0 cycle(s)", out)

    def test_allowed_cycles_pass_and_stale_ones_are_noted(self):
        root = self.tree({"platform/a.h": '#include "platform/b.h"\n', "platform/b.cpp": '#include "platform/a.h"\n',
                          "platform/b.h": ""})
        status, out = self.run_checker(root, {"a -> b -> a", "x -> y -> x"})
        self.assertEqual(status, 0, out)
        self.assertIn("allowed    a -> b -> a", out)
        self.assertIn("drop it from the list: x -> y -> x", out)

    def test_missing_folder_is_an_error(self):
        status, _ = self.run_checker(self.tree({"core/a.h": ""}))
        self.assertEqual(status, 2)


if __name__ == "__main__":
    sys.exit(unittest.main())
