#!/usr/bin/env python3
"""Sums a linker map's input sections by where they came from: the plug-in's own objects,
each archive of the tool chain (libstdc++'s members grouped by what they are), the start-up
objects. Debug sections are left out, as the DLL a user copies carries none.
    dll_size_by_origin.py MAP"""
import collections
import os
import re
import sys

SECTION = re.compile(r"^ (\.\S+|COMMON)\s*(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(.+))?$")
PLACED = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
MEMBER = re.compile(r"^(.*)\((.*)\)$")

# libstdc++'s members by what pulls them in.
STDCXX_GROUPS = [
    ("floating-point to_chars", ("floating_to_chars", "ryu", "f128")),
    ("demangler", ("cp-demangle",)),
    ("exceptions and RTTI", ("eh_", "tinfo", "class_type_info", "si_class", "vmi_class",
                            "pbase_type", "pointer_type", "fundamental_type", "bad_",
                            "functexcept", "cow-stdexcept", "stdexcept", "guard", "vterminate",
                            "del_", "new_", "pure")),
]


def origin(source):
    match = MEMBER.match(source)
    archive, member = (match.group(1), match.group(2)) if match else (source, "")
    name = os.path.basename(archive)
    if name.endswith(".obj") and "orb_plugin" in archive:
        return "the plug-in's objects"
    if name == "libstdc++.a":
        for group, prefixes in STDCXX_GROUPS:
            if any(member.startswith(p) for p in prefixes):
                return "libstdc++: " + group
        return "libstdc++: other"
    return name


def main(path):
    sizes = collections.Counter()
    pending = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        in_map = False
        for line in lines:
            if line.startswith("Linker script and memory map"):
                in_map = True
                continue
            if not in_map:
                continue
            match = SECTION.match(line)
            if match:
                name = match.group(1)
                if match.group(2) is None:
                    pending = name
                    continue
                address, size, source = match.group(2), match.group(3), match.group(4)
            elif pending:
                placed = PLACED.match(line)
                name, pending = pending, None
                if not placed:
                    continue
                address, size, source = placed.groups()
            else:
                continue
            if name.startswith(".debug") or int(address, 16) == 0:
                continue
            sizes[origin(source.strip())] += int(size, 16)
    total = sum(sizes.values())
    for name, size in sizes.most_common():
        print(f"{size:8d}  {name}")
    print(f"{total:8d}  in all (before the file's headers and alignment)")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: dll_size_by_origin.py MAP")
    main(sys.argv[1])
