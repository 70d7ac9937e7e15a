#!/usr/bin/env python3
"""Peaks of a production run, watched from outside Wine.

  peak_watch.py PROGRAM TOKEN FOLDER
      Polls until it gets SIGTERM, then prints the peaks: the largest resident size of the process
      whose command line names PROGRAM (its kernel VmHWM), the largest resident size of all host
      ffmpeg and sox processes whose command line holds TOKEN together, the largest sum of both at
      one poll, and the largest size of FOLDER (the run's temporary folder) with all it holds.
"""
import os
import signal
import sys
import time


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def status_kb(pid, key):
    for line in read(f"/proc/{pid}/status").splitlines():
        if line.startswith(key):
            return int(line.split()[1])
    return 0


def folder_bytes(folder):
    total = 0
    for top, _, files in os.walk(folder):
        for name in files:
            try:
                total += os.lstat(os.path.join(top, name)).st_size
            except OSError:
                pass
    return total


def main():
    program, token, folder = sys.argv[1].encode(), sys.argv[2].encode(), sys.argv[3]
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    program_peak = encoders_peak = together_peak = folder_peak = 0
    while not stop:
        program_now = encoders_now = 0
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            args = read(f"/proc/{name}/cmdline").split(b"\0")
            if not args or not args[0]:
                continue
            base = os.path.basename(args[0])
            if base in (b"ffmpeg", b"sox") and any(token in a for a in args[1:]):
                encoders_now += status_kb(name, b"VmRSS:")
            elif any(a.endswith(program) for a in args):
                program_now = max(program_now, status_kb(name, b"VmRSS:"))
                program_peak = max(program_peak, status_kb(name, b"VmHWM:"))
        encoders_peak = max(encoders_peak, encoders_now)
        together_peak = max(together_peak, program_now + encoders_now)
        folder_peak = max(folder_peak, folder_bytes(folder))
        time.sleep(0.1)
    print(f"peak_program_mb={program_peak / 1024:.0f}")
    print(f"peak_encoders_mb={encoders_peak / 1024:.0f}")
    print(f"peak_together_mb={together_peak / 1024:.0f}")
    print(f"peak_temp_folder_mb={folder_peak / 1e6:.0f}")


if __name__ == "__main__":
    main()
