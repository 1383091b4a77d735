#!/usr/bin/python3
"""Screen pictures for the window driver, from `xwd` dumps, with the standard library only.

  picture.py png IN.xwd OUT.png [X,Y,W,H]   writes the dump (or a rectangle of it) as PNG
  picture.py same A.xwd B.xwd X,Y,W,H       exit 0 when the rectangle is alike in both dumps

IN may be '-' for standard input. Only the TrueColor dumps that Xvfb gives (24 or 32 bits a
pixel) are read.
"""
import struct
import sys
import zlib


def read_xwd(data):
    # The header's byte order is told by its version field, always 7.
    order = ">" if struct.unpack(">I", data[4:8])[0] == 7 else "<"
    fields = struct.unpack(order + "25I", data[:100])
    (header_size, version, _format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual_class, red_mask, green_mask, blue_mask,
     _bits_rgb, _map_entries, ncolors, *_rest) = fields
    if version != 7 or bits_per_pixel not in (24, 32):
        raise SystemExit("picture: only 24- or 32-bit TrueColor dumps are read")
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    little = byte_order == 0

    def shift(mask):
        count = 0
        while mask and not mask & 1:
            mask >>= 1
            count += 1
        return count

    shifts = shift(red_mask), shift(green_mask), shift(blue_mask)
    common = step == 4 and little and (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        out = bytearray(width * 3)
        if common:
            out[0::3], out[1::3], out[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            for x in range(width):
                value = int.from_bytes(line[x * step:(x + 1) * step], "little" if little else "big")
                out[x * 3] = (value & red_mask) >> shifts[0]
                out[x * 3 + 1] = (value & green_mask) >> shifts[1]
                out[x * 3 + 2] = (value & blue_mask) >> shifts[2]
        rows.append(bytes(out))
    return width, height, rows


def crop(picture, rectangle):
    width, height, rows = picture
    x, y, w, h = (int(part) for part in rectangle.split(","))
    w, h = max(0, min(w, width - x)), max(0, min(h, height - y))
    return w, h, [row[x * 3:(x + w) * 3] for row in rows[y:y + h]]


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def load(path):
    with (sys.stdin.buffer if path == "-" else open(path, "rb")) as source:
        return read_xwd(source.read())


def main(args):
    if len(args) >= 3 and args[0] == "png":
        picture = load(args[1])
        if len(args) > 3:
            picture = crop(picture, args[3])
        write_png(args[2], *picture)
        return 0
    if len(args) == 4 and args[0] == "same":
        return 0 if crop(load(args[1]), args[3]) == crop(load(args[2]), args[3]) else 1
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
