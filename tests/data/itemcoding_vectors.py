#!/usr/bin/env python3
"""Writes byte vectors for the item byte coding, made with Python's struct module.

Each case names a data type, the device bytes, the value and the directions it holds in:
"both" (decode and encode), "decode" or "encode". 32-bit quantities go low word first,
16-bit words big-endian, text16 with the two bytes of every word exchanged.
"""
import datetime
import json
import struct
import sys

T = dict(TEXT16=3, INT16=4, UINT16=5, INT8=6, UINT8=7, INT32=8, UINT32=9, BOOL=10, REAL=11,
         LIST16=12, LIST32=13, PASSWORD=14, VERSION16=15, VERSION32=16, BIT8=17, BIT16=18,
         BIT32=19, BIT=20, DATETIME=21, CHAR_TIME15=22, SHORT_TIME15=23, LONG_TIME15=24,
         TEXT8=25, NONE=0, CLASS=1, ELEMENT=2)

cases = []


def add(name, typ, data, kind, value, direction="both"):
    cases.append(dict(name=name, type=T[typ], bytes=data.hex(), kind=kind, value=value,
                      direction=direction))


def long_low_word_first(v, fmt=">I"):
    raw = struct.pack(fmt, v)
    return raw[2:4] + raw[0:2]


for v in (-2, 0, 32767, -32768):
    add(f"int16 {v}", "INT16", struct.pack(">h", v), "int", v)
add("int16 encodes 70000", "INT16", struct.pack(">H", 70000 - 65536), "int", 70000, "encode")
for typ in ("UINT16", "BOOL", "PASSWORD", "VERSION16", "BIT16", "SHORT_TIME15"):
    for v in (0, 1, 65534):
        add(f"{typ.lower()} {v}", typ, struct.pack(">H", v), "int", v)
add("list16 1", "LIST16", struct.pack(">H", 1), "int", 1)
add("uint16 encodes -2", "UINT16", struct.pack(">h", -2), "int", -2, "encode")
add("uint16 encodes 12.5 rounded", "UINT16", struct.pack(">H", 13), "double", 12.5, "encode")
add("uint16 encodes 70000 cut", "UINT16", struct.pack(">H", 4464), "int", 70000, "encode")
add("uint16 encodes text", "UINT16", struct.pack(">H", 321), "text", "321", "encode")
add("uint16 encodes other text as 0", "UINT16", struct.pack(">H", 0), "text", "abc", "encode")
for v in (-128, -1, 0, 127):
    add(f"int8 {v}", "INT8", struct.pack(">b", v), "int", v)
for typ in ("UINT8", "BIT8", "CHAR_TIME15"):
    for v in (0, 200, 255):
        add(f"{typ.lower()} {v}", typ, struct.pack(">B", v), "int", v)
for v in (131073, -1, -2147483648, 2147483647, 0):
    add(f"int32 {v}", "INT32", long_low_word_first(v, ">i"), "int", v)
for typ in ("UINT32", "VERSION32", "BIT32", "LONG_TIME15"):
    for v in (4294967295, 4000000001, 16777217, 65536):
        add(f"{typ.lower()} {v}", typ, long_low_word_first(v), "uint", v)
add("list32 2", "LIST32", long_low_word_first(2), "uint", 2)
add("uint32 encodes double 4294967295", "UINT32", long_low_word_first(4294967295), "double",
    4294967295.0, "encode")
add("uint32 encodes double 16777217", "UINT32", long_low_word_first(16777217), "double",
    16777217.0, "encode")
for v in (1.0, -2.5, 3.14159, 1e-20):
    bits = struct.unpack(">I", struct.pack(">f", v))[0]
    add(f"float {v}", "REAL", long_low_word_first(bits), "float", bits)


def text16(s):
    raw = s.encode("latin-1")[:10].ljust(10, b"\0")
    return b"".join(raw[i + 1:i + 2] + raw[i:i + 1] for i in range(0, 10, 2))


add("text16 ABCD", "TEXT16", text16("ABCD"), "text", "ABCD")
add("text16 ten characters", "TEXT16", text16("0123456789"), "text", "0123456789")
add("text16 latin-1", "TEXT16", text16("Gr\u00fcn"), "text", "Gr\u00fcn")
add("text16 eleven characters cut", "TEXT16", text16("ABCDEFGHIJ"), "text", "ABCDEFGHIJK", "encode")
add("text16 outside latin-1", "TEXT16", text16("A?B"), "text", "A\u20acB", "encode")
add("text16 empty", "TEXT16", bytes(10), "text", "")
add("text16 cut word reads zero", "TEXT16", text16("ABCD")[:5], "text", "ABCD", "decode")
add("text16 stops at zero", "TEXT16", text16("AB") [:4] + b"\0\0" + b"DC" + b"\0\0", "text",
    "AB", "decode")
add("text8 ABCD", "TEXT8", b"ABCD".ljust(10, b"\0"), "text", "ABCD")
add("text8 ten characters", "TEXT8", b"0123456789", "text", "0123456789")
add("text8 eleven characters cut", "TEXT8", b"ABCDEFGHIJ", "text", "ABCDEFGHIJK", "encode")
add("text8 short input", "TEXT8", b"AB", "text", "AB", "decode")


def dt(d):
    return struct.pack(">BBBBBBH", d.second, d.isoweekday(), d.hour, d.minute, d.month, d.day,
                       d.year)


for d in (datetime.datetime(2023, 8, 24, 14, 10, 4), datetime.datetime(2000, 1, 1, 0, 0, 0),
          datetime.datetime(2038, 12, 31, 23, 59, 59)):
    add(f"datetime {d.isoformat()}", "DATETIME", dt(d), "datetime", d.isoformat())
add("datetime ignores weekday byte", "DATETIME",
    bytes([4, 0x63]) + dt(datetime.datetime(2023, 8, 24, 14, 10, 4))[2:], "datetime",
    "2023-08-24T14:10:04", "decode")
add("datetime invalid month", "DATETIME", bytes([0, 0, 0, 0, 13, 1]) + struct.pack(">H", 2020),
    "invalid", None, "decode")
add("datetime invalid hour", "DATETIME", bytes([0, 0, 25, 0, 1, 1]) + struct.pack(">H", 2020),
    "invalid", None, "decode")
add("datetime incomplete", "DATETIME", dt(datetime.datetime(2023, 8, 24, 14, 10, 4))[:7],
    "invalid", None, "decode")
add("datetime invalid value encodes zeros", "DATETIME", bytes(8), "invalid", None, "encode")

add("int16 one byte reads zero", "INT16", b"\xff", "int", 0, "decode")
add("uint16 empty reads zero", "UINT16", b"", "int", 0, "decode")
add("int32 two bytes read zero", "INT32", b"\x00\x01", "int", 0, "decode")
add("uint32 three bytes read zero", "UINT32", b"\x00\x01\x00", "uint", 0, "decode")
add("float three bytes read zero", "REAL", b"\x00\x00\x3f", "float", 0, "decode")
add("int16 extra bytes ignored", "INT16", b"\x00\x05\xff\xff", "int", 5, "decode")
for typ in ("BIT", "NONE", "CLASS", "ELEMENT"):
    add(f"{typ.lower()} has no bytes", typ, b"", "invalid", None)

with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump(cases, out, indent=1)
