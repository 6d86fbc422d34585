#!/usr/bin/env python3
"""The layering of src/ (README, "For developers"): a folder includes only
the folders listed before it, and the pages never include each other. Prints
every include that runs the other way and fails when there is one."""
import pathlib
import re
import sys

LAYERS = ["platform", "billing", "safekeeping", "core", "binding", "dialogs",
          "signin", "lists", "pages/common", "pages", "window", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for rank, name in sorted(enumerate(LAYERS), key=lambda item: -len(item[1])):
        if path == name or path.startswith(name + "/"):
            return rank, name
    return None, None


def page_of(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "pages" and len(parts) > 2 else None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    faults = []
    for source in sorted(src.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = source.relative_to(src).as_posix()
        rank, name = layer_of(here)
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            there_rank, there_name = layer_of(included)
            if there_rank is None:
                continue
            upward = there_rank > rank
            other_page = (name == "pages" and there_name == "pages"
                          and page_of(here) != page_of(included))
            if upward or other_page:
                faults.append(f"{here}: includes {included}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
