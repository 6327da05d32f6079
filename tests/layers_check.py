#!/usr/bin/env python3
"""Checks the shape of the source tree: includes point down the layers only, no Qt header below the
Qt line, and no image address spelled outside image/ (addresses are named in image/memory_map.h)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])

# Higher number = higher layer. A file may include its own folder and anything lower.
rank = {
    "common": 0, "image": 1, "link": 1,
    "programming": 2, "editors": 2, "instrument": 2,
    "station": 3, "cli": 4,
    "widgets": 5, "ui": 6, "app": 7,
}
core = {"common", "image", "link", "programming", "editors", "instrument", "station", "cli"}
# Qt files in the logic folders: the windows of an editor sit beside its logic.
qt_file = re.compile(r"(_panel|_dialog|_page|_pages|_strip|_window)\.(h|cpp)$")
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
address = re.compile(r"\b0x[0-9A-Fa-f]{3}\b")

problems = []
for path in sorted(root.rglob("*")):
    if path.suffix not in (".h", ".cpp") or "build" in path.parts:
        continue
    rel = path.relative_to(root)
    top = rel.parts[0]
    if top not in rank:
        continue
    text = path.read_text(encoding="utf-8", errors="replace")
    is_qt = top not in core or qt_file.search(path.name)
    for inc in include.findall(text):
        head = inc.split("/")[0]
        if head in rank and rank[head] > rank[top] and not (is_qt and head == "widgets"):
            problems.append(f"{rel}: includes {inc} from a higher layer")
        if not is_qt and (inc.startswith("Q") or inc.startswith("Qt")):
            problems.append(f"{rel}: includes Qt header {inc} below the Qt line")
    if top not in ("common", "image", "link"):
        code = re.sub(r"//.*", "", text)
        for m in address.finditer(code):
            problems.append(f"{rel}: address literal {m.group(0)} (name it in image/memory_map.h)")

for p in problems:
    print(p)
print(f"{len(problems)} problems")
sys.exit(1 if problems else 0)
