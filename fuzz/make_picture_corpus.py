#!/usr/bin/env python3
"""Writes the seed corpora of the picture fuzzers: for the header fuzzer (corpus/picture) a tiny
picture of each format the game decodes and headers that claim sizes far beyond what may be
decoded; for the decoding fuzzer (corpus/decode) the same with whole pictures whose data
decodes (GIF frames with real LZW codes, interlaced, transparent, several frames) and the
disguises the decoder must see through (SVG after a WebP or JPEG header, a GIF frame hidden
behind a stray byte)."""
import os
import struct
import sys
import zlib

def png(w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\x80\x40\x20\xff" * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

def gif(w, h):
    return (b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
            + b"\x21\xf9\x04\x01\x00\x00\x00\x00"
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x02\x02\x44\x01\x00\x3b")

def bmp(w, h):
    row = (b"\x20\x40\x80" * w + b"\0" * 3)[: (w * 3 + 3) // 4 * 4]
    pixels = row * h
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels

def jpeg_header(w, h):
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, h, w, 3) + b"\x01\x22\x00\x02\x11\x01\x03\x11\x01"
    return b"\xff\xd8" + app0 + sof + b"\xff\xd9"

def webp_lossless(w, h):
    bits = (w - 1) | (h - 1) << 14
    chunk = b"VP8L" + struct.pack("<I", 5) + b"\x2f" + struct.pack("<I", bits) + b"\0"
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk

def webp_extended(w, h):
    chunk = b"VP8X" + struct.pack("<I", 10) + b"\0\0\0\0" + struct.pack("<I", w - 1)[:3] + struct.pack("<I", h - 1)[:3]
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk

def lzw(indices, code_size=8):
    """GIF's LZW: a string table that grows up to 4096 entries, codes widening with it."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    next_code, bits, acc, filled, out = clear + 2, code_size + 1, 0, 0, bytearray()
    def emit(code):
        nonlocal bits, acc, filled
        while bits < 12 and next_code > (1 << bits):
            bits += 1
        acc |= code << filled
        filled += bits
        while filled >= 8:
            out.append(acc & 255)
            acc >>= 8
            filled -= 8
    table = {}
    emit(clear)
    string = indices[0]
    for k in indices[1:]:
        if (string, k) in table:
            string = table[(string, k)]
            continue
        emit(string)
        if next_code < 4095:
            table[(string, k)] = next_code
            next_code += 1
        string = k
    emit(string)
    next_code += 1
    emit(end)
    if filled:
        out.append(acc & 255)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([code_size]) + blocks + b"\0"

def gif_frames(w, h, frames, between=b""):
    """frames: (left, top, width, height, indices, interlaced, transparent or -1)."""
    palette = b"".join(bytes([i, 255 - i, 3 * i & 255]) for i in range(256))
    data = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0) + palette + between
    for left, top, fw, fh, indices, interlaced, transparent in frames:
        if transparent >= 0:
            data += b"\x21\xf9\x04\x01\x00\x00" + bytes([transparent]) + b"\0"
        data += b"\x2c" + struct.pack("<HHHHB", left, top, fw, fh, 0x40 if interlaced else 0) + lzw(indices)
    return data + b";"

def runs(count):
    return [(i // 5) % 7 for i in range(count)]

SVG = b'<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"><rect width="9" height="9"/></svg>'

DECODE_SEEDS = {
    "frames.gif": gif_frames(16, 12, [(2, 1, 10, 8, runs(80), False, 3), (0, 0, 16, 12, runs(192), False, -1)]),
    "interlaced.gif": gif_frames(9, 11, [(0, 0, 9, 11, runs(99), True, -1)]),
    "stray-byte.gif": gif_frames(1, 1, [(0, 0, 20000, 20000, runs(64), False, -1)], b"\0"),
    "svg-after.webp": b"RIFFAAAAWEBPVP8LAAAA\x2f\x01\x01\x01\x01" + SVG,
    "svg-after.jpg": b"\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01\x01\x01\x01\x01" + SVG,
    "big.png": png(64, 48),
    "big.bmp": bmp(33, 17),
}

SEEDS = {
    "tiny.png": png(2, 2),
    "tiny.gif": gif(1, 1),
    "tiny.bmp": bmp(2, 2),
    "header.jpg": jpeg_header(8, 8),
    "lossless.webp": webp_lossless(3, 2),
    "extended.webp": webp_extended(3, 2),
    "huge.jpg": jpeg_header(20000, 20000),
    "huge.gif": gif(65535, 65535),
}

def write(out, seeds):
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    write(os.path.join(root, "picture"), SEEDS)
    write(os.path.join(root, "decode"), {**SEEDS, **DECODE_SEEDS})
