#!/usr/bin/env python3
"""Checks the shape of the source tree: includes point down the layers only, Qt headers only in the
window's folder (ui/) and the window program (app/), and no image address spelled outside the
folders that name them (addresses are named in image/memory_map.h)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])

# Layers from the bottom up, by folder; a file may include its own layer and any lower one. Folders
# on the same step know nothing of each other.
layers = [
    {"common"},
    {"image", "link"},
    {"settings"},
    {"editors"},
    {"programming", "instrument"},
    {"station"},
    {"cli"},
    {"ui/widgets"},
    {"ui/dialogs"},
    {"ui/panels"},
    {"ui"},
    {"app"},
]
rank = {folder: i for i, step in enumerate(layers) for folder in step}
qt_folders = ("ui", "app")
address_folders = ("common", "image", "link")
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
address = re.compile(r"\b0x[0-9A-Fa-f]{3}\b")


def folder_of(parts):
    """The layer folder of a path given as its parts (the deepest folder that names a layer)."""
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if len(parts) > depth and name in rank:
            return name
    return None


problems = []
for path in sorted(root.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(root)
    if rel.parts[0] in ("build", "tests", "bench"):
        continue
    top = folder_of(rel.parts)
    if top is None:
        continue
    text = path.read_text(encoding="utf-8", errors="replace")
    qt_allowed = top.split("/")[0] in qt_folders
    for inc in include.findall(text):
        head = folder_of(inc.split("/"))
        if head is not None and head != top:
            if rank[head] > rank[top]:
                problems.append(f"{rel}: includes {inc} from a higher layer")
            elif rank[head] == rank[top]:
                problems.append(f"{rel}: includes {inc} from a folder beside its own")
        if not qt_allowed and (inc.startswith("Q") or inc.startswith("Qt")):
            problems.append(f"{rel}: includes Qt header {inc} below the Qt line")
    if top not in address_folders:
        code = re.sub(r"//.*", "", text)
        for m in address.finditer(code):
            problems.append(f"{rel}: address literal {m.group(0)} (name it in image/memory_map.h)")

for p in problems:
    print(p)
print(f"{len(problems)} problems")
sys.exit(1 if problems else 0)
