"""A whole bill written, saved and printed with the keyboard alone: Ctrl+N,
Tab through the form, the buyer typed, a service line in the grid, Ctrl+S,
dialogs answered with Enter, Ctrl+P to a PDF file. The register must then
hold the bill and the PDF carry its number and buyer."""

import glob
import os
import subprocess
import time

import pyatspi

import keys
import tree
import waiting
from bill_window import field, number, other_windows

BUYER = ["Jan Kowalski", "ul. Polna 2", "30-001 Kraków"]
# The grid's first line from its name on: name, PKWiU, unit, quantity, gross price.
LINE = ["Strzyżenie", "", "usł.", "2", "45.50"]
TOTAL = "91.00"


class Fault(Exception):
    pass


def _focused(window):
    return tree.focused(window)


def _tab_to(window, name, limit=40):
    """Tab until the control named `name` has the focus, as a reader's user
    listening to each control's name would."""
    passed = []
    for _ in range(limit):
        # No control has it while the window itself has it, as it opens.
        current = _focused(window)
        if current is not None and current.name == name:
            return current
        passed.append(f"{current.getRoleName()} {current.name!r}" if current else "the window")
        keys.press("Tab")
        waiting.until(lambda: _focused(window) not in (None, current), "Tab to move the focus", 3)
    raise Fault(f"Tab does not reach {name!r}; it passes {passed}")


def _answer_dialogs(application, window, done, what, timeout=15):
    """Enter on every dialog that opens until `done()`; the dialogs' texts."""
    answered = []
    deadline = time.monotonic() + timeout
    while not done():
        opened = other_windows(application, window)
        if opened:
            answered.append(opened[0])
            keys.press("Return")
            waiting.until(lambda: other_windows(application, window) != opened, "Enter to close the dialog", 5)
        elif time.monotonic() > deadline:
            raise Fault(f"{what} did not happen; dialogs answered: {answered}")
        time.sleep(0.1)
    for title, texts in answered:
        print(f"  answered with Enter: {title!r} {texts}")
    return answered


def _total_as_read(window):
    """All a reader can say of the labels named or described "Razem do
    zapłaty" (the caption and the amount): name, description and text."""
    said = []
    for c in tree.shown(window, pyatspi.ROLE_LABEL):
        if "Razem do zapłaty" in (c.name, c.description):
            said += [c.name, c.description or "", tree.text(c)]
    return " ".join(s.strip() for s in said if s.strip())


def _focused_cell(grid):
    """(row, column) of the grid's cell with the focus."""
    table = grid.queryTable()
    for cell in tree.children(grid):
        if tree.has_focus(cell):
            index = cell.getIndexInParent()
            return (table.getRowAtIndex(index), table.getColumnAtIndex(index))
    return None


def _to_first_line(grid):
    """Arrows from wherever the grid's focus starts to the name of its first
    line (the grid's row 1, column 1: row 0 and column 0 are captions)."""
    start = waiting.until(lambda: _focused_cell(grid), "a cell of the grid with the focus", 3)
    (row, column) = start
    print(f"  the grid's focus starts at row {row}, column {column}")
    moves = ["Down"] * (1 - row) + ["Up"] * (row - 1) + ["Right"] * (1 - column) + ["Left"] * (column - 1)
    if moves:
        keys.press(*moves)
    waiting.until(lambda: _focused_cell(grid) == (1, 1), "the arrows to reach the first line's name", 3)


def _grid_line(window):
    grid = tree.find(window, "Tabelka rachunku", pyatspi.ROLE_TABLE).queryTable()
    return [grid.getAccessibleAt(1, c).name.strip() for c in range(grid.nColumns)]


def _type_cell(window, column, text, then):
    """Types `text` into the first line's cell and moves on with `then`. A
    Polish letter is typed by xdotool through a key remapped for the moment,
    which the window, busy refreshing the totals after every keystroke, can
    read before or after the remapping: a cell that did not get its text is
    typed again, over what it got, up to three times."""
    for _ in range(3):
        if text:
            keys.type_text(text)
        keys.press(then)
        try:
            waiting.until(lambda: _grid_line(window)[column] == text, f"the cell {column} to read {text!r}", 2)
            return
        except waiting.Timeout:
            keys.press("shift+Tab", "F2", "ctrl+a")
    raise Fault(f"the grid's cell {column} typed as {text!r} reads {_grid_line(window)[column]!r}")


def _write_bill(window):
    keys.press("ctrl+n")
    try:
        waiting.until(lambda: number(window) == "1", "Ctrl+N to number the first bill 1", 5)
    except waiting.Timeout as e:
        raise Fault(str(e))
    print(f"  ctrl+n: new bill number {number(window)!r}")
    for i, line in enumerate(BUYER, start=1):
        _tab_to(window, f"Odbiorca, wiersz {i}")
        keys.type_text(line)
    print(f"  typed the buyer {BUYER}")
    _tab_to(window, "Forma zapłaty")
    keys.type_text("Gotówka")
    _to_first_line(_tab_to(window, "Tabelka rachunku"))
    for i, cell in enumerate(LINE):
        _type_cell(window, i + 1, cell, "Tab" if i + 1 < len(LINE) else "Return")
    try:
        waiting.until(lambda: _grid_line(window)[1:] == LINE + [TOTAL], f"the line's total {TOTAL}", 5)
    except waiting.Timeout:
        raise Fault(f"the grid's line typed as {LINE} reads {_grid_line(window)}")
    print(f"  typed the service line {LINE}: the grid reads {_grid_line(window)}")


def _total_readable(window):
    """The bill's total, as a reader says it."""
    said = _total_as_read(window)
    print(f"  a reader says of the total: {said!r}")
    return [] if TOTAL in said else [f"the total {TOTAL} cannot be read: the reader says only {said!r}"]


def run(programs):
    folder = programs.data_folder("dane")
    documents = os.path.join(os.environ["HOME"], "Documents")
    with programs.start("rachunek", folder) as running:
        window = running.window()
        application = running.application()
        keys.focus(running.pid)
        print("okno rachunku: a bill from the keyboard")
        faults = []
        try:
            _write_bill(window)
            faults = _total_readable(window)
            full_number = f"{number(window)}/{tree.text(field(window, 'Rozszerzenie numeru')).strip()}"
            keys.press("ctrl+s")
            _answer_dialogs(
                application,
                window,
                lambda: BUYER[0] in programs.register(folder) and full_number in programs.register(folder),
                f"Ctrl+S storing the bill {full_number}",
            )
            print("  ctrl+s: the register lists " + programs.register(folder).strip().replace("\n", " | "))
            # There is no window manager to give the keyboard back to the
            # window when the question closes.
            keys.focus(running.pid)
            keys.press("ctrl+p")

            def pdfs():
                return glob.glob(os.path.join(documents, "*.pdf"))

            _answer_dialogs(application, window, pdfs, "Ctrl+P printing to a PDF file")
            pdf = waiting.until(
                lambda: [p for p in pdfs() if not other_windows(application, window) and os.path.getsize(p)],
                "the PDF written",
            )[0]
        except (Fault, waiting.Timeout) as fault:
            return faults + [str(fault)]
    text = subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True, text=True).stdout
    print(f"  ctrl+p: {os.path.basename(pdf)}")
    missing = [t for t in (full_number, BUYER[0], LINE[0]) if t not in text]
    return faults + ([f"{os.path.basename(pdf)} lacks {missing}"] if missing else [])
