#!/usr/bin/env python3
"""An ISO 15693 tag behind a PC/SC reader, for tests with pcscd and the vpcd reader driver.

The emulator connects to vpcd's socket (the tag arrives) and answers what the reader's
driver passes on: 2-byte big-endian length frames; one-byte frames are control requests
(0 power off, 1 power on, 2 reset, 4 ATR), longer ones are command APDUs. It understands
FF CA 00 00 00 (UID) and FF FC 00 00 Lc <tag command> with the tag commands 0x20 (read
single block), 0x23 (read multiple blocks) and 0x21 (write single block) on a 1 KB memory
image of 256 four-byte blocks.

The image holds a capability container, an NDEF message with an external-type "devinfo"
record under the configured domain (its payload: 16 data bytes with the order number in
bytes 4 to 7, low byte first, and a CRC), the parameter version at address 128, and any
further data areas given with --area. Closing the connection is the tag's removal. It prints
READY once it lies on the reader, and at exit (also on SIGTERM) writes the image to --dump.

--log names a file that gets every tag command the tag received, one hex line each, as it
arrives. --leave WHEN:HEX takes the tag away by itself at the first tag command that starts
with those bytes: "before" it is carried out (nothing done, no answer), "during" it (carried
out, no answer) or "after" it (carried out and answered).
"""

import argparse
import signal
import socket
import struct
import sys
import time

BLOCK = 4
BLOCKS = 256
ATR_15693 = bytes.fromhex("3B8F8001804F0CA0000003060B0014000000") + b"\x00"
SW_OK = b"\x90\x00"


def crc_bytes(data):
    """The two CRC bytes of a data area: CRC-16/MODBUS, low byte first."""
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return struct.pack("<H", crc)


def with_check_byte(atr):
    tck = 0
    for b in atr[1:]:
        tck ^= b
    return atr + bytes([tck])


def ndef_external_record(record_type, payload):
    t = record_type.encode("utf-8")
    if len(payload) < 256:
        return bytes([0xD4, len(t), len(payload)]) + t + payload
    return bytes([0xC4, len(t)]) + struct.pack(">I", len(payload)) + t + payload


class Tag:
    def __init__(self, args):
        self.memory = bytearray(b"\x00" * (BLOCK * BLOCKS))
        self.uid = bytes.fromhex(args.uid)
        self.read_sw = bytes.fromhex(args.read_sw) if args.read_sw else None
        self.write_sw = bytes.fromhex(args.write_sw) if args.write_sw else None
        self.writes = 0
        self.log = open(args.log, "w") if args.log else None
        self.leave_when, self.leave_at = None, b""
        if args.leave:
            when, hexdata = args.leave.split(":", 1)
            if when not in ("before", "during", "after"):
                raise SystemExit("vpcd_tag: --leave takes before, during or after")
            self.leave_when, self.leave_at = when, bytes.fromhex(hexdata)
        # Set once the tag has left at the chosen command.
        self.left = False
        info = bytearray(16)
        struct.pack_into("<I", info, 4, args.order_number)
        payload = bytes(info) + crc_bytes(bytes(info))
        if args.no_devinfo:
            message = ndef_external_record(args.domain + ":other", b"\x01\x02")
        else:
            message = ndef_external_record(args.domain + ":devinfo", payload)
        ndef = bytes([0xE1, 0x40, 0x80, 0x01, 0x03, len(message)]) + message + b"\xFE"
        self.memory[0:len(ndef)] = ndef
        version = bytearray(6)
        struct.pack_into("<H", version, 4, args.para_version)
        self.place(128, bytes(version) + crc_bytes(bytes(version)))
        for area in args.area or ():
            address, hexdata = area.split(":", 1)
            data = bytes.fromhex(hexdata)
            self.place(int(address, 0), data + crc_bytes(data))

    def place(self, address, data):
        self.memory[address:address + len(data)] = data

    def command(self, apdu):
        if apdu[:2] == b"\xFF\xCA":
            return self.uid + SW_OK
        if apdu[:2] != b"\xFF\xFC" or len(apdu) < 6:
            return b"\x6D\x00"
        cmd = apdu[5:5 + apdu[4]]
        self.note(cmd)
        leaving = bool(self.leave_when) and not self.left and cmd.startswith(self.leave_at)
        if leaving:
            self.left = True
            if self.leave_when == "before":
                return None
        answer = self.carry_out(cmd)
        return None if leaving and self.leave_when == "during" else answer

    def note(self, cmd):
        if not self.log:
            return
        # The reads carry the expected answer length behind the command; it is no part of it.
        lengths = {0x20: 2, 0x23: 3, 0x21: 6}
        size = lengths.get(cmd[0], len(cmd)) if cmd else 0
        self.log.write(cmd[:size].hex() + "\n")
        self.log.flush()

    def carry_out(self, cmd):
        code = cmd[0] if cmd else None
        if code == 0x20 and len(cmd) >= 2:
            return self.read(cmd[1], 1)
        if code == 0x23 and len(cmd) >= 3:
            return self.read(cmd[1], cmd[2] + 1)
        if code == 0x21 and len(cmd) >= 6:
            if self.write_sw:
                return self.write_sw
            self.memory[cmd[1] * BLOCK:cmd[1] * BLOCK + BLOCK] = cmd[2:6]
            self.writes += 1
            return SW_OK
        return b"\x6A\x81"

    def read(self, first, count):
        if self.read_sw:
            return self.read_sw
        if first + count > BLOCKS:
            return b"\x6A\x82"
        return bytes(self.memory[first * BLOCK:(first + count) * BLOCK]) + SW_OK


def serve(tag, args):
    deadline = time.monotonic() + args.max_seconds
    sock = None
    while sock is None:
        try:
            sock = socket.create_connection(("127.0.0.1", args.port), timeout=1)
        except OSError:
            if time.monotonic() > deadline:
                raise SystemExit("vpcd_tag: no reader to connect to")
            time.sleep(0.1)
    sock.settimeout(0.2)
    # Small frames both ways: without these every exchange waits for a delayed ACK.
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    print("READY", flush=True)
    buffer = b""
    leave_at = time.monotonic() + args.stay_seconds if args.stay_seconds else deadline
    try:
        while time.monotonic() < min(deadline, leave_at):
            try:
                chunk = sock.recv(4096)
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
            except socket.timeout:
                continue
            if not chunk:
                break
            buffer += chunk
            while len(buffer) >= 2:
                length = struct.unpack(">H", buffer[:2])[0]
                if len(buffer) < 2 + length:
                    break
                message, buffer = buffer[2:2 + length], buffer[2 + length:]
                answer = answer_for(tag, message)
                if answer is not None:
                    sock.sendall(struct.pack(">H", len(answer)) + answer)
                if tag.left:
                    return
    finally:
        sock.close()


def answer_for(tag, message):
    if len(message) == 1:
        # Power off, power on and reset need no answer; the ATR does.
        return with_check_byte(ATR_15693) if message[0] == 4 else None
    return tag.command(message)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0x8C7B, help="vpcd port")
    parser.add_argument("--domain", default="morvane.org", help="domain of the record type")
    parser.add_argument("--uid", default="e004010012345678", help="tag UID in hex")
    parser.add_argument("--order-number", type=int, default=987202)
    parser.add_argument("--para-version", type=int, default=105, help="version times 100")
    parser.add_argument("--area", action="append",
                        help="ADDRESS:HEX data area written with its CRC (repeatable)")
    parser.add_argument("--no-devinfo", action="store_true", help="leave the record out")
    parser.add_argument("--read-sw", help="answer every read with this status word")
    parser.add_argument("--write-sw", help="answer every write with this status word")
    parser.add_argument("--stay-seconds", type=float, default=0.0,
                        help="leave the reader after this time (0: stay)")
    parser.add_argument("--leave", metavar="WHEN:HEX",
                        help="leave before, during or after the first tag command starting so")
    parser.add_argument("--log", help="write every tag command received here")
    parser.add_argument("--max-seconds", type=float, default=120.0)
    parser.add_argument("--dump", help="write the memory image here at exit")
    args = parser.parse_args(argv)

    tag = Tag(args)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        serve(tag, args)
    finally:
        if args.dump:
            with open(args.dump, "wb") as f:
                f.write(bytes(tag.memory))
    return 0


if __name__ == "__main__":
    sys.exit(main())
