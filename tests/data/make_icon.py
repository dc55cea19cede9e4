#!/usr/bin/env python3
"""Writes kiv16.ico: one 16x16 image, 32 bits per pixel, with its AND mask.

The test fixture of the icon tests. Run from this folder to make it again.
"""
import struct

SIZE = 16


def pixels():
    # Rows bottom-up, BGRA: a blue square with a white diagonal.
    rows = []
    for y in range(SIZE):
        row = b""
        for x in range(SIZE):
            row += bytes((255, 255, 255, 255)) if x == y else bytes((200, 80, 20, 255))
        rows.append(row)
    return b"".join(rows)


def main():
    color = pixels()
    mask = b"\x00" * (4 * SIZE)  # 16 one-bit pixels padded to 4 bytes a row
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(color) + len(mask), 0, 0, 0, 0)
    image = header + color + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open("kiv16.ico", "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    main()
