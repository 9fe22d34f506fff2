#!/usr/bin/env python3
"""Builds the shipped language files data/langs/<Language>.lng from the texts in
tools/langs/<Language>.txt.

A source is UTF-8 INI text as the program reads it, with one extra entry in its
[main] section: "FlagFrom=<country>" names a country of the catalogue in
data/create.sql (its CountryName_International); the generator puts that country's
flag icon there instead, as "Flag=<hexadecimal bytes>".

The output is UTF-16LE with a byte-order mark and CR LF line ends. The generator
refuses a source that lacks any key of localization/LocalizationKeys.h.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = ROOT / "tools" / "langs"
TARGET = ROOT / "data" / "langs"
KEYS_HEADER = ROOT / "localization" / "LocalizationKeys.h"
CATALOGUE = ROOT / "data" / "create.sql"
MAIN_ENTRIES = ("LangName", "lang", "ShotLangName", "LangID", "FlagFrom")


def program_keys():
    keys = re.findall(r'inline constexpr char \w+\[\] = "([^"]+)";', KEYS_HEADER.read_text(encoding="utf-8"))
    if not keys:
        sys.exit(f"no keys found in {KEYS_HEADER}")
    return keys


def sql_values(text):
    """The values of one VALUES (...) list: strings, X'..' hex and bare words."""
    values, i = [], 0
    while i < len(text):
        c = text[i]
        if c in " ,\t":
            i += 1
        elif c == ")":
            break
        elif c == "'" or (c in "Xx" and text[i + 1:i + 2] == "'"):
            i += 1 if c == "'" else 2
            chars = []
            while text[i] != "'" or text[i + 1:i + 2] == "'":
                if text[i] == "\\":
                    i += 1
                elif text[i] == "'":
                    i += 1
                chars.append(text[i])
                i += 1
            values.append("".join(chars))
            i += 1
        else:
            word = re.match(r"[^,)]+", text[i:]).group(0)
            values.append(word.strip())
            i += len(word)
    return values


def flags_by_country():
    flags = {}
    pattern = re.compile(r"INSERT INTO tblcurrency \(([^)]*)\) VALUES \((.*)\);\s*$")
    for line in CATALOGUE.read_text(encoding="utf-8").splitlines():
        match = pattern.match(line)
        if not match:
            continue
        columns = [c.strip() for c in match.group(1).split(",")]
        row = dict(zip(columns, sql_values(match.group(2))))
        flags[row["CountryName_International"]] = row["FlagIcon"].upper()
    if not flags:
        sys.exit(f"no countries found in {CATALOGUE}")
    return flags


def parse(lines):
    """Section -> entry -> text, case-blind, by the program's reading rules."""
    sections, current = {}, None
    for raw in lines:
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections[line[1:-1].strip().casefold()] = {}
        elif current is not None and "=" in line:
            name, text = line.split("=", 1)
            current[name.strip().casefold()] = text.strip()
    return sections


def build(source, keys, flags):
    lines = source.read_text(encoding="utf-8").splitlines()
    sections = parse(lines)
    main = sections.get("main", {})
    problems = [f"[main] {e}" for e in MAIN_ENTRIES if not main.get(e.casefold())]
    for key in keys:
        section, entry = key.split(".", 1)
        if not sections.get(section.casefold(), {}).get(entry.casefold()):
            problems.append(key)
    country = main.get("flagfrom", "")
    if country and country not in flags:
        problems.append(f"no country '{country}' in {CATALOGUE.name}")
    if problems:
        sys.exit(f"{source.name}: missing or empty: " + ", ".join(problems))

    output = [f"; Generated from tools/langs/{source.name}: edit that file and run tools/langs/generate.py."]
    for raw in lines:
        line = raw.strip()
        if line.startswith(";"):
            continue
        name = line.split("=", 1)[0].strip()
        output.append(f"Flag={flags[country]}" if name.casefold() == "flagfrom" else line)
    while output[-1] == "":
        output.pop()
    return ("\r\n".join(output) + "\r\n").encode("utf-16-le")


def main():
    keys = program_keys()
    flags = flags_by_country()
    TARGET.mkdir(parents=True, exist_ok=True)
    sources = sorted(SOURCES.glob("*.txt"))
    for source in sources:
        target = TARGET / (source.stem + ".lng")
        target.write_bytes(b"\xff\xfe" + build(source, keys, flags))
        print(f"wrote {target.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
