#!/usr/bin/env python3
"""The layer check finds includes and links that run up the order, and any include or link
between two windows' folders of shell/views/, with file and line, in a small planted tree, and
passes the same tree once they are gone."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")

PLANTED = {
    "shell/views/preview/Pane.h": '#pragma once\n#include "shell/dialogs/SkinDialogEx.h"\n#include "shell/uimain/UIMainModule.h"\n',
    "shell/dialogs/SkinDialogEx.h": '#pragma once\n#include "skin/SkinDialog.h"\n#include "shell/views/MainAppDlg.h"\n',
    "shell/uimain/UIMainModule.h": '#pragma once\n#include "shell/views/preview/Pane.h"\n',
    "shell/framework/SoftBus.h": '#pragma once\n#include "common/Handle.h"\n',
    "skin/SkinDialog.h": '#pragma once\n#include "shell/framework/SoftBus.h"\n',
    "shell/views/upload/Page.cpp": '#include "shell/views/export/ExportFileWnd.h"\n#include "shell/views/SkinDialogChild.h"\n',
    "shell/views/export/ExportFileWnd.h": '#pragma once\n#include "shell/views/upload/Page.h"\n',
    # A window another one runs is reached through what the top of shell/views/ holds, never its folder.
    "shell/views/titlenav/Startup.cpp": '#include "shell/views/progress/TotalProcessPosWnd.h"\n'
                                        '#include "shell/views/ProgressWindow.h"\n',
    "shell/views/titlenav/CMakeLists.txt": "add_library(titlenav_views STATIC Startup.cpp)\n"
                                           "target_link_libraries(titlenav_views PUBLIC views_shared progress_views "
                                           "shell_dialogs)\ntarget_link_libraries(uimain PUBLIC titlenav_views)\n",
    "shell/dialogs/CMakeLists.txt": "add_library(shell_dialogs STATIC a.cpp)\n\ntarget_link_libraries(shell_dialogs PUBLIC skin uimain)\n",
    # The storyboard floor takes the engine's records and common helpers, nothing else below it.
    "shell/storyboard/Storyboard.h": '#pragma once\n#include "engine/records/SlideItem.h"\n#include "classlib/Wnd.h"\n'
                                     '#include "shell/dialogs/SkinDialogEx.h"\n#include "common/Handle.h"\n',
    "shell/storyboard/CMakeLists.txt": "target_link_libraries(shell_storyboard PUBLIC engine skin common)\n",
}
EXPECTED = [
    "shell/views/preview/Pane.h:3: shell/views/ includes shell/uimain/UIMainModule.h",
    "shell/dialogs/SkinDialogEx.h:3: shell/dialogs/ includes shell/views/MainAppDlg.h",
    "skin/SkinDialog.h:2: skin/ includes shell/framework/SoftBus.h",
    "shell/dialogs/CMakeLists.txt:3: shell/dialogs/ links uimain",
    "shell/storyboard/Storyboard.h:3: shell/storyboard/ includes classlib/Wnd.h",
    "shell/storyboard/Storyboard.h:4: shell/storyboard/ includes shell/dialogs/SkinDialogEx.h",
    "shell/storyboard/CMakeLists.txt:1: shell/storyboard/ links skin",
    "shell/views/upload/Page.cpp:1: shell/views/upload/ includes the window folder beside it: "
    "shell/views/export/ExportFileWnd.h",
    "shell/views/export/ExportFileWnd.h:2: shell/views/export/ includes the window folder beside it: "
    "shell/views/upload/Page.h",
    "shell/views/titlenav/Startup.cpp:1: shell/views/titlenav/ includes the window folder beside it: "
    "shell/views/progress/TotalProcessPosWnd.h",
    "shell/views/titlenav/CMakeLists.txt:2: shell/views/titlenav/ links the window folder beside it: progress_views",
]


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    with tempfile.TemporaryDirectory() as root:
        for relative, text in PLANTED.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        code, output = run(root)
        faults = [line for line in output.splitlines() if not line.startswith("layer check:")]
        if code != 1 or sorted(faults) != sorted(EXPECTED):
            print("planted tree: expected exit 1 with\n  " + "\n  ".join(EXPECTED) + f"\ngot exit {code}:\n{output}")
            return 1
        # Without the crossings the same tree passes.
        for relative, line in [("shell/views/preview/Pane.h", '#include "shell/uimain/UIMainModule.h"\n'),
                               ("shell/dialogs/SkinDialogEx.h", '#include "shell/views/MainAppDlg.h"\n'),
                               ("skin/SkinDialog.h", '#include "shell/framework/SoftBus.h"\n'),
                               ("shell/storyboard/Storyboard.h", '#include "classlib/Wnd.h"\n'),
                               ("shell/storyboard/Storyboard.h", '#include "shell/dialogs/SkinDialogEx.h"\n'),
                               ("shell/storyboard/CMakeLists.txt", " skin"),
                               ("shell/views/upload/Page.cpp", '#include "shell/views/export/ExportFileWnd.h"\n'),
                               ("shell/views/export/ExportFileWnd.h", '#include "shell/views/upload/Page.h"\n'),
                               ("shell/views/titlenav/Startup.cpp",
                                '#include "shell/views/progress/TotalProcessPosWnd.h"\n'),
                               ("shell/views/titlenav/CMakeLists.txt", " progress_views")]:
            path = os.path.join(root, relative)
            with open(path, encoding="utf-8") as text:
                kept = text.read().replace(line, "")
            with open(path, "w", encoding="utf-8") as out:
                out.write(kept)
        with open(os.path.join(root, "shell/dialogs/CMakeLists.txt"), "w", encoding="utf-8") as out:
            out.write("target_link_libraries(shell_dialogs PUBLIC skin)\n")
        code, output = run(root)
        if code != 0:
            print(f"cleaned tree: expected exit 0, got {code}:\n{output}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
