#!/usr/bin/env python3
"""Writes firmware files for tests: a 16-byte header (CRC of bytes 4 to the end, low byte
first; device number little-endian at 8; minor and major version at 14 and 15) and a body.

  make_firmware.py OUT --device 4620 --version 1.05 --size 300 [--bad-crc] [--seed N]

The body is a repeatable pseudo-random pattern, so that every byte of a flashed image can
be compared with the file. --size is the size of the whole file, header included.
"""
import argparse
import random
import struct
import sys


def crc16_modbus(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--device", type=int, default=4620)
    parser.add_argument("--version", default="1.05", help="major.minor, minor below 100")
    parser.add_argument("--size", type=int, default=300, help="file size in bytes")
    parser.add_argument("--bad-crc", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv)

    major, minor = (int(part) for part in args.version.split("."))
    rng = random.Random(args.seed)
    body = bytes(rng.randrange(256) for _ in range(max(0, args.size - 16)))
    header_tail = struct.pack("<IIHBB", 0x4B564C46, args.device, 0, minor, major)
    data = header_tail + body
    crc = crc16_modbus(data)
    if args.bad_crc:
        crc ^= 0x0101
    image = struct.pack("<HH", crc, 0) + data
    with open(args.out, "wb") as f:
        f.write(image[:args.size])
    return 0


if __name__ == "__main__":
    sys.exit(main())
