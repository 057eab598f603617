#!/usr/bin/python3
"""Turns the readable device descriptions of tests/data/descriptions into the files the
programs read: the XML followed by its two-byte CRC trailer. Also writes the variants the
reader's tests need, the expected content of the realistic description as read by this
script's own rules (JSON), and folders of large descriptions for the benchmark.

  make_descriptions.py fixtures SOURCE_DIR OUTPUT_DIR
  make_descriptions.py bench SOURCE_DIR OUTPUT_DIR [--counts 50,200,800]

Standard library only; the CRC is computed bit by bit, independent of the C++ tables.
"""

import argparse
import json
import os
import shutil
import sys
import xml.etree.ElementTree as ET

REALISTIC = "Morvane_DT4620_P105.xml"
# Small descriptions for the device activation, each written with its trailer into a folder
# of the same name.
ACTIVATION = "activation"
# Two parameter versions of one small device for the firmware update's write-back, and a
# third version made from the second, of which no program has a description.
UPDATE = "update"
WHITESPACE = b" \t\r\n"


def crc_update(crc, data):
    """CRC-16/MODBUS (reflected 0xA001), continued from crc."""
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def trailer_of(crc):
    # Low byte first, as a Modbus RTU frame carries it.
    return bytes([crc & 0xFF, crc >> 8])


def with_trailer(body):
    return body + trailer_of(crc_update(0xFFFF, body))


def tuned(body, accept):
    """The body, possibly followed by a numbered comment, whose trailer satisfies accept.
    Only the comment is hashed per try, so rare trailers are found quickly."""
    state = crc_update(0xFFFF, body)
    if accept(trailer_of(state)):
        return body, trailer_of(state)
    for n in range(1 << 20):
        extra = b"<!-- %d -->\n" % n
        crc = crc_update(state, extra)
        if accept(trailer_of(crc)):
            return body + extra, trailer_of(crc)
    raise RuntimeError("no body found for the requested trailer")


def printable(byte):
    return 0x21 <= byte <= 0x7E and byte not in b"<&"


def replace_once(text, old, new):
    if text.count(old) != 1:
        raise RuntimeError("expected exactly one %r in the source" % old)
    return text.replace(old, new)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Leave an unchanged file alone so that dependent targets are not rebuilt.
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


# --- expected content, read with the reader's rules -------------------------------------

def groups(element, name=None):
    return [c for c in element if c.tag == "group" and (name is None or c.get("name") == name)]


def values(element):
    return [c for c in element if c.tag == "value"]


def feature_pair(value):
    name, default = value.get("name", ""), value.get("Default", "")
    return [name, default] if name and default else None


def version_text(value):
    try:
        number = float(value.get("Default", "0"))
    except ValueError:
        number = 0.0
    try:
        divider = float(value.get("Divider", "0"))
    except ValueError:
        divider = 0.0
    quotient = number / divider if divider else 0.0
    return "%.2f" % quotient


def expected_description(root):
    ident = {"name": "", "orderNumber": "", "swVersion": "", "paraVersion": "", "pabVersion": ""}
    features = {}
    for group in groups(root):
        kind = group.get("name")
        if kind == "QZL_PROJECT":
            for value in values(group):
                for attribute, field in (("QZL_PROJECT_NAME", "name"),
                                         ("QZL_PROJECT_ORDER_NUMBER", "orderNumber"),
                                         ("QZL_PROJECT_SW_VERSION", "swVersion")):
                    if attribute in value.attrib:
                        ident[field] = value.get(attribute)
            if ident["orderNumber"]:
                for field in ("paraVersion", "pabVersion"):
                    ident[field] = ident[field] or "0.00"
        elif kind == "QZL_PROJECT_FEATURES":
            features = {}
            for feature in groups(group):
                table = {}
                for sub in groups(feature):
                    entries = [list(map(list, v.attrib.items())) for v in values(sub)]
                    if entries:
                        table[sub.get("name", "Entry")] = entries
                direct = [list(map(list, v.attrib.items())) for v in values(feature)]
                if direct:
                    table["Base"] = direct
                features[feature.get("name", "")] = table
        elif kind == "QZL_OBJECT":
            para = pab = False
            for child in group:
                if child.tag == "value" and "QZL_OBJECT_NAME" in child.attrib:
                    name = child.get("QZL_OBJECT_NAME")
                    para, pab = name == "Parameter", "PabOut" in name
                elif child.tag == "group" and child.get("name") == "QZL_LINE":
                    for cls in groups(child):
                        for value in values(cls):
                            if value.get("name") == "Version":
                                if para:
                                    ident["paraVersion"] = version_text(value)
                                if pab:
                                    ident["pabVersion"] = version_text(value)
    return ident, features


def element_of(group):
    return {"name": group.get("name", ""), "text": group.get("Text", ""),
            "values": [dict(v.attrib) for v in values(group)]}


def expected_content(root):
    objects = {}
    for obj in groups(root, "QZL_OBJECT"):
        name = None
        content = {"features": [], "classes": [], "listTypes": [], "bitfieldTypes": []}
        for child in obj:
            if child.tag == "value":
                name = child.get("QZL_OBJECT_NAME", name)
            elif child.tag == "group" and child.get("name") == "QZL_LINE":
                for item in child:
                    if item.tag == "value":
                        pair = feature_pair(item)
                        if pair:
                            content["features"].append(pair)
                    elif item.tag == "group":
                        cls = {"name": item.get("name", ""), "text": item.get("Text", ""),
                               "features": [], "elements": []}
                        for sub in item:
                            if sub.tag == "group":
                                cls["elements"].append(element_of(sub))
                            elif sub.tag == "value" and feature_pair(sub):
                                cls["features"].append(feature_pair(sub))
                        content["classes"].append(cls)
            elif child.tag == "group" and child.get("name") == "QZL_TYPE_LIST":
                content["listTypes"] += [dict(v.attrib) for v in values(child)]
            elif child.tag == "group" and child.get("name") == "QZL_TYPE_BITFIELD":
                content["bitfieldTypes"] += [element_of(g) for g in groups(child)]
        if name is not None:
            objects[name] = content
    return objects


def expected_json(source_bytes):
    root = ET.fromstring(source_bytes)
    ident, features = expected_description(root)
    return json.dumps({"identification": ident, "features": features,
                       "content": expected_content(root)}, ensure_ascii=False, indent=1,
                      sort_keys=True).encode("utf-8")


# --- fixtures -------------------------------------------------------------------------

def variants(source):
    """Variant name to file bytes, for the acceptance rules and the identification."""
    text = source.decode("utf-8")
    table = 'QZL_PROJECT_TABLE_VERSION="510"'
    out = {}

    def trailered(t):
        return with_trailer(t.encode("utf-8"))

    body = source
    out["notrailer.xml"] = body
    swapped_body, t = tuned(body, lambda t: printable(t[0]) and printable(t[1]) and t[0] != t[1])
    out["swapped_trailer.xml"] = swapped_body + t[::-1]
    nul_body, t = tuned(body, lambda t: t[1] == 0 and t[0] != 0x0A)
    out["nul_swapped_trailer.xml"] = nul_body + t[::-1]
    ws_body, t = tuned(body, lambda t: t[0] in WHITESPACE and t[1] in WHITESPACE)
    out["whitespace_trailer.xml"] = ws_body + t
    # A trailer that reads as the start of an unfinished UTF-8 sequence: Qt's parser drops
    # it at the end of the input, so the whole file parses too.
    utf8_body, t = tuned(body, lambda t: 0xE0 <= t[0] <= 0xEF and 0x80 <= t[1] <= 0xBF)
    out["utf8_tail_trailer.xml"] = utf8_body + t

    broken = replace_once(text, '<group name="QZL_PROJECT">', '<group name="QZL_PROJECT"').encode("utf-8")
    out["broken_early_goodcrc.xml"] = with_trailer(broken)
    broken_body, t = tuned(broken, lambda t: printable(t[0]) and printable(t[1]) and t[0] != t[1])
    out["broken_early_badcrc.xml"] = broken_body + t[::-1]

    for name, replacement in (("table_499.xml", 'QZL_PROJECT_TABLE_VERSION="499"'),
                              ("table_500.xml", 'QZL_PROJECT_TABLE_VERSION="500"'),
                              ("table_0.xml", 'QZL_PROJECT_TABLE_VERSION="0"'),
                              ("table_minus5.xml", 'QZL_PROJECT_TABLE_VERSION="-5"'),
                              ("table_abc.xml", 'QZL_PROJECT_TABLE_VERSION="abc"')):
        out[name] = trailered(replace_once(text, table, replacement))
    out["table_absent.xml"] = trailered(replace_once(text, " " + table, ""))
    out["foreign_root.xml"] = trailered(replace_once(replace_once(text, "<QZL>", "<QZX>"), "</QZL>", "</QZX>"))
    out["no_order_number.xml"] = trailered(replace_once(text, ' QZL_PROJECT_ORDER_NUMBER="462001XX"', ""))
    # The set-up object takes the name of an earlier object, which it replaces.
    setup_name = '<value QZL_OBJECT_NAME="Setup"/>'
    out["duplicate_objects.xml"] = trailered(
        replace_once(text, setup_name, '<value QZL_OBJECT_NAME="DeviceInfo"/>'))
    out["two_names.xml"] = trailered(
        replace_once(text, setup_name, setup_name + '\n    <value QZL_OBJECT_NAME="Inbetriebnahme"/>'))
    out["empty.xml"] = b""
    out["short.xml"] = b"<"
    return out


def translation_variants(translation):
    """Translation files of which only the first belongs to the realistic description."""
    text = translation.decode("utf-8")
    table = 'QZL_PROJECT_TABLE_VERSION="510"'
    return {
        "Morvane_DT4620_english.xml": translation,
        "Morvane_DT4620_other_order.xml": replace_once(text, '"462001XX"', '"462002XX"').encode("utf-8"),
        "Morvane_DT4620_other_name.xml": replace_once(text, '"DT 4620"', '"DT 4621"').encode("utf-8"),
        "Morvane_DT4620_old_table.xml": replace_once(text, table, 'QZL_PROJECT_TABLE_VERSION="499"').encode("utf-8"),
        "broken.xml": text[: len(text) // 2].encode("utf-8"),
        "notes.txt": b"not a translation file\n",
    }


def activation_devices(source):
    """Devices for the activation against the simulated device, made from the realistic
    description: one whose device information holds the device's parameter version before
    any reply, and one whose device information reads the parameter version from the
    register where the scan finds the bootloader version."""
    text = source.decode("utf-8")
    project = 'QZL_PROJECT_NAME="DT 4620" QZL_PROJECT_ORDER_NUMBER="462001XX"'
    version = 'Parameter="ParameterVersion" DataId="6" Datatype="version16_t" Text="Parameterversion" Divider="100"'
    default_version = replace_once(replace_once(
        text, project, 'QZL_PROJECT_NAME="DT 4630" QZL_PROJECT_ORDER_NUMBER="463001XX"'),
        version, version + ' Default="105"')
    moved = replace_once(text, project, 'QZL_PROJECT_NAME="DT 4640" QZL_PROJECT_ORDER_NUMBER="464001XX"')
    moved = replace_once(moved, 'Parameter="BootloaderVersion" DataId="5"', 'Parameter="BootloaderVersion" DataId="6"')
    moved = replace_once(moved, 'Parameter="ParameterVersion" DataId="6"', 'Parameter="ParameterVersion" DataId="5"')
    return {
        "Morvane_DT4630_default_version.xml": with_trailer(default_version.encode("utf-8")),
        "Morvane_DT4640_moved_version.xml": with_trailer(moved.encode("utf-8")),
    }


def make_activation_fixtures(source_dir, output_dir, realistic):
    folder = os.path.join(source_dir, ACTIVATION)
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml"):
            with open(os.path.join(folder, name), "rb") as f:
                write(os.path.join(output_dir, ACTIVATION, name), with_trailer(f.read()))
    for name, data in activation_devices(realistic).items():
        write(os.path.join(output_dir, ACTIVATION, name), data)


def make_update_fixtures(source_dir, output_dir):
    folder = os.path.join(source_dir, UPDATE)
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml"):
            with open(os.path.join(folder, name), "rb") as f:
                write(os.path.join(output_dir, UPDATE, name), with_trailer(f.read()))
    with open(os.path.join(folder, "Update_P106.xml"), "rb") as f:
        text = f.read().decode("utf-8")
    later = replace_once(text, '<value name="Version" Default="106" Divider="100"/>',
                         '<value name="Version" Default="107" Divider="100"/>')
    write(os.path.join(output_dir, UPDATE, "Update_P107.xml"), with_trailer(later.encode("utf-8")))


def make_fixtures(source_dir, output_dir):
    with open(os.path.join(source_dir, REALISTIC), "rb") as f:
        source = f.read()
    write(os.path.join(output_dir, REALISTIC), with_trailer(source))
    stem = os.path.splitext(REALISTIC)[0]
    write(os.path.join(output_dir, stem + ".json"), expected_json(source))

    translations = os.path.join(source_dir, "translations")
    for name in sorted(os.listdir(translations)):
        with open(os.path.join(translations, name), "rb") as f:
            write(os.path.join(output_dir, "translations", name), f.read())

    for name, data in variants(source).items():
        write(os.path.join(output_dir, "variants", name), data)
    with open(os.path.join(translations, "Morvane_DT4620_english.xml"), "rb") as f:
        english = f.read()
    for name, data in translation_variants(english).items():
        write(os.path.join(output_dir, "variants", "translations", name), data)
    make_activation_fixtures(source_dir, output_dir, source)
    make_update_fixtures(source_dir, output_dir)


# --- benchmark data -------------------------------------------------------------------

def bench_prefix(text, copies):
    """The realistic description without its project group and with the parameter classes
    repeated, up to the closing root tag. The project group goes at the end of each file,
    so that the CRC state of this common prefix serves every file of its size."""
    start = text.index('  <group name="QZL_PROJECT">')
    end = text.index("</group>", start) + len("</group>\n")
    text = text[:start] + text[end:]
    obj = text.index('<value QZL_OBJECT_NAME="Parameter"/>')
    line_start = text.index('<group name="QZL_LINE">', obj) + len('<group name="QZL_LINE">\n')
    line_end = text.index('    <group name="QZL_TYPE_LIST">', obj)
    line_end = text.rindex("    </group>", line_start, line_end)
    first_class = text.index('      <group name="Grenzwerte"', line_start)
    classes = text[first_class:line_end]
    extra = []
    for n in range(copies):
        extra.append(classes.replace('<group name="', '<group name="K%02d_' % n))
    text = text[:line_end] + "".join(extra) + text[line_end:]
    return text[: text.rindex("</QZL>")]


def make_bench(source_dir, output_dir, counts):
    with open(os.path.join(source_dir, REALISTIC), "rb") as f:
        text = f.read().decode("utf-8")
    unit = len(bench_prefix(text, 1).encode()) - len(bench_prefix(text, 0).encode())
    base = len(bench_prefix(text, 0).encode())
    # Five sizes between about 110 and 290 KB, used in turn.
    prefixes = []
    for kb in (110, 160, 200, 250, 290):
        copies = max(0, (kb * 1024 - base) // unit)
        prefix = bench_prefix(text, copies).encode("utf-8")
        prefixes.append((prefix, crc_update(0xFFFF, prefix)))
    pool = os.path.join(output_dir, "pool")
    total = max(counts)
    names = []
    for i in range(total):
        prefix, state = prefixes[i % len(prefixes)]
        tail = ('  <group name="QZL_PROJECT">\n'
                '    <value QZL_PROJECT_NAME="DT 46%02d" QZL_PROJECT_ORDER_NUMBER="46%02d%02dXX" '
                'QZL_PROJECT_SW_VERSION="2.%02d" QZL_PROJECT_TABLE_VERSION="510"/>\n'
                '  </group>\n</QZL>\n' % (i % 100, i % 100, i // 100, i % 100)).encode()
        name = "DT46_%04d.xml" % i
        write(os.path.join(pool, name), prefix + tail + trailer_of(crc_update(state, tail)))
        names.append(name)
    for count in counts:
        folder = os.path.join(output_dir, "n%d" % count)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        os.makedirs(folder)
        for name in names[:count]:
            os.symlink(os.path.join("..", "pool", name), os.path.join(folder, name))


def main():
    assert trailer_of(crc_update(0xFFFF, b"123456789")) == b"\x37\x4B"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("fixtures", "bench"))
    parser.add_argument("source_dir")
    parser.add_argument("output_dir")
    parser.add_argument("--counts", default="50,200,800")
    args = parser.parse_args()
    if args.mode == "fixtures":
        make_fixtures(args.source_dir, args.output_dir)
    else:
        make_bench(args.source_dir, args.output_dir, [int(c) for c in args.counts.split(",")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
