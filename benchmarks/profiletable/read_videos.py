#!/usr/bin/env python3
"""Reads back the videos profile_table.exe made and prints one table row each (markdown).

   read_videos.py MADE-LINES PORTRAIT-CLIP

Exits with 1 when a row is wrong; its last column names what is wrong."""
import json
import subprocess
import sys
from fractions import Fraction

TITLE = (1280, 720)
PICTURE = (800, 600)
CLIP = (360, 640)
NAMES = ["black", "white", "grey", "red", "green", "blue"]
EXPECTED = [(0, 0, 0), (255, 255, 255), (128, 128, 128), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
# The show: title 0-2 s, cross-fade 2-3.92 s, picture 3.92-5.92 s, clip 5.92-7.92 s.
TITLE_AT, PICTURE_AT, CLIP_AT = 1.9, 4.9, 6.9


def run(args):
    return subprocess.run(args, capture_output=True, text=True)


def probe(path):
    out = run(["ffprobe", "-v", "error", "-show_format", "-show_streams", "-of", "json", path]).stdout
    return json.loads(out or "{}")


def stream_kbps(path, selector, seconds):
    out = run(["ffprobe", "-v", "error", "-select_streams", selector, "-show_entries", "packet=size",
               "-of", "csv=p=0", path]).stdout
    total = sum(int(v) for v in out.replace(",", "\n").split() if v.isdigit())
    return total * 8 / seconds / 1000 if seconds > 0 else 0


def frame(path, seconds, width, height):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-ss", "%.3f" % seconds, "-frames:v", "1",
                          "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    if len(raw) < width * height * 3:
        return None
    return lambda x, y: tuple(raw[(int(y) * width + int(x)) * 3:(int(y) * width + int(x)) * 3 + 3])


def display_aspect(width, height):
    if height in (576, 480) and width in (720, 352):
        return Fraction(16, 9) if width == 720 else Fraction(4, 3)
    return Fraction(width, height)


def drawn_width(width, height):
    aspect = display_aspect(width, height)
    if aspect == Fraction(width, height):
        return width
    return (height * aspect.numerator // aspect.denominator + 1) & ~1


def fitted(inner, frame_size):
    """The centred rectangle of `inner` fitted inside `frame_size`: x, y, scale."""
    scale = min(frame_size[0] / inner[0], frame_size[1] / inner[1])
    return (frame_size[0] - inner[0] * scale) / 2, (frame_size[1] - inner[1] * scale) / 2, scale


def near(a, b, tolerance=4):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    made_lines, clip_path = sys.argv[1], sys.argv[2]
    own_clip = frame(clip_path, 1.0, CLIP[0], CLIP[1])
    clip_own = [own_clip(55 + 50 * i, 125) for i in range(6)]
    header = ["profile", "container", "codecs", "pix_fmt", "range", "matrix / primaries / transfer", "size",
              "display", "fps", "sound", "decode errors", "picture patches", "clip bars / patches", "circle",
              "title edges", "right"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    wrong_rows = 0
    for line in open(made_lines, encoding="utf-8", errors="replace"):
        if not line.startswith("made="):
            continue
        fields = line.rstrip("\n").split("\t")
        pid, path = fields[0][5:], fields[1]
        width, height, fps, rate, kbps, channels, result = (int(fields[2]), int(fields[3]), float(fields[4]),
                                                            int(fields[5]), int(fields[6]), int(fields[7]),
                                                            int(fields[8]))
        path = path.replace("\\", "/")
        if len(path) > 1 and path[1] == ":":
            path = path[2:]
        wrong = []
        if result != 0:
            print("| %s | | | | | | | | | | | | | | | made nothing: %s |" % (pid, fields[9] if len(fields) > 9 else ""))
            wrong_rows += 1
            continue
        info = probe(path)
        streams = info.get("streams", [])
        video = next((s for s in streams if s.get("codec_type") == "video"), {})
        audio = next((s for s in streams if s.get("codec_type") == "audio"), {})
        duration = float(info.get("format", {}).get("duration", 0) or 0)
        container = info.get("format", {}).get("format_name", "")
        codecs = "%s / %s" % (video.get("codec_name", "-"), audio.get("codec_name", "-"))
        pix_fmt = video.get("pix_fmt", "")
        colour_range = video.get("color_range", "unknown")
        tags = "%s / %s / %s" % (video.get("color_space", "-"), video.get("color_primaries", "-"),
                                 video.get("color_transfer", "-"))
        if pix_fmt != "yuv420p":
            wrong.append("pix_fmt")
        if colour_range == "pc" or (video.get("codec_name") == "h264" and colour_range != "tv"):
            wrong.append("range")
        if video.get("codec_name") in ("h264", "hevc", "mpeg2video", "vp9"):
            hd = width >= 1280 or height > 576
            sd = "bt470bg" if height % 288 == 0 or height == 144 else "smpte170m"
            if video.get("color_space") != ("bt709" if hd else sd):
                wrong.append("matrix")
        stored = (int(video.get("width", 0)), int(video.get("height", 0)))
        if stored != (width, height):
            wrong.append("size")
        sar_text = video.get("sample_aspect_ratio", "1:1")
        sar = Fraction(*map(int, sar_text.split(":"))) if sar_text not in ("0:1", "N/A", "") else Fraction(1)
        shown = Fraction(width, height) * sar
        expected_display = display_aspect(width, height)
        if abs(float(shown) / float(expected_display) - 1) > 0.01:
            wrong.append("display aspect")
        rates = video.get("r_frame_rate", "0/1").split("/")
        made_fps = int(rates[0]) / max(int(rates[1]), 1)
        if abs(made_fps - fps) > 0.01:
            wrong.append("frame rate")
        audio_kbps = stream_kbps(path, "a:0", duration)
        sound = "%s Hz, %.0f kbit/s, %s ch" % (audio.get("sample_rate", "-"), audio_kbps, audio.get("channels", "-"))
        if int(audio.get("sample_rate", 0) or 0) != rate or int(audio.get("channels", 0) or 0) != channels:
            wrong.append("sound")
        if abs(audio_kbps - kbps) > kbps * 0.1:
            wrong.append("audio bit rate")
        errors = run(["ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"]).stderr.strip().splitlines()
        if errors:
            wrong.append("decode errors")

        # Where things are in the stored frame: fitted in the drawn (square-pixel) frame, squeezed.
        drawn = drawn_width(width, height)
        squeeze = width / drawn
        px, py, ps = fitted(PICTURE, (drawn, height))
        # Patches smaller than 24 stored pixels take colour from their neighbours (chroma at half
        # size, coarse quantisers at the quick quality): there the tolerance is wider.
        small = min(100 * ps * squeeze, 50 * fitted(CLIP, (drawn, height))[2] * squeeze) < 24
        tolerance = 12 if small else 4
        at = frame(path, PICTURE_AT, width, height)
        picture_cells = []
        circle = "-"
        if at:
            for i in range(6):
                value = at((px + (150 + 100 * i) * ps) * squeeze, py + 70 * ps)
                picture_cells.append(value)
                if not near(value, EXPECTED[i], tolerance):
                    wrong.append("picture " + NAMES[i])
            cy = py + 380 * ps
            across = sum(1 for x in range(width) if min(at(x, cy)) > 150)
            cx = (px + 400 * ps) * squeeze
            down = sum(1 for y in range(height) if min(at(cx, y)) > 150)
            roundness = across / squeeze / down if down else 0
            circle = "%.3f" % roundness
            if abs(roundness - 1) > 0.03:
                wrong.append("circle")
            if px > 4:
                bar = at(px / 2 * squeeze, height / 2)
                if max(bar) > 4:
                    wrong.append("picture bar")
        else:
            wrong.append("no picture frame")
        cxo, cyo, cs = fitted(CLIP, (drawn, height))
        at = frame(path, CLIP_AT, width, height)
        clip_cells = []
        if at:
            bar = at(cxo / 2 * squeeze, height / 2)
            clip_cells.append(bar)
            if max(bar) > 4:
                wrong.append("clip bar")
            for i in range(6):
                value = at((cxo + (55 + 50 * i) * cs) * squeeze, cyo + 125 * cs)
                clip_cells.append(value)
                if not near(value, clip_own[i], tolerance):
                    wrong.append("clip " + NAMES[i])
        else:
            wrong.append("no clip frame")
        tx, ty, ts = fitted(TITLE, (drawn, height))
        at = frame(path, TITLE_AT, width, height)
        edges = "-"
        # A title drawn narrower than 640 columns has a stored column for several of its own.
        if at and TITLE[0] * ts * squeeze >= 640:
            left = [int((tx + d) * squeeze) for d in (1, 2)]
            right = [int((tx + TITLE[0] * ts - d) * squeeze) for d in (2, 3)]
            rows = range(int(ty) + 1, int(ty + TITLE[1] * ts) - 1)
            brightest = max(max(at(x, y)) for x in left + right for y in rows)
            edges = str(brightest)
            if brightest > 60:
                wrong.append("title cut at an edge")

        def cells(values):
            return " ".join("%02x%02x%02x" % v for v in values)

        row = [pid, container, codecs, pix_fmt, colour_range, tags, "%dx%d" % stored, "%s (SAR %s)" % (
            str(expected_display).replace("/", ":"), sar_text), "%.3f" % made_fps, sound, str(len(errors)),
            cells(picture_cells), cells(clip_cells), circle, edges, "yes" if not wrong else "WRONG: " + ", ".join(wrong)]
        print("| " + " | ".join(row) + " |")
        sys.stdout.flush()
        if wrong:
            wrong_rows += 1
    print()
    print("%d rows wrong" % wrong_rows if wrong_rows else "all rows right")
    return 1 if wrong_rows else 0


if __name__ == "__main__":
    sys.exit(main())
