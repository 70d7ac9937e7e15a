#!/usr/bin/env python3
"""Times a production run from outside Wine.

  encoder_watch.py watch TOKEN OUT.tsv
      Polls /proc every few milliseconds for host ffmpeg and sox processes whose command line
      contains TOKEN (the benchmark's work folder) until it gets SIGTERM, then writes one line per
      process: start and end (Unix seconds), program, output file. Start is the kernel's start
      time of the process; end is the last poll that saw it alive.
  encoder_watch.py report RUN.txt WATCH.tsv MRVTMP OUTPUT
      Prints where the run's time went: the phases of the run on the wall clock, and the busy
      time of each kind of step (encoder runs from the watch, frame rendering from the frame
      files left in MRVTMP).
"""
import os
import re
import signal
import statistics
import sys
import time

POLL_SECONDS = 0.005  # a scan of /proc takes a few milliseconds more


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def process_state(pid):
    """(start ticks since boot, zombie) of a process; None when it is gone."""
    stat = read_text(f"/proc/{pid}/stat")
    if stat is None:
        return None
    fields = stat[stat.rfind(b")") + 2:].split()
    return int(fields[19]), fields[0] == b"Z"


def watch(token, out_path):
    clock_ticks = os.sysconf("SC_CLK_TCK")
    token_bytes = token.encode()
    # Processes are known by pid and start time, so that a reused pid is a new process.
    tracked = {}   # (pid, start ticks) -> [start, last seen alive, program, output]
    passed = {}    # (pid, start ticks) -> first seen: not an encoder; looked at again while young
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    while not stop:
        now = time.time()
        since_boot = time.clock_gettime(time.CLOCK_BOOTTIME)
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            pid = int(name)
            state = process_state(pid)
            if state is None:
                continue
            key = (pid, state[0])
            if key in tracked:
                if not state[1]:
                    tracked[key][1] = now
                continue
            if key in passed and now - passed[key] > 2.0:
                continue
            cmdline = read_text(f"/proc/{pid}/cmdline")
            if not cmdline:
                continue
            args = cmdline.rstrip(b"\0").split(b"\0")
            program = os.path.basename(args[0]).decode(errors="replace")
            if program in ("ffmpeg", "sox") and token_bytes in cmdline:
                paths = [a for a in args[1:] if token_bytes in a]
                output = paths[-1].decode(errors="replace") if paths else ""
                start = now - (since_boot - state[0] / clock_ticks)
                tracked[key] = [start, now, program, output]
                passed.pop(key, None)
            else:
                passed.setdefault(key, now)
        time.sleep(POLL_SECONDS)
    with open(out_path, "w") as out:
        for start, end, program, output in sorted(tracked.values()):
            out.write(f"{start:.3f}\t{end:.3f}\t{program}\t{output}\n")


KINDS = [
    (r"^tmp(Font|Back)\d+_\d+\.jpg$", "frame grab"),
    (r"^Video\d+\.mkv$", "video clip"),
    (r"^(Unify\d*|MultiBGM)\.wav$", "music convert"),
    (r"^Merge_mpeg\.mkv$", "join"),
    (r"^ShowVideo\d*\.mp4$", "show picture encode"),
    (r"^ShowSound\.m4a$", "show sound encode"),
    # the steps of earlier builds, which made a clip of every slide and laid the music under after the join
    (r"^Title_\d+\.mp4$", "title clip"),
    (r"^ImageVideo\d+\.mp4$", "picture clip"),
    (r"^EffectVideo\d+\.mp4$", "transition clip"),
    (r"^Video\d+\.mp4$", "video clip"),
    (r"_mpeg\.ts$", "remux to .ts"),
    (r"^(Unify\d*|MultiBGM|BGM)\.mp3$", "music convert"),
    (r"^Merge_mpeg\.mp4$", "join"),
    (r"^(DetachVideo\..*|DetachAudio\.wav|SoxMagerAudio\.wav|MagerVideo\..*)$", "music under"),
]


def kind_of(output, final_output):
    if os.path.realpath(output) == os.path.realpath(final_output):
        return "final encode"
    name = os.path.basename(output)
    for pattern, kind in KINDS:
        if re.search(pattern, name):
            return kind
    return "other"


def frame_folders(mrvtmp):
    """(name, frames, first, last, busy) per frame folder; busy adds one mean gap for the first frame."""
    folders = []
    for entry in sorted(os.scandir(mrvtmp), key=lambda e: e.name):
        if not entry.is_dir():
            continue
        times = sorted(f.stat().st_mtime for f in os.scandir(entry.path) if f.name.endswith(".jpg"))
        if not times:
            continue
        gap = statistics.mean(b - a for a, b in zip(times, times[1:])) if len(times) > 1 else 0.0
        folders.append((entry.name, len(times), times[0] - gap, times[-1], times[-1] - times[0] + gap))
    return folders


def union_length(intervals):
    total, reach = 0.0, None
    for s, e in sorted(intervals):
        if reach is None or s > reach:
            total += e - s
            reach = e
        elif e > reach:
            total += e - reach
            reach = e
    return total


def report(run_path, watch_path, mrvtmp, final_output):
    run = dict(line.rstrip("\n").split("=", 1) for line in open(run_path) if "=" in line)
    start = float(run["run_start"])
    finish = float(run["run_finish_report"]) or float(run["run_end"])
    runs = []
    for line in open(watch_path):
        s, e, program, output = line.rstrip("\n").split("\t")
        runs.append((float(s), float(e), program, kind_of(output, final_output)))

    def first_start(kind):
        starts = [s for s, _, _, k in runs if k == kind]
        return min(starts) if starts else None

    join, under, final = first_start("join"), first_start("music under"), first_start("final encode")
    show = first_start("show picture encode")
    print(f"  production run: {finish - start:.1f} s from Start to the finish report")
    print("  phases on the wall clock (each begins when its first encoder process starts):")
    marks = [("frames and clips (workers side by side)", start), ("join", join),
             ("picture and sound of the show side by side", show),
             ("music under the video", under), ("final encode (built-in MP4: the copy of both)", final)]
    marks = [(name, t) for name, t in marks if t is not None] + [("", finish)]
    for (name, t), (_, t_next) in zip(marks, marks[1:]):
        print(f"    {name:42s} {t - start:6.1f} .. {t_next - start:6.1f} s  {t_next - t:6.1f} s")

    print("  busy time by kind (work that overlaps is counted in each kind):")
    folders = frame_folders(mrvtmp)
    for label, prefix in (("title frames", "TitleImage"), ("transition frames", "EffectImage_")):
        chosen = [f for f in folders if f[0].startswith(prefix)]
        if chosen:
            busy = sum(f[4] for f in chosen)
            frames = sum(f[1] for f in chosen)
            span = f"{min(f[2] for f in chosen) - start:.1f} .. {max(f[3] for f in chosen) - start:.1f} s"
            print(f"    {label:22s} {len(chosen):3d} sets {frames:5d} files  {busy:6.1f} s   ({span})")
    pictures = [f for f in os.listdir(mrvtmp) if re.match(r"^Image\d+\.jpg$", f)]
    print(f"    {'picture frames':22s} {len(pictures):3d} files (drawn by the picture worker, not timed)")
    order = list(dict.fromkeys(k for _, k in KINDS)) + ["final encode", "other"]
    for kind in order:
        chosen = [(s, e) for s, e, _, k in runs if k == kind]
        if chosen:
            busy = sum(e - s for s, e in chosen)
            span = f"{min(s for s, _ in chosen) - start:.1f} .. {max(e for _, e in chosen) - start:.1f} s"
            print(f"    {kind:22s} {len(chosen):3d} runs            {busy:6.1f} s   ({span})")
    covered = union_length([(s, e) for s, e, _, _ in runs])
    print(f"  encoder processes seen: {len(runs)}; at least one running during {covered:.1f} s of the "
          f"{finish - start:.1f} s")
    after = min(t for t in (join, show) if t is not None) if (join or show) else None
    if after is not None:
        tail = [(s, e) for s, e, _, _ in runs if s >= after]
        busy = union_length(tail)
        print(f"  after the clips the build thread runs {len(tail)} encoder processes: "
              f"busy {busy:.1f} s of {finish - after:.1f} s")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "watch":
        watch(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == "report":
        report(*sys.argv[2:])
    else:
        sys.exit(__doc__)
