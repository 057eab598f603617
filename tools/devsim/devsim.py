#!/usr/bin/env python3
"""Simulated field device: serves a device description's register image over Modbus RTU
(a serial device, usually one end of a pty pair) or Modbus TCP.

The register image is built from the description's objects: every class that carries an
address feature is a block; its value items, ordered by DataId, are encoded from their
Default values. Reads, writes, read/write and the device identification are answered;
addresses outside the image get an exception answer. Behind the functional features the
device keeps an error log (erased by writing 1 to its erase register), an I/O mapping table
(a written mapping replaces the whole table) and its time programmes. Fault switches make the device
silent, slow, answer with a bad CRC or for another unit, or refuse requests; single blocks
can be refused for writing or left unanswered, registers can start away from their
defaults, and a flash can reset every register to its default or bring another parameter version
(a second description that the device serves after the flash).

The maker's bootloader is simulated too: the go-to-bootloader command (0x57, with the
build's guard value) switches the device into a bootloader that identifies as "BL-<product
code>", serves its flash configuration and poll registers and takes firmware blocks (0x59);
go-to-application returns with the revision of the flashed image.

It prints "READY" (TCP: "READY <port>") once it serves. Every received and sent frame can be written to a log file, and the registers are dumped
as JSON at exit (with the flashed image in a file of its own). The process ends by itself
after --max-seconds.
"""

import argparse
import datetime
import json
import math
import os
import random
import re
import select
import signal
import socket
import struct
import sys
import termios
import time
import tty
import xml.etree.ElementTree as ET

EXC_ILLEGAL_FUNCTION = 1
EXC_ILLEGAL_ADDRESS = 2
EXC_ILLEGAL_VALUE = 3
EXC_DEVICE_FAILURE = 4

FC_READ_HOLDING = 0x03
FC_READ_INPUT = 0x04
FC_WRITE_SINGLE = 0x06
FC_WRITE_MULTIPLE = 0x10
FC_READ_WRITE = 0x17
FC_DEVICE_ID = 0x2B
MEI_DEVICE_ID = 0x0E
FC_GOTO = 0x57
FC_FIRMWARE_BLOCK = 0x59

GOTO_BOOTLOADER = 1
GOTO_APPLICATION = 2
FLASH_CONFIG_REGISTER = 0x5000
BOOTLOADER_POLL_REGISTER = 0x0200

# Room behind a functional feature's address: enough for clock, error log and I/O tables.
FEATURE_REGISTERS = 256

# The registers a scan reads to identify the device: order number (2-3, low word first),
# software version (6) and parameter version (9), each version times 100.
IDENT_REGISTER = 0x0400
IDENT_REGISTERS = 10
IDENT_ORDER_NUMBER = 2
IDENT_SW_VERSION = 6
IDENT_PARA_VERSION = 9


# ---------------------------------------------------------------- coding of item values

TYPE_LENGTH = {
    "text": 10, "text16_t": 10, "text8_t": 10,
    "int16_t": 2, "signed short": 2, "short": 2, "uint16_t": 2, "unsigned short": 2,
    "bool": 2, "list16_t": 2, "list": 2, "liste": 2, "password": 2, "passwort": 2,
    "version16_t": 2, "version": 2, "bit16_t": 2, "short_time15_t": 2, "short_time15": 2,
    "int8_t": 1, "signed char": 1, "char": 1, "uint8_t": 1, "unsigned char": 1,
    "bit8_t": 1, "char_time15_t": 1, "char_time15": 1,
    "int32_t": 4, "signed int": 4, "int": 4, "uint32_t": 4, "unsigned int": 4,
    "list32_t": 4, "version32_t": 4, "bit32_t": 4, "long_time15_t": 4, "long_time15": 4,
    "float": 4, "double": 4, "datetime": 8,
}


def _number(text):
    try:
        return int(round(float(text)))
    except (TypeError, ValueError):
        return 0


def _low_word_first(value):
    value &= 0xFFFFFFFF
    return struct.pack(">HH", value & 0xFFFF, value >> 16)


def encode_value(datatype, default):
    """Device bytes of one item: 16-bit words big-endian, 32-bit values low word first."""
    t = (datatype or "").lower()
    length = TYPE_LENGTH.get(t, 0)
    if t in ("text", "text16_t"):
        raw = (default or "").encode("latin-1", "replace")[:10].ljust(10, b"\0")
        return b"".join(raw[i + 1:i + 2] + raw[i:i + 1] for i in range(0, 10, 2))
    if t == "text8_t":
        return (default or "").encode("latin-1", "replace")[:10].ljust(10, b"\0")
    if t in ("float", "double"):
        try:
            bits = struct.unpack(">I", struct.pack(">f", float(default or 0)))[0]
        except (ValueError, OverflowError):
            bits = 0
        return _low_word_first(bits)
    if t == "datetime":
        now = datetime.datetime.now()
        return struct.pack(">BBBBBBH", now.second, now.isoweekday(), now.hour, now.minute,
                           now.month, now.day, now.year)
    value = _number(default)
    if length == 1:
        return bytes([value & 0xFF])
    if length == 2:
        return struct.pack(">H", value & 0xFFFF)
    if length == 4:
        return _low_word_first(value)
    return b""


# ---------------------------------------------------------------- description reading

def read_description(path):
    """The XML of a description file, with or without its two-byte trailer."""
    with open(path, "rb") as f:
        data = f.read()
    for candidate in (data, data[:-2]):
        try:
            return ET.fromstring(candidate)
        except ET.ParseError:
            continue
    raise SystemExit(f"devsim: {path} is not a device description")


def _groups(element, name=None):
    for child in element:
        if child.tag == "group" and (name is None or child.get("name") == name):
            yield child


def _values(element):
    return [child for child in element if child.tag == "value"]


def _features(element):
    result = {}
    for value in _values(element):
        if value.get("name") and value.get("Default") is not None:
            result.setdefault(value.get("name"), value.get("Default"))
    return result


def _address(text):
    try:
        return int(text, 10) & 0xFFFF
    except (TypeError, ValueError):
        return None


class RegisterImage:
    """Words by register address, with the blocks that were built from the description."""

    def __init__(self):
        self.words = {}
        self.mirrors = {}          # write address -> read addresses of the same block
        self.single_targets = {}   # single-write address -> register inside the block
        self.write_hooks = {}      # write start address -> callables(address, values)

    def place(self, address, data):
        if len(data) % 2:
            data += b"\0"
        for i in range(0, len(data), 2):
            self.words[(address + i // 2) & 0xFFFF] = struct.unpack(">H", data[i:i + 2])[0]

    def reserve(self, address, count):
        for i in range(count):
            self.words.setdefault((address + i) & 0xFFFF, 0)

    def mapped(self, address, count):
        return all(((address + i) & 0xFFFF) in self.words for i in range(count))

    def read(self, address, count):
        return [self.words[(address + i) & 0xFFFF] for i in range(count)]

    def write(self, address, values):
        for i, v in enumerate(values):
            self.words[(address + i) & 0xFFFF] = v & 0xFFFF
        for target in self.mirrors.get(address, ()):
            if target != address:
                for i, v in enumerate(values):
                    self.words[(target + i) & 0xFFFF] = v & 0xFFFF
        single = self.single_targets.get(address)
        if single is not None and len(values) == 1:
            self.words[single] = values[0] & 0xFFFF
        for hook in self.write_hooks.get(address, ()):
            hook(address, values)


class Description:
    def __init__(self, path):
        root = read_description(path)
        if root.tag != "QZL":
            raise SystemExit(f"devsim: {path} has no QZL root")
        self.project = {}
        for group in _groups(root, "QZL_PROJECT"):
            for value in _values(group):
                self.project.update(value.attrib)
        self.feature_addresses = []
        self.features = {}
        for group in _groups(root, "QZL_PROJECT_FEATURES"):
            for feature in _groups(group):
                self.features.setdefault(feature.get("name"), feature)
                entries = _values(feature) + [v for g in _groups(feature) for v in _values(g)]
                for value in entries:
                    if value.get("name", "").startswith("Address_"):
                        address = _address(value.get("Default"))
                        if address is not None:
                            self.feature_addresses.append(address)
        self.objects = []
        for group in _groups(root, "QZL_OBJECT"):
            names = [v.get("QZL_OBJECT_NAME") for v in _values(group) if v.get("QZL_OBJECT_NAME")]
            if names:
                self.objects.append((names[-1], group))
        self.para_version = 0
        for name, group in self.objects:
            if name == "Parameter":
                for line in _groups(group, "QZL_LINE"):
                    for cls in _groups(line):
                        version = _features(cls).get("Version")
                        if version is not None:
                            self.para_version = _number(version)

    @property
    def name(self):
        return self.project.get("QZL_PROJECT_NAME", "")

    @property
    def order_number(self):
        return self.project.get("QZL_PROJECT_ORDER_NUMBER", "")

    @property
    def sw_version(self):
        return self.project.get("QZL_PROJECT_SW_VERSION", "")

    def build_image(self, image):
        for _, group in self.objects:
            for line in _groups(group, "QZL_LINE"):
                for cls in _groups(line):
                    self._place_block(image, cls)
        for address in self.feature_addresses:
            image.reserve(address, FEATURE_REGISTERS)
        FeatureMemory(self.features).install(image)
        self._place_identification(image)

    def order_number_value(self):
        """The order number of the simulated variant: the mask's placeholders become 0...01."""
        mask = self.order_number.split("X")[0].split("x")[0]
        placeholders = len(self.order_number) - len(mask)
        text = mask + ("1".rjust(placeholders, "0") if placeholders else "")
        return int(text) if text.isdigit() and int(text) <= 0xFFFFFFFF else 0

    def _place_identification(self, image):
        # The description's identification items carry no Defaults; a scan must still find
        # the device that this description belongs to.
        image.reserve(IDENT_REGISTER, IDENT_REGISTERS)
        image.place(IDENT_REGISTER + IDENT_ORDER_NUMBER, _low_word_first(self.order_number_value()))
        image.place(IDENT_REGISTER + IDENT_SW_VERSION,
                    struct.pack(">H", _number(float(self.sw_version or 0) * 100) & 0xFFFF))
        image.place(IDENT_REGISTER + IDENT_PARA_VERSION, struct.pack(">H", self.para_version & 0xFFFF))

    @staticmethod
    def _place_block(image, cls):
        features = _features(cls)
        addresses = {k: _address(features.get(k)) for k in
                     ("Address_RD", "Address_RW", "Address_WR", "Address_WRS")}
        if all(a is None for a in addresses.values()):
            return
        items = []
        for element in _groups(cls):
            for value in _values(element):
                data_id = value.get("DataId")
                try:
                    data_id = int(data_id)
                except (TypeError, ValueError):
                    continue
                items.append((data_id, value))
        items.sort(key=lambda pair: pair[0])
        data = b""
        first16 = None
        seen = set()
        for data_id, value in items:
            if data_id in seen:
                continue
            seen.add(data_id)
            encoded = encode_value(value.get("Datatype"), value.get("Default"))
            if first16 is None and len(encoded) == 2:
                first16 = len(data) // 2
            data += encoded
        reads = [a for a in (addresses["Address_RD"], addresses["Address_RW"]) if a is not None]
        for address in reads:
            image.place(address, data)
        for key in ("Address_WR", "Address_RW"):
            if addresses[key] is not None:
                image.reserve(addresses[key], (len(data) + 1) // 2)
                image.mirrors.setdefault(addresses[key], []).extend(reads)
        if addresses["Address_WRS"] is not None:
            image.reserve(addresses["Address_WRS"], 1)
            if reads and first16 is not None:
                image.single_targets[addresses["Address_WRS"]] = (reads[0] + first16) & 0xFFFF


# ---------------------------------------------------------------- feature memory

# The error log a fresh device holds: (code, hour*100+minute, day*100+month, year).
ERROR_LOG_ENTRIES = [(5, 1345, 2408, 2023), (12, 730, 1501, 2024), (3, 2215, 3112, 2024)]
ERROR_LOG_ERASE = 1
# The I/O mapping a fresh device holds: (unit, row, condition bits, input; 0 = constant).
IO_MAPPING_ENTRIES = [(1, 1, 0x08, 1), (1, 2, 0x01, 2), (1, 4, 0x02, 0)]


class FeatureMemory:
    """What the device keeps behind its functional features: the error log with its erase
    register, the I/O mapping table and the time programmes (from their column defaults)."""

    def __init__(self, features):
        self.features = features

    def install(self, image):
        log = self.features.get("Fehlerspeicher")
        if log is not None:
            self._error_log(image, _features(log))
        mapping = self.features.get("IOMapping")
        if mapping is not None:
            self._io_mapping(image, _features(mapping))
        programmes = self.features.get("Programme")
        if programmes is not None:
            for programme in _groups(programmes):
                self._programme(image, programme)

    @staticmethod
    def _read_address(base):
        address = _address(base.get("Address_RD"))
        return _address(base.get("Address_RW")) if address is None else address

    @staticmethod
    def _write_address(base):
        address = _address(base.get("Address_WR"))
        return _address(base.get("Address_RW")) if address is None else address

    def _error_log(self, image, base):
        start = self._read_address(base)
        count = _number(base.get("Anzahl"))
        if start is None or count <= 0:
            return
        words = count * 4
        image.reserve(start, words)
        for i, entry in enumerate(ERROR_LOG_ENTRIES[:count]):
            image.place(start + 4 * i, struct.pack(">4H", *entry))
        erase = self._write_address(base)
        if erase is None:
            return
        image.reserve(erase, 1)

        def erase_log(address, values):
            if values and values[0] == ERROR_LOG_ERASE:
                for i in range(words):
                    image.words[(start + i) & 0xFFFF] = 0
                image.words[address] = 0

        image.write_hooks.setdefault(erase, []).append(erase_log)

    def _io_mapping(self, image, base):
        start = self._read_address(base)
        rows = len((base.get("List") or "").split(","))
        words = (_number(base.get("IOs")) + 1) * rows * 2
        if start is None:
            return
        image.reserve(start, words)
        for i, entry in enumerate(IO_MAPPING_ENTRIES[:words // 2]):
            image.place(start + 2 * i, bytes(entry))
        target = self._write_address(base)
        if target is None:
            return

        # A written mapping replaces the whole table: the room behind its end entry empties.
        def replace_mapping(address, values):
            for a in range(address + len(values), start + words):
                image.words[a & 0xFFFF] = 0

        image.write_hooks.setdefault(target, []).append(replace_mapping)

    @staticmethod
    def _programme(image, programme):
        entries = _values(programme)
        base = _features(programme)
        address = _address(base.get("Address_RW"))
        if address is None:
            return
        rows = len((base.get("Rows") or "").split(","))
        columns = [v for v in entries if (v.get("name") or "").startswith("Column")]
        suffixes = []
        for column in columns:
            suffix = column.get("name").rsplit("_", 1)[1] if "_" in column.get("name") else ""
            if suffix and suffix not in suffixes:
                suffixes.append(suffix)
        # Suffix by suffix, row by row, the columns of that suffix.
        data = b""
        for suffix in suffixes:
            for _ in range(rows):
                for column in columns:
                    if column.get("name").endswith("_" + suffix):
                        data += encode_value(column.get("Datatype"), column.get("Default"))
        image.reserve(address, (len(data) + 1) // 2)
        image.place(address, data)
# ---------------------------------------------------------------- data logger

class DataLogger:
    """The memory of the feature "Datenlogger": the count word at Address_RD, record n at
    Address_RD + n (a read there returns the whole record: six time-stamp bytes, then the
    reference block's values, the first 16-bit value being n * 10), erased by writing 1 to
    Address_WR with a single or a multiple write. Each stamp is given as the twelve hex
    digits the device sends: month, day, hour, year - 2000, second, minute; hex digits after
    them replace the first bytes of the record's values. Switches refuse
    record k always or leave the first request for record k unanswered."""

    def __init__(self, description, stamps, refuse=(), drop=()):
        base = _features(description.features.get("Datenlogger", ET.Element("group")))
        self.count_address = _address(base.get("Address_RD"))
        self.erase_address = _address(base.get("Address_WR"))
        self.values = self._reference_block(description, base.get("Reference") or "")
        self.stamps = [bytes.fromhex(stamp) for stamp in stamps]
        self.refuse = set(refuse)
        self.drop = set(drop)
        self.image = None

    @staticmethod
    def _reference_block(description, reference):
        pattern = re.compile(reference) if reference else None
        for _, group in description.objects:
            for line in _groups(group, "QZL_LINE"):
                for cls in _groups(line):
                    if pattern is None or not pattern.search(cls.get("name") or ""):
                        continue
                    items = []
                    for element in _groups(cls):
                        for value in _values(element):
                            if value.get("DataId") is not None:
                                items.append((_number(value.get("DataId")), value))
                    items.sort(key=lambda pair: pair[0])
                    return b"".join(encode_value(v.get("Datatype"), v.get("Default")) for _, v in items)
        return b""

    def install(self, image):
        self.image = image
        if self.count_address is None:
            return
        image.reserve(self.count_address, 1)
        image.words[self.count_address] = len(self.stamps) & 0xFFFF
        if self.erase_address is not None:
            image.reserve(self.erase_address, 1)

            def erase(address, values):
                if values and values[0] == 1:
                    self.stamps = []
                    image.words[self.count_address] = 0

            image.write_hooks.setdefault(self.erase_address, []).append(erase)

    def record(self, n):
        values = bytearray(self.values)
        if len(values) >= 2:
            values[0:2] = struct.pack(">H", (n * 10) & 0xFFFF)
        given = self.stamps[n - 1][6:6 + len(values)]
        values[0:len(given)] = given
        return self.stamps[n - 1][:6] + bytes(values)

    def handle(self, pdu):
        """(True, answer or None) for a read of a record, (False, None) for anything else."""
        if self.count_address is None or pdu[0] not in (FC_READ_HOLDING, FC_READ_INPUT) or len(pdu) < 5:
            return False, None
        address, count = struct.unpack(">HH", pdu[1:5])
        n = (address - self.count_address) & 0xFFFF
        if not 1 <= n <= len(self.stamps) or not 1 <= count <= 125:
            return False, None
        if n in self.refuse:
            return True, bytes([pdu[0] | 0x80, EXC_DEVICE_FAILURE])
        if n in self.drop:
            self.drop.discard(n)
            return True, None
        data = self.record(n)[:2 * count].ljust(2 * count, b"\0")
        return True, bytes([pdu[0], 2 * count]) + data


# ---------------------------------------------------------------- live process values

class LiveValues:
    """Process values that change on every read, for charts and recordings to show: the
    first number of the process data rises as a ramp from Min to Max, the second follows a
    sine between them, and each bit field counts up, so that its low bits toggle. Every
    read that covers one of these registers moves its value one step on."""

    RAMP_STEPS = 50
    SINE_STEPS = 20
    NUMBERS = ("int16_t", "signed short", "short", "uint16_t", "unsigned short",
               "int32_t", "signed int", "int", "uint32_t", "unsigned int")
    BITFIELDS = ("bit16_t", "bit32_t")

    def __init__(self, description):
        # (register, datatype, shape, low, high), shape "ramp", "sine" or "bits"
        self.values = []
        self.steps = {}
        for name, group in description.objects:
            if "PabOut" in name:
                for line in _groups(group, "QZL_LINE"):
                    for cls in _groups(line):
                        self._collect(cls)

    def _collect(self, cls):
        address = _address(_features(cls).get("Address_RD"))
        if address is None:
            return
        items = {}
        for element in _groups(cls):
            for value in _values(element):
                try:
                    items.setdefault(int(value.get("DataId")), value)
                except (TypeError, ValueError):
                    continue
        offset = 0
        for _, value in sorted(items.items()):
            datatype = (value.get("Datatype") or "").lower()
            length = len(encode_value(datatype, value.get("Default")))
            shape = None
            numbers = sum(1 for v in self.values if v[2] != "bits")
            if datatype in self.BITFIELDS:
                shape = "bits"
            elif datatype in self.NUMBERS and numbers < 2:
                shape = ("ramp", "sine")[numbers]
            # Only whole registers: a byte-sized value before would shift the words.
            if shape and offset % 2 == 0:
                low = _number(value.get("Min", "0"))
                high = _number(value.get("Max", "1000"))
                if high <= low:
                    low, high = 0, 1000
                self.values.append(((address + offset // 2) & 0xFFFF, datatype, shape, low, high))
            offset += length

    def before_read(self, image, address, count):
        for register, datatype, shape, low, high in self.values:
            if not (address <= register < address + count):
                continue
            step = self.steps.get(register, 0) + 1
            self.steps[register] = step
            if shape == "ramp":
                raw = low + (high - low) * (step % self.RAMP_STEPS) // self.RAMP_STEPS
            elif shape == "sine":
                middle, amplitude = (high + low) / 2, (high - low) / 2
                raw = middle + amplitude * math.sin(2 * math.pi * step / self.SINE_STEPS)
            else:
                raw = step
            image.place(register, encode_value(datatype, str(raw)))


# ---------------------------------------------------------------- the device

def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


class Device:
    def __init__(self, args, description, settings):
        self.args = args
        self.unit = args.unit
        self.description = description
        self.image = RegisterImage()
        description.build_image(self.image)
        self.vendor = settings.get("device_vendor", "")
        mask = description.order_number.split("X")[0].split("x")[0]
        self.product_code = args.product_code or (mask + "X01")
        version = description.sw_version or "1.00"
        self.revision = args.revision or ("V" + version)
        self.refuse = set(args.refuse or ())
        self.requests = 0
        self.guard = settings.get("bootloader_guard")
        if args.vendor is not None:
            self.vendor = args.vendor
        self.bootloader = args.start_in_bootloader
        self.flash_mode = args.flash_mode
        self.block_size = args.block_size
        # The flashed firmware, apart from the register image the application serves.
        self.flashed = bytearray()
        self.blocks = 0
        self.refuse_write = set(args.refuse_write or ())
        self.drop_write = set(args.drop_write or ())
        self.ignore_address = set(args.ignore_address or ())
        # Reads refused once the new firmware runs (filled when the flash has completed).
        self.refuse_read = set()
        self.factory = FactoryDefaults(self)
        self.set_words(args.set or ())
        self.bootloader_dumped = False
        self.muted = False
        self.lock = None
        self.live = LiveValues(description) if args.live_values else None
        self.logger = None
        # The description the new firmware brings, served once a flash has completed.
        self.after_flash = None

    def set_words(self, assignments):
        for address, value in assignments:
            self.image.words[address & 0xFFFF] = value & 0xFFFF

    def _addresses(self, pdu):
        """(read or single address, write address) of an application request, None when absent."""
        fc = pdu[0]
        if fc in (FC_READ_HOLDING, FC_READ_INPUT) and len(pdu) >= 3:
            return struct.unpack(">H", pdu[1:3])[0], None
        if fc in (FC_WRITE_SINGLE, FC_WRITE_MULTIPLE) and len(pdu) >= 3:
            return None, struct.unpack(">H", pdu[1:3])[0]
        if fc == FC_READ_WRITE and len(pdu) >= 7:
            return struct.unpack(">H", pdu[1:3])[0], struct.unpack(">H", pdu[5:7])[0]
        return None, None

    def _reset_parameters(self):
        # The new firmware starts from the description's defaults; its identification stays,
        # and so do the registers the description does not hold (PIN, error log), with
        # everything that refers to the image.
        fresh = RegisterImage()
        self.description.build_image(fresh)
        self.image.words.update(fresh.words)

    def _serve_after_flash(self):
        # The new firmware's parameter version: its identification and its registers' defaults
        # in its own layout. Registers neither description holds stay as they were.
        description = self.after_flash
        self.after_flash = None
        fresh = RegisterImage()
        description.build_image(fresh)
        self.image.words.update(fresh.words)
        self.image.mirrors.update(fresh.mirrors)
        self.image.single_targets.update(fresh.single_targets)
        self.description = description

    def _dump_at_bootloader(self):
        if self.args.dump_at_bootloader and not self.bootloader_dumped:
            self.bootloader_dumped = True
            with open(self.args.dump_at_bootloader, "w", encoding="utf-8") as f:
                json.dump(self.dump(), f, indent=1)

    # PDU in, PDU out (None: stay silent)
    def handle(self, unit, pdu):
        self.requests += 1
        if unit != self.unit and unit != 0:
            return None
        if not pdu:
            return None
        fc = pdu[0]
        if fc in self.refuse:
            return bytes([fc | 0x80, EXC_ILLEGAL_FUNCTION])
        if self.bootloader:
            handler = {
                FC_READ_HOLDING: self._bootloader_read,
                FC_DEVICE_ID: self._device_id,
                FC_GOTO: self._goto,
                FC_FIRMWARE_BLOCK: self._firmware_block,
            }.get(fc)
            if handler is None:
                return bytes([fc | 0x80, EXC_ILLEGAL_FUNCTION])
            try:
                answer = handler(pdu)
            except (IndexError, struct.error):
                return bytes([fc | 0x80, EXC_ILLEGAL_VALUE])
            return None if unit == 0 else answer
        read_address, write_address = self._addresses(pdu)
        if read_address in self.ignore_address or write_address in self.ignore_address:
            return None
        if self.muted and (read_address is not None or write_address is not None):
            return None
        if write_address is None and read_address in self.refuse_read:
            return bytes([fc | 0x80, EXC_DEVICE_FAILURE])
        if write_address is not None and write_address in self.refuse_write:
            return bytes([fc | 0x80, EXC_DEVICE_FAILURE])
        if write_address is not None and write_address in self.drop_write:
            return None
        if self.logger is not None:
            handled, answer = self.logger.handle(pdu)
            if handled:
                return None if unit == 0 else answer
        if self.lock:
            verdict = self.lock.before(pdu, write_address)
            if verdict is not None:
                return verdict or None
        handler = {
            FC_READ_HOLDING: self._read,
            FC_READ_INPUT: self._read,
            FC_WRITE_SINGLE: self._write_single,
            FC_WRITE_MULTIPLE: self._write_multiple,
            FC_READ_WRITE: self._read_write,
            FC_DEVICE_ID: self._device_id,
            FC_GOTO: self._goto,
            FC_FIRMWARE_BLOCK: self._firmware_block,
            FC_FACTORY_COMMAND: self.factory.command,
            FC_FACTORY_STORE: self.factory.store,
        }.get(fc)
        if handler is None:
            return bytes([fc | 0x80, EXC_ILLEGAL_FUNCTION])
        try:
            answer = handler(pdu)
        except (IndexError, struct.error):
            return bytes([fc | 0x80, EXC_ILLEGAL_VALUE])
        if self.lock:
            answer = self.lock.after(pdu, answer)
        return None if unit == 0 else answer

    def _exception(self, fc, code):
        return bytes([fc | 0x80, code])

    def _read(self, pdu):
        address, count = struct.unpack(">HH", pdu[1:5])
        if not 1 <= count <= 125:
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if not self.image.mapped(address, count):
            return self._exception(pdu[0], EXC_ILLEGAL_ADDRESS)
        if self.live:
            self.live.before_read(self.image, address, count)
        words = self.image.read(address, count)
        return bytes([pdu[0], 2 * count]) + struct.pack(f">{count}H", *words)

    def _write_single(self, pdu):
        address, value = struct.unpack(">HH", pdu[1:5])
        if not self.image.mapped(address, 1):
            return self._exception(pdu[0], EXC_ILLEGAL_ADDRESS)
        self.image.write(address, [value])
        return pdu[:5]

    def _write_multiple(self, pdu):
        address, count, byte_count = struct.unpack(">HHB", pdu[1:6])
        if not 1 <= count <= 123 or byte_count != 2 * count or len(pdu) < 6 + byte_count:
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if not self.image.mapped(address, count):
            return self._exception(pdu[0], EXC_ILLEGAL_ADDRESS)
        self.image.write(address, list(struct.unpack(f">{count}H", pdu[6:6 + byte_count])))
        return pdu[:5]

    def _read_write(self, pdu):
        read_address, read_count, write_address, write_count, byte_count = \
            struct.unpack(">HHHHB", pdu[1:10])
        if (not 1 <= read_count <= 125 or not 1 <= write_count <= 121
                or byte_count != 2 * write_count or len(pdu) < 10 + byte_count):
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if not (self.image.mapped(write_address, write_count)
                and self.image.mapped(read_address, read_count)):
            return self._exception(pdu[0], EXC_ILLEGAL_ADDRESS)
        self.image.write(write_address,
                         list(struct.unpack(f">{write_count}H", pdu[10:10 + byte_count])))
        words = self.image.read(read_address, read_count)
        return bytes([pdu[0], 2 * read_count]) + struct.pack(f">{read_count}H", *words)

    def _device_id(self, pdu):
        if len(pdu) < 4 or pdu[1] != MEI_DEVICE_ID:
            return bytes([pdu[0] | 0x80, EXC_ILLEGAL_FUNCTION])
        if pdu[2] != 1:
            return bytes([pdu[0] | 0x80, MEI_DEVICE_ID, EXC_ILLEGAL_VALUE])
        code = ("BL-" + self.product_code) if self.bootloader else self.product_code
        objects = [self.vendor, code, "V0.0" if self.bootloader else self.revision]
        body = bytes([pdu[0], MEI_DEVICE_ID, 1, 0x01, 0, 0, len(objects)])
        for i, text in enumerate(objects):
            raw = text.encode("latin-1", "replace")[:240]
            body += bytes([i, len(raw)]) + raw
        return body

    def _goto(self, pdu):
        register, count, byte_count, guard, mode = struct.unpack(">HHBIH", pdu[1:12])
        if count != 3 or byte_count != 6 or (self.guard is not None and guard != self.guard):
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if mode == GOTO_BOOTLOADER and not self.args.never_bootloader:
            if not self.bootloader:
                self._dump_at_bootloader()
            self.bootloader = True
        elif mode == GOTO_APPLICATION and self.bootloader:
            self.bootloader = False
            if self.args.flash_resets_parameters and self.blocks > 0:
                self._reset_parameters()
            if self.after_flash is not None and self.blocks > 0:
                self._serve_after_flash()
            if self.args.mute_after_flash and self.blocks > 0:
                self.muted = True
            if self.args.refuse_read_after_flash and self.blocks > 0:
                self.refuse_read = set(self.args.refuse_read_after_flash)
            if len(self.flashed) >= 16:
                self.revision = f"V{self.flashed[15]}.{self.flashed[14]:02d}"
            if self.args.product_after_flash:
                self.product_code = self.args.product_after_flash
        elif mode not in (GOTO_BOOTLOADER, GOTO_APPLICATION):
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if self.args.no_goto_answer:
            return None
        return pdu[:5]

    def _bootloader_read(self, pdu):
        address, count = struct.unpack(">HH", pdu[1:5])
        if address == FLASH_CONFIG_REGISTER and count == 2:
            words = [self.flash_mode, self.block_size]
        elif address == BOOTLOADER_POLL_REGISTER and count == 3:
            words = [1, self.blocks & 0xFFFF, len(self.flashed) & 0xFFFF]
        else:
            return self._exception(pdu[0], EXC_ILLEGAL_ADDRESS)
        return bytes([pdu[0], 2 * count]) + struct.pack(f">{count}H", *words)

    def _firmware_block(self, pdu):
        address, count, byte_count = struct.unpack(">HHB", pdu[1:6])
        data = pdu[6:6 + byte_count]
        if len(data) != byte_count or count != byte_count // 2:
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        index = self.blocks
        self.blocks += 1
        if index in (self.args.refuse_block or ()):
            return self._exception(pdu[0], EXC_ILLEGAL_VALUE)
        if index in (self.args.drop_block or ()):
            return None
        if self.flash_mode == 1:
            offset = address * self.block_size
        else:
            offset = address * 2
        if len(self.flashed) < offset + byte_count:
            self.flashed.extend(b"\xff" * (offset + byte_count - len(self.flashed)))
        self.flashed[offset:offset + byte_count] = data
        return pdu[:5]

    def dump(self):
        return {
            "name": self.description.name,
            "product_code": self.product_code,
            "requests": self.requests,
            "bootloader": self.bootloader,
            "blocks": self.blocks,
            "registers": {str(k): v for k, v in sorted(self.image.words.items())},
            "factory": self.factory.dump(),
        }


# ---------------------------------------------------------------- factory defaults (GM2500)

FC_FACTORY_COMMAND = 0x54   # single command register, in the form of 0x06
FC_FACTORY_STORE = 0x4C     # command word, in the form of 0x10
FACTORY_LOAD_REGISTER = 0x2001
FACTORY_ARM_REGISTER = 0x2004
FACTORY_STORE_REGISTER = 0x2000
FACTORY_STORE_COMMAND = b"\x06\x00\x00\x00"


class FactoryDefaults:
    """The device's stored factory image of its parameter registers: 0x54 to 0x2001 with
    value 1 loads it into the parameters, 0x54 to 0x2004 with value 1 arms saving, and 0x4C
    to 0x2000 with the command 6 (low byte first) copies the parameters into it while armed.
    Every change goes to the frame log; the image is part of the dump."""

    def __init__(self, device):
        self.device = device
        self.log = None
        self.armed = False
        registers = RegisterImage()
        for name, group in device.description.objects:
            if name == "Parameter":
                for line in _groups(group, "QZL_LINE"):
                    for cls in _groups(line):
                        Description._place_block(registers, cls)
        # The factory image starts as the description's defaults.
        self.image = {a: device.image.words.get(a, 0) for a in sorted(registers.words)}

    def _note(self, what):
        if self.log:
            words = b"".join(struct.pack(">H", v) for v in self.image.values())
            self.log.write("factory-" + what, words)

    def command(self, pdu):
        address, value = struct.unpack(">HH", pdu[1:5])
        if address not in (FACTORY_LOAD_REGISTER, FACTORY_ARM_REGISTER):
            return bytes([pdu[0] | 0x80, EXC_ILLEGAL_ADDRESS])
        if value != 1:
            return bytes([pdu[0] | 0x80, EXC_ILLEGAL_VALUE])
        if address == FACTORY_LOAD_REGISTER:
            for a, v in self.image.items():
                self.device.image.words[a] = v
            self._note("load")
        else:
            self.armed = True
        return pdu[:5]

    def store(self, pdu):
        address, count, byte_count = struct.unpack(">HHB", pdu[1:6])
        data = pdu[6:6 + byte_count]
        if address != FACTORY_STORE_REGISTER:
            return bytes([pdu[0] | 0x80, EXC_ILLEGAL_ADDRESS])
        if count != 2 or byte_count != 4 or data != FACTORY_STORE_COMMAND:
            return bytes([pdu[0] | 0x80, EXC_ILLEGAL_VALUE])
        if not self.armed:
            return bytes([pdu[0] | 0x80, EXC_DEVICE_FAILURE])
        self.armed = False
        self.image = {a: self.device.image.words.get(a, 0) for a in self.image}
        self._note("save")
        return pdu[:5]

    def dump(self):
        return {str(a): v for a, v in self.image.items()}


# ---------------------------------------------------------------- transports

class FrameLog:
    def __init__(self, path, monotonic=False):
        self.file = open(path, "a", encoding="ascii") if path else None
        # Stamps on the system's monotonic clock let another process place the frames on
        # its own time line.
        self.start = 0.0 if monotonic else time.monotonic()

    def write(self, direction, data):
        if self.file:
            self.file.write(f"{time.monotonic() - self.start:10.4f} {direction} {data.hex(' ')}\n")
            self.file.flush()


def rtu_request_length(buffer):
    """Expected length of an RTU request from its first bytes; None when not yet known."""
    if len(buffer) < 2:
        return None
    fc = buffer[1]
    if fc in (FC_READ_HOLDING, FC_READ_INPUT, FC_WRITE_SINGLE, FC_FACTORY_COMMAND):
        return 8
    if fc in (FC_WRITE_MULTIPLE, FC_FACTORY_STORE):
        return 9 + buffer[6] if len(buffer) >= 7 else None
    if fc == FC_READ_WRITE:
        return 13 + buffer[10] if len(buffer) >= 11 else None
    if fc == FC_DEVICE_ID:
        return 7
    if fc == FC_GOTO:
        return 15
    if fc == FC_FIRMWARE_BLOCK:
        return 9 + buffer[6] if len(buffer) >= 7 else None
    return None


class Faults:
    def __init__(self, args):
        self.silent = args.silent
        self.bad_crc = args.bad_crc
        self.bad_crc_answers = set(args.bad_crc_answer or [])
        self.bad_crc_every = args.bad_crc_every
        self.bad_crc_function = args.bad_crc_function
        self.dropped_answers = set(args.drop_answer or [])
        self.counted_answers = 0
        self.number = 0
        self.foreign_unit = args.foreign_unit
        self.delay = args.delay_ms / 1000.0
        self.jitter = args.delay_jitter_ms / 1000.0
        self.random = random.Random(args.seed)

    def count(self, answer):
        """Counts the answer among those counted (those of one function code, or all); its
        number, or 0 when it is not counted. Called once for every answer."""
        self.number = 0
        if self.bad_crc_function is not None and answer[0] & 0x7F != self.bad_crc_function:
            return 0
        self.counted_answers += 1
        self.number = self.counted_answers
        return self.number

    def drops(self, answer):
        """Whether this answer is never sent, as one lost on the way; counts it."""
        return self.count(answer) in self.dropped_answers

    def spoils_crc(self, answer):
        """Whether this (counted) answer goes out with a wrong CRC: all of them, or the chosen
        ones among the answers counted."""
        if self.bad_crc:
            return True
        n = self.number
        if n == 0:
            return False
        return n in self.bad_crc_answers or (self.bad_crc_every > 0 and n % self.bad_crc_every == 0)

    def before_answer(self):
        delay = self.delay
        if self.jitter > 0:
            delay += self.random.uniform(-self.jitter, self.jitter)
        if delay > 0:
            time.sleep(delay)


def serve_rtu(device, args, log, deadline):
    fd = os.open(args.serial, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    attrs = termios.tcgetattr(fd)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    faults = Faults(args)
    buffer = b""
    last = time.monotonic()
    print("READY", flush=True)
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.005)
            if ready:
                chunk = os.read(fd, 1024)
                if not chunk:
                    time.sleep(0.01)
                    continue
                buffer += chunk
                last = time.monotonic()
            expected = rtu_request_length(buffer)
            complete = expected is not None and len(buffer) >= expected
            quiet = buffer and time.monotonic() - last > 0.02
            if not (complete or quiet):
                continue
            frame = buffer[:expected] if complete else buffer
            buffer = buffer[len(frame):]
            log.write("rx", frame)
            if len(frame) < 4 or crc16(frame[:-2]) != struct.unpack("<H", frame[-2:])[0]:
                continue
            answer = device.handle(frame[0], frame[1:-2])
            if answer is None or faults.silent or faults.drops(answer):
                continue
            unit = (device.unit + 1) & 0xFF if faults.foreign_unit else device.unit
            out = bytes([unit]) + answer
            crc = crc16(out)
            if faults.spoils_crc(answer):
                crc ^= 0xFFFF
            out += struct.pack("<H", crc)
            faults.before_answer()
            log.write("tx", out)
            os.write(fd, out)
    finally:
        os.close(fd)


def serve_tcp(device, args, log, deadline):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.port))
    server.listen(4)
    if args.port_file:
        with open(args.port_file + ".tmp", "w", encoding="ascii") as f:
            f.write(str(server.getsockname()[1]))
        os.replace(args.port_file + ".tmp", args.port_file)
    print("READY %d" % server.getsockname()[1], flush=True)
    faults = Faults(args)
    clients = {}
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([server] + list(clients), [], [], 0.05)
            for sock in ready:
                if sock is server:
                    conn, _ = server.accept()
                    clients[conn] = b""
                    continue
                try:
                    chunk = sock.recv(4096)
                except OSError:
                    # A client that aborts its connection resets it: gone like any other.
                    chunk = b""
                if not chunk:
                    del clients[sock]
                    sock.close()
                    continue
                clients[sock] += chunk
                while len(clients[sock]) >= 7:
                    buffer = clients[sock]
                    length = struct.unpack(">H", buffer[4:6])[0]
                    if len(buffer) < 6 + length:
                        break
                    frame, clients[sock] = buffer[:6 + length], buffer[6 + length:]
                    log.write("rx", frame)
                    tid, proto, _, unit = struct.unpack(">HHHB", frame[:7])
                    if proto != 0:
                        continue
                    answer = device.handle(unit, frame[7:])
                    if answer is None or faults.silent or faults.drops(answer):
                        continue
                    if faults.foreign_unit:
                        unit = (unit + 1) & 0xFF
                    out = struct.pack(">HHHB", tid, 0, len(answer) + 1, unit) + answer
                    faults.before_answer()
                    log.write("tx", out)
                    try:
                        sock.sendall(out)
                    except OSError:
                        # Reset while answering; the next select reports the closed socket.
                        break
    finally:
        for sock in clients:
            sock.close()
        server.close()


ERROR_LOG_ADDRESS = 0x5000
ERROR_LOG_WORDS = 0x300


def place_error_log(image, path):
    """A DT4620 error log at 0x5000-0x52FF: whitespace-separated hexadecimal words from a file,
    the rest zero."""
    words = []
    if path:
        with open(path, encoding="ascii") as f:
            words = [int(w, 16) & 0xFFFF for line in f for w in line.split("#")[0].split()]
    words = (words + [0] * ERROR_LOG_WORDS)[:ERROR_LOG_WORDS]
    image.place(ERROR_LOG_ADDRESS, struct.pack(f">{ERROR_LOG_WORDS}H", *words))


DT4620_PIN = 0x0800
DT4620_RESET = 0x0FFF
DT4620_CLEAR_LOG = 0x0FF0


class Dt4620Lock:
    """The DT4620's PIN: writes other than the PIN are refused until the right PIN was written
    to 0x0800. 0x0FF0 clears the error log, 0x0FFF resets the device. Fault switches: no answer
    to write n (counted from 0), one register that reads back other than written."""

    def __init__(self, image, pin, drop_writes, differing):
        self.image = image
        self.pin = pin
        self.unlocked = False
        self.writes = 0
        self.drop_writes = set(drop_writes or ())
        self.differing = differing
        self.resets = 0
        image.reserve(DT4620_PIN, 1)
        image.reserve(DT4620_CLEAR_LOG, 1)
        image.reserve(DT4620_RESET, 1)

    def before(self, pdu, write_address):
        """None: handle the request as usual; else the answer (b"" for none)."""
        if write_address is None or pdu[0] not in (FC_WRITE_SINGLE, FC_WRITE_MULTIPLE):
            return None
        n = self.writes
        self.writes += 1
        if n in self.drop_writes:
            return b""
        if write_address == DT4620_PIN:
            value = struct.unpack(">H", pdu[6:8] if pdu[0] == FC_WRITE_MULTIPLE else pdu[3:5])[0]
            self.unlocked = value == self.pin
            return None if self.unlocked else bytes([pdu[0] | 0x80, EXC_ILLEGAL_VALUE])
        if not self.unlocked:
            return bytes([pdu[0] | 0x80, EXC_DEVICE_FAILURE])
        if write_address == DT4620_CLEAR_LOG:
            self.image.place(ERROR_LOG_ADDRESS, bytes(2 * ERROR_LOG_WORDS))
        if write_address == DT4620_RESET:
            self.resets += 1
        return None

    def after(self, pdu, answer):
        """A read answer with the differing register changed."""
        if (self.differing is None or not answer or pdu[0] not in (FC_READ_HOLDING, FC_READ_INPUT)
                or answer[0] & 0x80):
            return answer
        address, count = struct.unpack(">HH", pdu[1:5])
        if not address <= self.differing < address + count:
            return answer
        at = 2 + 2 * (self.differing - address)
        changed = bytearray(answer)
        changed[at + 1] ^= 0x01
        return bytes(changed)
def read_register_blocks(path):
    """Raw register blocks from a text file: per line a start address and the words from
    there on (numbers in any base Python reads, "#" starts a comment)."""
    assignments = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            address = int(fields[0], 0)
            assignments.extend(((address + i) & 0xFFFF, int(w, 0)) for i, w in enumerate(fields[1:]))
    return assignments


def _assignment(text):
    address, _, value = text.partition("=")
    return int(address, 0), int(value, 0)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description", help="device description file (with or without trailer)")
    transport = parser.add_mutually_exclusive_group(required=True)
    transport.add_argument("--serial", help="serial device to serve Modbus RTU on")
    transport.add_argument("--tcp", action="store_true", help="serve Modbus TCP on 127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="TCP port (0: any free one)")
    parser.add_argument("--port-file", help="write the TCP port to this file once listening")
    parser.add_argument("--unit", type=int, default=1, help="unit address (default 1)")
    parser.add_argument("--settings", help="buildsettings.json of the build")
    parser.add_argument("--product-code", help="product code of the identification")
    parser.add_argument("--revision", help="revision of the identification")
    parser.add_argument("--max-seconds", type=float, default=600.0, help="end after this time")
    parser.add_argument("--log", help="append every frame to this file")
    parser.add_argument("--log-monotonic", action="store_true",
                        help="stamp logged frames with the monotonic clock, not the time since start")
    parser.add_argument("--dump", help="write the registers as JSON here at exit")
    parser.add_argument("--silent", action="store_true", help="never answer")
    parser.add_argument("--bad-crc", action="store_true", help="answer with a wrong CRC")
    parser.add_argument("--bad-crc-answer", type=int, action="append",
                        help="answer number N (of those counted, from 1) with a wrong CRC")
    parser.add_argument("--bad-crc-every", type=int, default=0,
                        help="every Nth answer (of those counted) with a wrong CRC")
    parser.add_argument("--bad-crc-function", type=lambda s: int(s, 0),
                        help="count only answers of this function code for the two above and "
                             "--drop-answer")
    parser.add_argument("--drop-answer", type=int, action="append",
                        help="never send answer number N (of those counted, from 1), as if lost")
    parser.add_argument("--foreign-unit", action="store_true", help="answer as another unit")
    parser.add_argument("--delay-ms", type=float, default=0.0, help="wait before answering")
    parser.add_argument("--delay-jitter-ms", type=float, default=0.0,
                        help="vary each wait at random by up to this much either way")
    parser.add_argument("--seed", type=int, default=0, help="seed of the varied waits")
    parser.add_argument("--refuse", type=lambda s: int(s, 0), action="append",
                        help="answer this function code with an exception (repeatable)")
    parser.add_argument("--vendor", help="vendor name of the identification")
    parser.add_argument("--start-in-bootloader", action="store_true")
    parser.add_argument("--never-bootloader", action="store_true",
                        help="acknowledge go-to-bootloader but stay in the application")
    parser.add_argument("--no-goto-answer", action="store_true",
                        help="switch on 0x57 without answering it")
    parser.add_argument("--flash-mode", type=int, default=0, help="1: block addresses")
    parser.add_argument("--block-size", type=int, default=224)
    parser.add_argument("--refuse-block", type=int, action="append",
                        help="answer this block (counted from 0) with an exception")
    parser.add_argument("--drop-block", type=int, action="append",
                        help="never answer this block (counted from 0)")
    parser.add_argument("--product-after-flash", help="product code after the flash")
    parser.add_argument("--image", help="write the flashed image here at exit")
    parser.add_argument("--set", type=_assignment, action="append",
                        help="ADDRESS=VALUE: start with this register word (repeatable)")
    parser.add_argument("--refuse-write", type=lambda s: int(s, 0), action="append",
                        help="answer writes to this start address with an exception (repeatable)")
    parser.add_argument("--drop-write", type=lambda s: int(s, 0), action="append",
                        help="never answer writes to this start address (repeatable)")
    parser.add_argument("--ignore-address", type=lambda s: int(s, 0), action="append",
                        help="never answer reads or writes at this start address (repeatable)")
    parser.add_argument("--flash-resets-parameters", action="store_true",
                        help="back in the application after a flash, all registers hold their defaults")
    parser.add_argument("--description-after-flash",
                        help="back in the application after a flash, serve this description: its "
                             "identification and its registers' defaults (a new parameter version)")
    parser.add_argument("--mute-after-flash", action="store_true",
                        help="back in the application after a flash, answer no register read or write")
    parser.add_argument("--refuse-read-after-flash", type=lambda s: int(s, 0), action="append",
                        help="back in the application after a flash, answer reads at this start address "
                             "with an exception (repeatable)")
    parser.add_argument("--dump-at-bootloader",
                        help="write the registers as JSON here when the device first enters its bootloader")
    parser.add_argument("--error-log", help="serve this DT4620 error log (hex words) at 0x5000")
    parser.add_argument("--pin-lock", type=lambda s: int(s, 0), nargs="?", const=1234,
                        help="DT4620: writes need this PIN (default 1234) written to 0x0800 first")
    parser.add_argument("--drop-write-number", type=int, action="append",
                        help="with --pin-lock: never answer this write (counted from 0)")
    parser.add_argument("--differ-at", type=lambda s: int(s, 0),
                        help="with --pin-lock: this register reads back other than written")
    parser.add_argument("--live-values", action="store_true",
                        help="process values change on every read (ramp, sine, counting bit fields)")
    parser.add_argument("--logger-record", action="append",
                        help="a data-logger record's time stamp as 12 hex digits, optionally followed by "
                             "the first bytes of its values (repeatable)")
    parser.add_argument("--logger-refuse", type=int, action="append", help="refuse data-logger record k")
    parser.add_argument("--logger-drop", type=int, action="append",
                        help="leave the first request for data-logger record k unanswered")
    parser.add_argument("--registers", action="append",
                        help="file of raw register blocks to serve besides the description's (repeatable)")
    args = parser.parse_args(argv)

    settings = {}
    if args.settings:
        with open(args.settings, encoding="utf-8") as f:
            settings = json.load(f)
    device = Device(args, Description(args.description), settings)
    if args.description_after_flash:
        device.after_flash = Description(args.description_after_flash)
    if args.error_log:
        place_error_log(device.image, args.error_log)
    if args.pin_lock is not None:
        device.lock = Dt4620Lock(device.image, args.pin_lock, args.drop_write_number, args.differ_at)
    if args.logger_record is not None:
        device.logger = DataLogger(device.description, args.logger_record, args.logger_refuse or (),
                                   args.logger_drop or ())
        device.logger.install(device.image)
    for path in args.registers or ():
        device.set_words(read_register_blocks(path))
    log = FrameLog(args.log, args.log_monotonic)
    device.factory.log = log
    deadline = time.monotonic() + args.max_seconds

    def finish(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, finish)
    signal.signal(signal.SIGINT, finish)
    try:
        if args.serial:
            serve_rtu(device, args, log, deadline)
        else:
            serve_tcp(device, args, log, deadline)
    finally:
        if args.dump:
            with open(args.dump, "w", encoding="utf-8") as f:
                json.dump(device.dump(), f, indent=1)
        if args.image:
            with open(args.image, "wb") as f:
                f.write(bytes(device.flashed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
