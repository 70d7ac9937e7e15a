#!/usr/bin/env python3
# Gives a JPEG file an EXIF block as cameras write it: a first directory with the orientation, a
# second one (IFD1) that points at a small JPEG thumbnail carried inside the block.
#   exif-thumbnail.py PICTURE.jpg THUMBNAIL.jpg [ORIENTATION]
# The picture is rewritten in place; an EXIF block it had already is replaced.
import struct
import sys


def exif_block(thumbnail: bytes, orientation: int) -> bytes:
    # Little-endian TIFF: header, IFD0 (orientation), IFD1 (format, offset, length), thumbnail.
    ifd0_at = 8
    ifd0 = struct.pack('<H', 1) + struct.pack('<HHII', 0x0112, 3, 1, orientation) + struct.pack('<I', 0)
    ifd1_at = ifd0_at + len(ifd0)
    ifd1_size = 2 + 3 * 12 + 4
    thumb_at = ifd1_at + ifd1_size
    ifd0 = ifd0[:-4] + struct.pack('<I', ifd1_at)
    ifd1 = (struct.pack('<H', 3) +
            struct.pack('<HHII', 0x0103, 3, 1, 6) +           # compression: JPEG
            struct.pack('<HHII', 0x0201, 4, 1, thumb_at) +    # JPEGInterchangeFormat
            struct.pack('<HHII', 0x0202, 4, 1, len(thumbnail)) +
            struct.pack('<I', 0))
    tiff = b'II' + struct.pack('<HI', 42, ifd0_at) + ifd0 + ifd1 + thumbnail
    data = b'Exif\0\0' + tiff
    if len(data) + 2 > 0xFFFF:
        raise SystemExit('thumbnail too large for one segment')
    return b'\xFF\xE1' + struct.pack('>H', len(data) + 2) + data


def without_exif(jpeg: bytes):
    # The picture's segments up to the image data, less any EXIF APP1.
    if jpeg[:2] != b'\xFF\xD8':
        raise SystemExit('not a JPEG file')
    out = bytearray(b'\xFF\xD8')
    at = 2
    while at + 4 <= len(jpeg):
        marker = jpeg[at + 1]
        if marker == 0xDA:
            break
        length = struct.unpack('>H', jpeg[at + 2:at + 4])[0]
        segment = jpeg[at:at + 2 + length]
        if not (marker == 0xE1 and segment[4:10] == b'Exif\0\0'):
            out += segment
        at += 2 + length
    return bytes(out), at


def main() -> None:
    picture, thumbnail = sys.argv[1], sys.argv[2]
    orientation = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    with open(picture, 'rb') as f:
        jpeg = f.read()
    with open(thumbnail, 'rb') as f:
        small = f.read()
    head, rest = without_exif(jpeg)
    # EXIF goes first after the start marker (before JFIF's APP0 is allowed too; readers accept both).
    out = head[:2] + exif_block(small, orientation) + head[2:] + jpeg[rest:]
    with open(picture, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
