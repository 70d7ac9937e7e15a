#!/usr/bin/env python3
"""Fails when an include or a link runs against the layer order of the source tree.

Lower layers never include or link what lies above them, and folders of one layer never reach
each other sideways; they meet through interfaces/ and common/."""
import os
import re
import sys

# The layer order, lowest first. Folders on one line are side by side.
LAYERS = [
    ["common", "interfaces"],
    ["classlib"],
    ["engine", "media", "skin"],
    ["modulekit"],
    ["modules"],
    ["shell"],
]
# Folders on one layer that may use each other (the bottom layer is one unit).
SIDEWAYS_ALLOWED = {"common", "interfaces"}
# What the feature modules may take from the engine: its tools, never a file's private header.
MODULES_MAY_INCLUDE_FROM_ENGINE = ("engine/console/",)
# Library targets by the folder that builds them.
LIBRARY_FOLDER = {
    "common": "common", "classlib": "classlib", "engine": "engine", "media": "media",
    "skin": "skin", "modulekit": "modulekit", "framework": "shell",
}

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINK = re.compile(r"target_link_libraries\s*\(\s*\S+\s+([^)]*)\)", re.S)


def allowed(source, target):
    if source == target:
        return True
    if LEVEL[target] < LEVEL[source]:
        return True
    return LEVEL[target] == LEVEL[source] and source in SIDEWAYS_ALLOWED and target in SIDEWAYS_ALLOWED


def check_includes(root, faults):
    for folder in LEVEL:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".c", ".rc")):
                    continue
                path = os.path.join(base, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        target = included.split("/", 1)[0]
                        if target not in LEVEL:
                            continue
                        if not allowed(folder, target):
                            faults.append(f"{relative}:{number}: {folder}/ includes {included}")
                        elif folder == "modules" and target == "engine" and \
                                not included.startswith(MODULES_MAY_INCLUDE_FROM_ENGINE):
                            faults.append(f"{relative}:{number}: modules/ includes the engine's own {included}")


def check_links(root, faults):
    for folder in LEVEL:
        for base, _, files in os.walk(os.path.join(root, folder)):
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(base, "CMakeLists.txt")
            with open(path, encoding="utf-8") as text:
                content = text.read()
            for match in LINK.finditer(content):
                for library in match.group(1).split():
                    target = LIBRARY_FOLDER.get(library)
                    if target and not allowed(folder, target):
                        faults.append(f"{os.path.relpath(path, root)}: {folder}/ links {library}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = []
    check_includes(root, faults)
    check_links(root, faults)
    for fault in faults:
        print(fault)
    print(f"layer check: {len(faults)} crossing(s) against the order " +
          " < ".join("/".join(folders) for folders in LAYERS))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
