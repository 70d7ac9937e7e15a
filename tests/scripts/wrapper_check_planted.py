#!/usr/bin/env python3
"""The wrapper check finds raw DC and GDI object calls, raw thread starts and the program's own
messages posted round the task queue, with file and line, in a small planted tree; it leaves the
wrappers, the system's named messages, comments, texts and member calls alone."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-wrappers.py")

PLANTED = {
    # The owners themselves may make the raw calls.
    "common/Gdi.h": "inline void Free(HDC dc) { DeleteDC(dc); ReleaseDC(nullptr, dc); }\n",
    "common/Thread.h": "HANDLE thread = CreateThread(nullptr, 0, body, argument, CREATE_SUSPENDED, &id);\n",
    "classlib/UITask.cpp": "constexpr UINT kRunTasks = WM_APP + 1;\nvoid Wake(HWND w) { PostMessageW(w, kRunTasks, 0, 0); }\n",
    "media/Draw.cpp": (
        "void Draw(HDC target)\n"
        "{\n"
        "    HDC screen = GetDC(nullptr);\n"
        "    HDC memory = ::CreateCompatibleDC(screen);\n"
        "    // DeleteDC(memory) would be here\n"
        "    const wchar_t* text = L\"DeleteObject(brush)\";\n"
        "    m_bitmap.DeleteObject(); owner->ReleaseDC(window);\n"
        "    DeleteObject(brush);\n"
        "}\n"),
    "shell/views/preview/Player.cpp": (
        "HANDLE thread = ::CreateThread(nullptr, 0, &Reader, run, 0, &id);\n"
        "uintptr_t other = _beginthreadex(nullptr, 0, &Reader, run, 0, nullptr);\n"
        "PostThreadMessageW(id, WM_QUIT, 0, 0);\n"
        "PostThreadMessageW(id, kWork, 0, 0);\n"),
    "modules/Editor/Capture.cpp": (
        "constexpr UINT kCaptured = WM_APP + 30;\n"
        "constexpr UINT kFolderBatch = WM_USER + 104;\n"
        "constexpr UINT kCentreAgain = WM_APP + 0x31;\n"
        "void Done(HWND w)\n"
        "{\n"
        "    ::PostMessageW(w, kCaptured, 1, 0);\n"
        "    ::PostMessageW(w, kFolderBatch, 1, 0);\n"
        "    ::PostMessageW(w, kCentreAgain, 0, 0);\n"
        "    ::PostMessageW(w, LVM_REDRAWITEMS, 0, 0);\n"
        "    SendMessageW(w, kCaptured, 0, 0);\n"
        "}\n"),
    "tests/Test.cpp": "HDC dc = GetDC(nullptr);\n",
    "host/Bridge.cpp": "HANDLE t = CreateThread(nullptr, 0, Relay, nullptr, 0, nullptr);\n",
}
EXPECTED = [
    "media/Draw.cpp:3: GetDC outside the GDI owners (common/Gdi.h, classlib/DC.h)",
    "media/Draw.cpp:4: CreateCompatibleDC outside the GDI owners (common/Gdi.h, classlib/DC.h)",
    "media/Draw.cpp:8: DeleteObject outside the GDI owners (common/Gdi.h, classlib/DC.h)",
    "shell/views/preview/Player.cpp:1: CreateThread outside nsWin::StartThread (common/Thread.h)",
    "shell/views/preview/Player.cpp:2: _beginthreadex outside nsWin::StartThread (common/Thread.h)",
    "shell/views/preview/Player.cpp:4: a thread message other than WM_QUIT outside media/MessageThread.h",
    "modules/Editor/Capture.cpp:6: posts its own message kCaptured; a worker reaches a window through the "
    "user-interface task queue (classlib/UITask.h)",
]


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def plant(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


def main():
    with tempfile.TemporaryDirectory() as root:
        plant(root, PLANTED)
        code, output = run(root)
        faults = [line for line in output.splitlines() if not line.startswith("wrapper check:")]
        if code != 1 or sorted(faults) != sorted(EXPECTED):
            print("planted tree: expected exit 1 with\n  " + "\n  ".join(EXPECTED) + f"\ngot exit {code}:\n{output}")
            return 1
        # Moved onto the wrappers, the same tree passes.
        plant(root, {
            "media/Draw.cpp": "void Draw(HDC target)\n{\n    const nsWin::CWindowDC screen(nullptr);\n}\n",
            "shell/views/preview/Player.cpp": "nsWin::StartThread(&Reader, run, m_thread, &id);\n"
                                              "PostThreadMessageW(id, WM_QUIT, 0, 0);\n",
            "modules/Editor/Capture.cpp": "void Done() { m_ui.Post([this] { TakeCaptured(); }); }\n",
        })
        code, output = run(root)
        if code != 0:
            print(f"cleaned tree: expected exit 0, got {code}:\n{output}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
