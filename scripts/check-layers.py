#!/usr/bin/env python3
"""Fails when an include or a link runs against the layer order of the source tree.

Lower layers never include or link what lies above them, and folders of one layer never reach
each other sideways; they meet through interfaces/ and common/. The windows' folders inside
shell/views/ never include or link each other: what they share lives at the top of shell/views/
or below it, and a window another one opens is reached through an interface or a maker that
shell/uimain hands in."""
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
# The shell's own floors, lowest first: each may use the floors below it and the layers under the
# shell, never a floor above.
SHELL_FLOORS = ["framework", "dialogs", "storyboard", "views", "uimain", "app"]
# Floors that may use less than everything below them: the storyboard is plain data on the
# engine's records, so no window, skin, media or shell code reaches it.
FLOOR_MAY_USE = {"shell/storyboard": ("common", "interfaces", "engine")}
# Folders on one layer that may use each other (the bottom layer is one unit).
SIDEWAYS_ALLOWED = {"common", "interfaces"}
# What the feature modules may take from the engine: its tools, never a file's private header.
# The editing module edits the title record and previews it with the production's own renderer and fit.
MODULES_MAY_INCLUDE_FROM_ENGINE = ("engine/console/", "engine/records/TitleProfile.h",
                                   "engine/titles/TitleRender.h", "engine/titles/TitleFrameRenderer.h",
                                   "engine/titles/TitleFrameFit.h",
                                   "engine/titles/TitleFont.h",
                                   "engine/canvas/FrameCanvasFit.h")
# Library targets by the folder that builds them.
LIBRARY_FOLDER = {
    "common": "common", "classlib": "classlib", "engine": "engine", "media": "media",
    "skin": "skin", "modulekit": "modulekit", "framework": "shell/framework",
    "shell_dialogs": "shell/dialogs", "shell_storyboard": "shell/storyboard", "uimain": "shell/uimain",
    "views_shared": "shell/views", "storyboard_views": "shell/views/storyboard",
    "titlenav_views": "shell/views/titlenav", "profile_views": "shell/views/profiles",
    "preview_core": "shell/views/preview", "progress_core": "shell/views/progress",
    "progress_views": "shell/views/progress", "export_codec": "shell/views/export",
}

LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
SHELL_FLOOR = {f"shell/{floor}": number for number, floor in enumerate(SHELL_FLOORS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINK = re.compile(r"target_link_libraries\s*\(\s*\S+\s+([^)]*)\)", re.S)


def place(path):
    """The layer of a path inside the tree: its top folder, or shell/<floor> inside the shell."""
    parts = path.replace("\\", "/").split("/")
    if parts[0] == "shell" and len(parts) > 2 and f"shell/{parts[1]}" in SHELL_FLOOR:
        return f"shell/{parts[1]}"
    return parts[0]


def layer_of(place_name):
    return LEVEL["shell"] if place_name in SHELL_FLOOR else LEVEL.get(place_name)


def allowed(source, target):
    if source == target:
        return True
    if source in FLOOR_MAY_USE:
        return target in FLOOR_MAY_USE[source]
    if source in SHELL_FLOOR and target in SHELL_FLOOR:
        return SHELL_FLOOR[target] < SHELL_FLOOR[source]
    source_level, target_level = layer_of(source), layer_of(target)
    if source in SHELL_FLOOR or target in SHELL_FLOOR:
        return target_level < source_level
    source, target = source.split("/")[0], target.split("/")[0]
    if source == target:
        return True
    if LEVEL[target] < LEVEL[source]:
        return True
    return LEVEL[target] == LEVEL[source] and source in SIDEWAYS_ALLOWED and target in SIDEWAYS_ALLOWED


def views_folder(path):
    """The window folder of a path under shell/views/, or None for the top of shell/views/."""
    parts = path.replace("\\", "/").split("/")
    if len(parts) > 3 and parts[0] == "shell" and parts[1] == "views":
        return parts[2]
    return None


def library_views_folder(library):
    """The window folder under shell/views/ that builds a library, or None."""
    folder = LIBRARY_FOLDER.get(library)
    return views_folder(folder + "/CMakeLists.txt") if folder else None


def check_includes(root, faults):
    for folder in LEVEL:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp", ".c", ".rc")):
                    continue
                path = os.path.join(base, name)
                relative = os.path.relpath(path, root)
                source = place(relative)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        if included.split("/", 1)[0] not in LEVEL:
                            continue
                        target = place(included)
                        if not allowed(source, target):
                            faults.append(f"{relative}:{number}: {source}/ includes {included}")
                            continue
                        from_views, to_views = views_folder(relative), views_folder(included)
                        if from_views and to_views and from_views != to_views:
                            faults.append(f"{relative}:{number}: shell/views/{from_views}/ includes the window "
                                          f"folder beside it: {included}")
                        elif folder == "modules" and target == "engine" and \
                                not included.startswith(MODULES_MAY_INCLUDE_FROM_ENGINE):
                            faults.append(f"{relative}:{number}: modules/ includes the engine's own {included}")


def check_links(root, faults):
    for folder in LEVEL:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                    continue
                path = os.path.join(base, name)
                relative = os.path.relpath(path, root)
                source = place(relative)
                with open(path, encoding="utf-8") as text:
                    content = text.read()
                for match in LINK.finditer(content):
                    number = content.count("\n", 0, match.start()) + 1
                    words = match.group(1).split()
                    linking = library_views_folder(match.group(0).split("(", 1)[1].split()[0])
                    for library in words:
                        target = LIBRARY_FOLDER.get(library)
                        if target and not allowed(source, place(target + "/CMakeLists.txt")):
                            faults.append(f"{relative}:{number}: {source}/ links {library}")
                        elif linking and library_views_folder(library) not in (None, linking):
                            faults.append(f"{relative}:{number}: shell/views/{linking}/ links the window folder "
                                          f"beside it: {library}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = []
    check_includes(root, faults)
    check_links(root, faults)
    for fault in faults:
        print(fault)
    print(f"layer check: {len(faults)} crossing(s) against the order " +
          " < ".join("/".join(folders) for folders in LAYERS) +
          " (inside shell: " + " < ".join(SHELL_FLOORS) + ")")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
