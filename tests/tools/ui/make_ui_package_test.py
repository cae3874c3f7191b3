#!/usr/bin/env python3
"""The UI package generator: merges per-component sources in name order and refuses a name or an
item id used twice, naming both files."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "ui", "make_ui_package.py")


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f)


class MakeUIPackageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.ui = self.tmp.name
        self.src = os.path.join(self.ui, "pkg")
        write(os.path.join(self.src, "package.json"), {"name": "pkg", "id": "p1"})
        write(os.path.join(self.src, "items", "a.json"), {"coin": {"id": "c1", "picture": "UI/pkg/coin"}})
        write(os.path.join(self.src, "components", "b_panel.json"), {"name": "Panel", "width": 10})
        write(os.path.join(self.src, "components", "a_hud.json"), {"name": "my hud", "width": 20})

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, "--ui-dir", self.ui] + list(args),
                              capture_output=True, text=True)

    def test_merges_sources_in_file_order_and_checks_staleness(self):
        self.assertEqual(self.run_tool("--check").returncode, 1, "no output yet: out of date")
        self.assertEqual(self.run_tool().returncode, 0)
        with open(os.path.join(self.ui, "pkg.json")) as f:
            out = json.load(f)
        self.assertEqual(out["id"], "p1")
        self.assertEqual(list(out["components"]), ["my hud", "Panel"], "a_hud.json before b_panel.json")
        self.assertNotIn("name", out["components"]["Panel"])
        self.assertEqual(out["items"]["coin"]["id"], "c1")
        self.assertEqual(self.run_tool("--check").returncode, 0)
        write(os.path.join(self.src, "components", "b_panel.json"), {"name": "Panel", "width": 11})
        self.assertEqual(self.run_tool("--check").returncode, 1, "a changed source makes it stale")

    def test_refuses_names_and_ids_used_twice(self):
        cases = [
            ("components/c.json", {"name": "Panel"}, "component 'Panel'"),
            ("items/b.json", {"coin": {"picture": "x"}}, "item 'coin'"),
            ("items/b.json", {"gem": {"id": "c1", "picture": "x"}}, "id 'c1'"),
            ("components/c.json", {"width": 3}, "\"name\""),
        ]
        for rel, obj, mention in cases:
            path = os.path.join(self.src, rel)
            write(path, obj)
            r = self.run_tool()
            self.assertEqual(r.returncode, 2, rel)
            self.assertIn(mention, r.stderr)
            if "used" in r.stderr or "both" in r.stderr:
                self.assertIn(os.path.basename(rel), r.stderr, "names the second file")
            os.remove(path)
        self.assertFalse(os.path.exists(os.path.join(self.ui, "pkg.json")), "nothing written on errors")


if __name__ == "__main__":
    unittest.main()
