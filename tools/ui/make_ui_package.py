#!/usr/bin/env python3
"""Merges a UI package kept as one source file per component into the package file the game loads.

Source layout (assets/UI/<package>/):
  package.json           {"name": ..., "id": ...}: the package's own fields
  items/*.json           each an object of picture items {"<item>": {"id": ..., "picture": ...}}
  components/*.json      each one component: {"name": "<component>", ...definition...}
Output: assets/UI/<package>.json, the format engine/ui reads (see engine/ui/README.md).

Files are taken in name order, so the output only changes when a source changes. A name used twice
(an item or a component), or an item id used twice, is an error that names both files.

  python3 tools/ui/make_ui_package.py            # writes every package that has a source folder
  python3 tools/ui/make_ui_package.py --check    # exit 1 when a committed output is out of date
"""

import argparse
import glob
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
UI_DIR = os.path.join(ROOT, "assets", "UI")


class PackageError(Exception):
    pass


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise PackageError("%s: %s" % (os.path.relpath(path, ROOT), e))


def build_package(source_dir):
    """Returns the merged package as a dict (key order kept)."""
    rel = lambda p: os.path.relpath(p, ROOT)
    head_file = os.path.join(source_dir, "package.json")
    head = read_json(head_file)
    if not isinstance(head, dict):
        raise PackageError("%s: must hold an object" % rel(head_file))
    package = {"name": head.get("name", os.path.basename(source_dir))}
    if "id" in head:
        package["id"] = head["id"]

    items, item_from = {}, {}
    for path in sorted(glob.glob(os.path.join(source_dir, "items", "*.json"))):
        part = read_json(path)
        if not isinstance(part, dict):
            raise PackageError("%s: must hold an object of items" % rel(path))
        for name, item in part.items():
            if name in items:
                raise PackageError("item '%s' is in both %s and %s" % (name, item_from[name], rel(path)))
            items[name], item_from[name] = item, rel(path)
    package["items"] = items

    components, comp_from = {}, {}
    for path in sorted(glob.glob(os.path.join(source_dir, "components", "*.json"))):
        comp = read_json(path)
        if not isinstance(comp, dict) or not isinstance(comp.get("name"), str) or not comp["name"]:
            raise PackageError("%s: must hold one component object with a \"name\"" % rel(path))
        name = comp["name"]
        if name in components or name in items:
            other = comp_from.get(name) or item_from.get(name)
            raise PackageError("component '%s' is in both %s and %s" % (name, other, rel(path)))
        body = {k: v for k, v in comp.items() if k != "name"}
        components[name], comp_from[name] = body, rel(path)
    package["components"] = components

    # Item ids make "ui://<package id><item id>" URLs: each may name one thing only.
    id_from = {}
    for name, item in list(items.items()) + list(components.items()):
        item_id = item.get("id") if isinstance(item, dict) else None
        if item_id is None:
            continue
        where = item_from.get(name) or comp_from.get(name)
        if item_id in id_from:
            raise PackageError("id '%s' is used by '%s' (%s) and '%s' (%s)"
                               % (item_id, id_from[item_id][0], id_from[item_id][1], name, where))
        id_from[item_id] = (name, where)
    return package


def render(package):
    return json.dumps(package, indent=1, ensure_ascii=False) + "\n"


def source_dirs(ui_dir):
    return sorted(d for d in glob.glob(os.path.join(ui_dir, "*"))
                  if os.path.isfile(os.path.join(d, "package.json")))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed output")
    parser.add_argument("--ui-dir", default=UI_DIR, help="the UI folder (default: assets/UI)")
    args = parser.parse_args(argv)

    stale = []
    try:
        for d in source_dirs(args.ui_dir):
            out = d + ".json"
            text = render(build_package(d))
            current = None
            if os.path.exists(out):
                with open(out, encoding="utf-8") as f:
                    current = f.read()
            if current == text:
                continue
            if args.check:
                stale.append(os.path.relpath(out, ROOT))
            else:
                with open(out, "w", encoding="utf-8") as f:
                    f.write(text)
                print("wrote", os.path.relpath(out, ROOT))
    except PackageError as e:
        print("make_ui_package: " + str(e), file=sys.stderr)
        return 2
    if stale:
        print("make_ui_package: out of date (run python3 tools/ui/make_ui_package.py): "
              + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
