#!/usr/bin/env python3
"""Reads the plug-in's parameter values out of the states an Ardour session saved for it.

    saved-plugin-states.py <session folder> <session name>

Prints one line per instance of the plug-in in the session file: its format, then the 19
parameter values by id. The VST3 state is the component's chunk in the session file; the LV2
state is the newest state folder of the instance, whose state string is the framework's own
six-bit text encoding. Both hold the plug-in's state block, a value tree in the framework's binary
form, which starts at the root type's name."""

import base64
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

ROOT_TYPE = b"HV_EQ713K_3_0_0\0"
NUM_PARAMS = 19
FRAMEWORK_ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode_framework_text(text):
    """The framework's text form of a memory block: "<size>.<six bits a character, low bits first>"."""
    size, _, digits = text.partition(".")
    bits = 0
    for position, character in enumerate(digits):
        bits |= FRAMEWORK_ALPHABET.index(character) << (6 * position)
    return (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")


def read_compressed_int(data, at):
    header = data[at]
    count = header & 0x7F
    value = int.from_bytes(data[at + 1:at + 1 + count], "little")
    return (-value if header & 0x80 else value), at + 1 + count


def read_name(data, at):
    end = data.index(0, at)
    return data[at:end].decode("utf-8"), end + 1


def read_var(data, at):
    size, at = read_compressed_int(data, at)
    marker, payload = data[at], data[at + 1:at + size]
    at += size
    if marker == 1:
        return struct.unpack("<i", payload[:4])[0], at
    if marker in (2, 3):
        return marker == 2, at
    if marker == 4:
        return struct.unpack("<d", payload[:8])[0], at
    if marker == 5:
        return payload[:-1].decode("utf-8"), at
    if marker == 6:
        return struct.unpack("<q", payload[:8])[0], at
    return None, at


def read_tree(data, at):
    tree_type, at = read_name(data, at)
    count, at = read_compressed_int(data, at)
    properties = {}
    for _ in range(count):
        name, at = read_name(data, at)
        properties[name], at = read_var(data, at)
    count, at = read_compressed_int(data, at)
    children = []
    for _ in range(count):
        child, at = read_tree(data, at)
        children.append(child)
    return (tree_type, properties, children), at


def parameter_values(block):
    start = block.find(ROOT_TYPE)
    if start < 0:
        return None
    (_, _, children), _ = read_tree(block, start)
    values = [None] * NUM_PARAMS
    for child_type, _, grandchildren in children:
        if child_type != "PRESET":
            continue
        for param_type, properties, _ in grandchildren:
            param_id = properties.get("PARAM_ID")
            if param_type == "PARAM" and isinstance(param_id, int) and 0 <= param_id < NUM_PARAMS:
                values[param_id] = properties.get("VALUE")
    return values


def newest_lv2_state(plugins_folder, processor_id):
    folder = os.path.join(plugins_folder, processor_id)
    states = [name for name in os.listdir(folder) if re.fullmatch(r"state\d+", name)]
    newest = max(states, key=lambda name: int(name[5:]))
    with open(os.path.join(folder, newest, "state.ttl"), encoding="utf-8") as ttl:
        match = re.search(r':StateString>\s*"([^"]*)"', ttl.read())
    return decode_framework_text(match.group(1)) if match else b""


def main(session_folder, session_name):
    session = ElementTree.parse(os.path.join(session_folder, session_name + ".ardour"))
    for processor in session.iter("Processor"):
        if processor.get("name") != "Halvorstine EQ713K":
            continue
        kind = processor.get("type")
        if kind == "vst3":
            chunk = processor.find("vst3/chunk")
            block = base64.b64decode(chunk.text.strip()) if chunk is not None else b""
        elif kind == "lv2":
            block = newest_lv2_state(os.path.join(session_folder, "plugins"), processor.get("id"))
        else:
            continue
        values = parameter_values(block)
        print(kind.upper(), " ".join("none" if v is None else "%.6f" % v for v in values or [None] * NUM_PARAMS))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
