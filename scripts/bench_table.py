"""Report lines of the benchmarks ("title: 12.0 ms [11.0–13.0]; CPU ...; ratio
1.10x [...] (goal <= 1.20x) ok") as Markdown tables, one per kind of line,
with a column for each figure."""
import re
import sys

FIGURE = re.compile(r"^(?P<label>.*?)\s*(?P<value>-?[0-9.]+\s*\S*\s\[[^\]]*\])(?P<goal>.*)$")


def parts(line):
    title, _, rest = line.partition(": ")
    cells = {}
    order = []
    last = ""
    for part in rest.split("; "):
        m = FIGURE.match(part.strip())
        if not m:
            continue
        label = m.group("label") or last
        # A label repeated ("CPU" after two figures) belongs to the one before.
        key = label if label not in cells else f"{last} {label}".strip()
        goal = m.group("goal").strip()
        cells[key] = m.group("value") + (f" {goal}" if goal else "")
        order.append(key)
        if m.group("label"):
            last = m.group("label")
    return title, order, cells


def main():
    tables = {}
    for line in sys.stdin:
        line = line.rstrip("\n")
        if ": " not in line or "[" not in line:
            continue
        title, order, cells = parts(line)
        if order:
            tables.setdefault(tuple(order), []).append((title, cells))
    for order, rows in tables.items():
        print("| measurement | " + " | ".join(k or "time" for k in order) + " |")
        print("|---" * (len(order) + 1) + "|")
        for title, cells in rows:
            print(f"| {title} | " + " | ".join(cells.get(k, "") for k in order) + " |")
        print()


main()
