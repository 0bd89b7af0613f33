#!/usr/bin/env python3
"""Makes one content file of a damaged-content case from a valid one.

    craft.py OUT OPERATION SOURCE [ARGUMENT]...

SOURCE is a file of this folder, "assets:PATH" for a file of the assets game's content, or
"font" for DejaVu Sans as fontconfig finds it. Operations:

    copy                      the file as it is
    cut FRACTION              its first FRACTION of bytes
    jpeg-size W H             a JPEG whose frame header declares W x H
    jpeg-before-end TEXT      TEXT between a JPEG's scan data and its end marker
    jpeg-restart-in-scan      a restart marker in the middle of a JPEG's scan data
    jpeg-extras               harmless extras: an Exif segment, a comment, bytes between two
                              header segments and bytes after the end marker
    png-size W H              a PNG whose header declares W x H (its checksum made again)
    font-flip TAG COUNT       COUNT bits flipped inside a font's table TAG
    font-units-per-em N       a font whose head table says N units per em, checksums made again
    wav-data-size N           a WAV whose data chunk says N bytes
    mp3-tags                  an MP3 behind an ID3v2 tag and before an ID3v1 tag
"""
import os
import random
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def source_bytes(name):
    if name == "font":
        path = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans:style=Book"], capture_output=True, text=True,
                              check=True).stdout
    elif name.startswith("assets:"):
        path = os.path.join(HERE, "..", "AssetsGame", "Content", name[len("assets:"):])
    else:
        path = os.path.join(HERE, name)
    with open(path, "rb") as f:
        return bytearray(f.read())


def jpeg_segments(data):
    """(offset, marker) of each header segment up to and including the first scan's."""
    at, found = 2, []
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        found.append((at, marker))
        if marker == 0xDA:
            break
        at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    return found


def jpeg_marker(data, codes):
    for at, marker in jpeg_segments(data):
        if marker in codes:
            return at
    raise SystemExit("craft.py: no marker %s" % codes)


def jpeg_scan_data(data):
    at = jpeg_marker(data, (0xDA,))
    start = at + 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    end = len(data) - 2
    assert data[end:] == b"\xff\xd9"
    return start, end


def font_tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        record = 12 + 16 * i
        tag = bytes(data[record:record + 4]).decode("latin-1")
        tables[tag] = (record,) + struct.unpack(">III", data[record + 4:record + 16])
    return tables


def font_checksum(data):
    padded = bytes(data) + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def craft(operation, data, arguments):
    if operation == "copy":
        return data
    if operation == "cut":
        return data[:int(len(data) * float(arguments[0]))]
    if operation == "jpeg-size":
        at = jpeg_marker(data, (0xC0, 0xC1, 0xC2))
        data[at + 5:at + 9] = struct.pack(">HH", int(arguments[1]), int(arguments[0]))
        return data
    if operation == "jpeg-before-end":
        return data[:-2] + arguments[0].encode() + data[-2:]
    if operation == "jpeg-restart-in-scan":
        start, end = jpeg_scan_data(data)
        middle = (start + end) // 2
        return data[:middle] + b"\xff\xd3" + data[middle:]
    if operation == "jpeg-extras":
        exif = b"\xff\xe1" + struct.pack(">H", 16) + b"Exif\0\0" + b"Z" * 8
        comment = b"\xff\xfe" + struct.pack(">H", 7) + b"hello"
        tables = jpeg_marker(data, (0xDB,))
        data = data[:tables] + comment + b"\0\0\0" + data[tables:]
        return data[:2] + exif + data[2:] + b"bytes of another file after the image"
    if operation == "png-size":
        data[16:24] = struct.pack(">II", int(arguments[0]), int(arguments[1]))
        data[29:33] = struct.pack(">I", zlib.crc32(bytes(data[12:29])) & 0xFFFFFFFF)
        return data
    if operation == "font-flip":
        record, checksum, offset, length = font_tables(data)[arguments[0]]
        rng = random.Random(160)
        for _ in range(int(arguments[1])):
            data[offset + rng.randrange(length)] ^= 1 << rng.randrange(8)
        return data
    if operation == "font-units-per-em":
        tables = font_tables(data)
        record, checksum, offset, length = tables["head"]
        data[offset + 18:offset + 20] = struct.pack(">H", int(arguments[0]))
        data[offset + 8:offset + 12] = b"\0\0\0\0"
        data[record + 4:record + 8] = struct.pack(">I", font_checksum(data[offset:offset + length]))
        data[offset + 8:offset + 12] = struct.pack(">I", (0xB1B0AFBA - font_checksum(data)) & 0xFFFFFFFF)
        return data
    if operation == "wav-data-size":
        at = data.index(b"data")
        data[at + 4:at + 8] = struct.pack("<I", int(arguments[0]))
        return data
    if operation == "mp3-tags":
        id3v2 = b"ID3\x03\x00\x00\x00\x00\x00\x20" + b"\0" * 32
        return bytearray(id3v2) + data + b"TAG" + b"x" * 125
    raise SystemExit("craft.py: no operation " + operation)


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    out, operation, source = sys.argv[1:4]
    data = craft(operation, source_bytes(source), sys.argv[4:])
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "wb") as f:
        f.write(bytes(data))


if __name__ == "__main__":
    main()
