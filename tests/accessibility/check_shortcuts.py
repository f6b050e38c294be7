"""The bill window's shortcuts act on real key events, are told in their
buttons' tooltips, close overlay panels with Esc, and never start a command
that is off at that moment."""

import keys
import tree
import waiting
from bill_window import button, form, number, other_windows

# (key as xdotool names it, the button whose command it starts, the key as
# the button's tooltip tells it)
SHORTCUTS = [
    ("ctrl+n", "Nowy rachunek", "Ctrl+N"),
    ("ctrl+s", "Zapisz rachunek", "Ctrl+S"),
    ("ctrl+p", "Drukuj", "Ctrl+P"),
    ("ctrl+o", "Wczytaj rachunek", "Ctrl+O"),
    ("F1", "Pomoc", "F1"),
]

# (key, a button only its panel shows) for the panels Esc closes
PANELS = [("F1", "Koniec pomocy"), ("ctrl+o", "Powrót")]


class Fault(Exception):
    pass


def _showing(window, name):
    return tree.find(window, name) is not None


def _tooltips(window, faults):
    for _, name, told in SHORTCUTS:
        description = button(window, name).description or ""
        print(f"  tooltip of {name!r}: {description!r}")
        if f"({told})" not in description:
            faults.append(f"the tooltip of {name!r} does not tell its shortcut ({told}): {description!r}")


def _panel_opens_and_esc_closes(window, key, marker):
    try:
        waiting.until(lambda: not _showing(window, marker), f"no {marker!r} before {key}", 2)
        keys.press(key)
        waiting.until(lambda: _showing(window, marker), f"{key} to show the panel with {marker!r}", 5)
    except waiting.Timeout as e:
        raise Fault(str(e))
    print(f"  {key} shows the panel with {marker!r}")
    keys.press("Escape")
    try:
        waiting.until(lambda: not _showing(window, marker), f"Esc to close the panel with {marker!r}", 5)
    except waiting.Timeout as e:
        raise Fault(str(e))
    print("  Esc closes it")


def _new_bill(window):
    before = number(window)
    keys.press("ctrl+n")
    try:
        after = waiting.until(lambda: number(window) != before and number(window), "Ctrl+N to number a new bill", 5)
    except waiting.Timeout as e:
        raise Fault(str(e))
    print(f"  ctrl+n: bill number {before!r} -> {after!r}")


def _off_does_nothing(application, window, key, name):
    """`key` while its button is off: nothing changes, no window opens. The
    help panel's F1 sent right after it shows that it was handled."""
    if tree.is_enabled(button(window, name)):
        raise Fault(f"{name!r} is on where the window turns it off: {key} cannot be checked off")
    before = form(window)
    keys.press(key, "F1")
    try:
        waiting.until(lambda: _showing(window, "Koniec pomocy"), f"the help panel after {key}", 5)
    except waiting.Timeout:
        pass
    opened = other_windows(application, window)
    if opened:
        keys.press("Escape")
        raise Fault(f"{key} with {name!r} off opened {opened}")
    keys.press("Escape")
    waiting.until(lambda: not _showing(window, "Koniec pomocy"), "Esc to close the help panel", 5)
    if form(window) != before:
        raise Fault(f"{key} with {name!r} off changed the bill")
    print(f"  {key} with {name!r} off does nothing")


def run(programs):
    faults = []
    folder = programs.data_folder("dane")
    with programs.start("rachunek", folder) as running:
        window = running.window()
        application = running.application()
        keys.focus(running.pid)
        print("okno rachunku: shortcuts")
        _tooltips(window, faults)
        # Each step begins where the one before left the window; a failed
        # one is told and the next tried all the same.
        steps = [lambda key=key, marker=marker: _panel_opens_and_esc_closes(window, key, marker) for key, marker in PANELS]
        steps += [
            lambda: _new_bill(window),
            lambda: _off_does_nothing(application, window, "ctrl+n", "Nowy rachunek"),
            lambda: _off_does_nothing(application, window, "ctrl+p", "Drukuj"),
        ]
        for step in steps:
            try:
                step()
            except Fault as fault:
                faults.append(str(fault))
    return faults
