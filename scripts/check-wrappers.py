#!/usr/bin/env python3
"""Fails when the program goes round its own wrappers.

- Device contexts and GDI objects are taken and freed only by the owners of common/Gdi.h and the
  class library's DCs (classlib/): no GetDC, GetWindowDC, CreateCompatibleDC, ReleaseDC, DeleteDC
  or DeleteObject call anywhere else.
- Threads start through nsWin::StartThread (common/Thread.h) or std::thread: no CreateThread or
  _beginthreadex elsewhere.
- Worker threads reach a window through the user-interface task queue (classlib/UITask.cpp): a
  message the program numbers itself (WM_APP + n, WM_USER + n) is posted only when it is one the
  system names, or listed below as a post the user-interface thread makes to itself.

The program's folders are checked, and its tools; not the tests and benchmarks, which read the
screen and make their samples their own way, nor host/, whose bridges are winelib programs of the
test machines and no part of the program."""
import os
import re
import sys

CHECKED = ["common", "interfaces", "classlib", "engine", "media", "skin", "modulekit", "modules", "shell", "tools"]
# Where the raw calls belong.
GDI_OWNERS = ("common/", "classlib/")
THREAD_OWNER = "common/Thread.h"
QUEUE = "classlib/UITask.cpp"
# The worker thread with a message queue of its own is told what to do by thread messages.
THREAD_MESSAGES_OWNER = "media/MessageThread.h"

GDI_CALL = re.compile(r"(?<![\w.>])(?:::)?\s*(GetDC|GetDCEx|GetWindowDC|CreateCompatibleDC|ReleaseDC|DeleteDC|DeleteObject)\s*\(")
THREAD_CALL = re.compile(r"(?<![\w.>])(?:::)?\s*(CreateThread|CreateRemoteThread|_beginthreadex|_beginthread)\s*\(")
POST_CALL = re.compile(r"(?<![\w.>])(?:::)?\s*(PostMessageW?|PostThreadMessageW?|SendNotifyMessageW?)\s*\(([^;]*)")
# A message the program numbers: NAME = WM_APP + n or WM_USER + n (hex or decimal).
PRIVATE_MESSAGE = re.compile(r"\b(\w+)\s*=\s*(WM_APP|WM_USER)\s*\+\s*(0x[0-9A-Fa-f]+|\d+)")
BASE = {"WM_APP": 0x8000, "WM_USER": 0x0400}
# The private messages the system itself names (each handled on the user-interface thread).
SYSTEM_NAMED = {0x0400 + n for n in (104, 1000, 1001, 1007, 1040, 2010)} | \
               {0x8000 + n for n in (1001, 2000, 2001, 2002, 2003)}
# Posts of the user-interface thread to its own windows, to act once the current message is done.
SAME_THREAD_POSTS = {
    "kCentreAgain",         # the file dialog, centred again after the system's own layout
    "kProfilePopupClosed",  # the profile popup, told to its owner while it is destroyed
}


def code_lines(path):
    """The lines of a file with // comments and string literals blanked out."""
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            line = re.sub(r'L?"(?:\\.|[^"\\])*"', '""', line)
            yield number, line.split("//", 1)[0]


def source_files(root):
    for folder in CHECKED:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    path = os.path.join(base, name)
                    yield path, os.path.relpath(path, root).replace("\\", "/")


def private_messages(root):
    """Every message name the program numbers itself, with its number."""
    numbers = {}
    for path, _ in source_files(root):
        for _, line in code_lines(path):
            for name, base, offset in PRIVATE_MESSAGE.findall(line):
                numbers[name] = BASE[base] + int(offset, 0)
    return numbers


def check(root):
    faults = []
    numbers = private_messages(root)
    for path, relative in source_files(root):
        for number, line in code_lines(path):
            where = f"{relative}:{number}"
            for match in GDI_CALL.finditer(line):
                if not relative.startswith(GDI_OWNERS):
                    faults.append(f"{where}: {match.group(1)} outside the GDI owners (common/Gdi.h, classlib/DC.h)")
            for match in THREAD_CALL.finditer(line):
                if relative != THREAD_OWNER:
                    faults.append(f"{where}: {match.group(1)} outside nsWin::StartThread (common/Thread.h)")
            for match in POST_CALL.finditer(line):
                call, arguments = match.group(1), match.group(2)
                if call.startswith("PostThreadMessage"):
                    if "WM_QUIT" not in arguments and relative != THREAD_MESSAGES_OWNER:
                        faults.append(f"{where}: a thread message other than WM_QUIT outside {THREAD_MESSAGES_OWNER}")
                    continue
                for name in re.findall(r"\b\w+\b", arguments):
                    if name in numbers and numbers[name] not in SYSTEM_NAMED and name not in SAME_THREAD_POSTS \
                            and relative != QUEUE:
                        faults.append(f"{where}: posts its own message {name}; a worker reaches a window "
                                      "through the user-interface task queue (classlib/UITask.h)")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"wrapper check: {len(faults)} call(s) round the wrappers in " + ", ".join(f"{f}/" for f in CHECKED))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
