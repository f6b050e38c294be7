#!/usr/bin/env python3
"""The layers of the source tree, as the build must keep them.

Each folder may include headers of the folders listed for it, and nothing
above: the data layer nothing but itself, the widget-free cores no window or
shared-window code, the command-line tool no window code. And every library
or program names in its target_link_libraries each library whose headers its
sources include, not reaching one through another's public link.

Usage: sprawdz_warstwy.py SOURCE_ROOT; prints every break of a rule, exits 1
if there is one.
"""
import os
import re
import sys

# A folder, the folders whose headers it may include (itself always).
MOZE = {
    "data": [],
    "wymiana": ["data"],
    "gui": ["data"],
    "rachunek/core": ["data", "wymiana"],
    "druk": ["data", "rachunek/core"],
    "rachunek/okno": ["data", "wymiana", "gui", "rachunek/core", "druk"],
    "kartoteka/core": ["data", "wymiana", "rachunek/core"],
    "kartoteka": ["data", "wymiana", "gui", "kartoteka/core"],
    "ustawnik": ["data", "gui"],
    "rachunki": ["data", "wymiana", "rachunek/core", "druk"],
    "tools": ["data"],
}
# The library a folder's headers belong to.
BIBLIOTEKA = {
    "data": "data",
    "wymiana": "wymiana",
    "gui": "gui",
    "rachunek/core": "rachunek_core",
    "druk": "druk",
    "rachunek/okno": "rachunek_okna",
    "kartoteka/core": "kartoteka_core",
    "kartoteka": "kartoteka_okno",
    "ustawnik": "ustawnik_okno",
    "rachunki": "rachunki_polecenia",
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    for f in sorted(MOZE, key=len, reverse=True):
        if path.startswith(f + "/"):
            return f
    return None


def cmake_targets(root, folder):
    """The targets of a folder's CMakeLists.txt: name -> (sources, links)."""
    text = open(os.path.join(root, folder, "CMakeLists.txt"), encoding="utf-8").read()
    text = re.sub(r"#[^\n]*", "", text)
    targets = {}
    for kind, body in re.findall(r"\b(add_library|add_executable)\s*\(([^)]*)\)", text):
        words = body.split()
        sources = [w for w in words[1:] if w.endswith(".cpp")]
        targets[words[0]] = (sources, set())
    for body in re.findall(r"\btarget_link_libraries\s*\(([^)]*)\)", text):
        words = body.split()
        if words[0] in targets:
            targets[words[0]][1].update(words[1:])
    return targets


def main(root):
    breaks = []
    for folder in MOZE:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            rel_dir = os.path.relpath(dirpath, root)
            if folder_of(rel_dir + "/") != folder:
                continue  # a folder of its own (kartoteka/core below kartoteka)
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.join(rel_dir, name)
                text = open(os.path.join(root, rel), encoding="utf-8", errors="replace").read()
                for header in INCLUDE.findall(text):
                    target_folder = folder_of(header)
                    if target_folder is None:
                        if not header.startswith("ui_") and "/" in header:
                            breaks.append(f"{rel}: includes {header}, which is in no layer")
                        continue
                    if target_folder != folder and target_folder not in MOZE[folder]:
                        breaks.append(f"{rel}: includes {header}; {folder}/ may include only "
                                      + ", ".join(f"{f}/" for f in [folder] + MOZE[folder]))
    for folder in MOZE:
        for target, (sources, links) in cmake_targets(root, folder).items():
            missing = {}  # library -> the first source that includes it
            for source in sources:
                path = os.path.join(root, folder, source)
                text = open(path, encoding="utf-8", errors="replace").read()
                for header in INCLUDE.findall(text):
                    target_folder = folder_of(header)
                    if target_folder is None or target_folder == folder:
                        continue
                    library = BIBLIOTEKA.get(target_folder)
                    if library and library not in links:
                        missing.setdefault(library, f"{folder}/{source} includes {header}")
            for library, where in missing.items():
                breaks.append(f"{folder}/CMakeLists.txt: {target} does not link {library} itself ({where})")
    for b in sorted(set(breaks)):
        print(b)
    return 1 if breaks else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
