"""Every control the keyboard reaches in the suite's windows, and every
button, has a role and a name a screen reader can say.

Each window is walked as it opens and again in each of its panels (opened
through the button or tab a reader's user would press); the report lists
every control checked, and the check fails naming each control without a
name (or with one of signs only, like "?") or without a role.
"""

import pyatspi

import tree
import waiting

# (program and its options, what the user calls it, panels: (button or tab
# opening it, button closing it again or None))
WINDOWS = [
    (["rachunek"], "okno rachunku", [("Pomoc", "Koniec pomocy"), ("Wczytaj rachunek", "Powrót")]),
    (["rachunek", "--rejestr"], "Rejestr rachunków", []),
    (["ustawnik"], "panel sterowania", [("Rachunki", "Powrót"), ("Baza klientów", "Powrót")]),
    (
        ["kartoteka"],
        "Kartoteka",
        [("Klienci", None), ("Usługi", None), ("Stawki ryczałtu", None), ("Czcionka wydruku", None), ("Sprzedawca", None)],
    ),
]

_OPENERS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PAGE_TAB)
_NO_ROLE = (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN)


def _check_view(window, title, seen, faults):
    """The controls on screen not checked before in this window (a panel
    shown over the form leaves the form's controls showing)."""
    controls = [c for c in tree.controls(window) if c.accessible not in seen]
    seen.update(c.accessible for c in controls)
    print(f"  {title}: {len(controls)} controls")
    for c in controls:
        line = f"{c.role}: {c.name!r}" + (f" (description: {c.description!r})" if c.description else "")
        if not c.focusable:
            line += " [not on the Tab path]"
        if _sayable(c.name) and c.accessible.getRole() not in _NO_ROLE:
            print(f"    [ok] {line}")
            continue
        where = f"{c.role} {c.name!r} without a name, after the text {_neighbour(window, c.accessible)!r}"
        print(f"    [NO NAME] {where}")
        faults.append(f"{title}: {where}")


def _sayable(name):
    """A name a reader can say: a word, not a lone "?" or "/"."""
    return any(ch.isalpha() for ch in name)


def _neighbour(window, accessible):
    """The nearest text before a nameless control, to tell the developer which it is."""
    last = ""
    for c in tree.shown(window):
        if c == accessible:
            return last
        if c.getRole() == pyatspi.ROLE_LABEL and c.name.strip():
            last = c.name
    return last


def _open(window, name):
    opener = waiting.until(
        lambda: next((c for c in tree.shown(window) if c.name == name and c.getRole() in _OPENERS), None),
        f"a button or tab {name!r}",
    )
    tree.press(opener)


def _check_window(programs, command, title, panels, faults):
    program, *options = command
    folder = programs.data_folder("dane-" + "".join(command).replace("-", ""))
    with programs.start(program, folder, *options) as running:
        window = running.window()
        print(f"{title} ({program}), window title {window.name!r}")
        seen = set()
        _check_view(window, title, seen, faults)
        for opener, closer in panels:
            _open(window, opener)
            if closer:
                waiting.until(lambda: tree.find(window, closer, pyatspi.ROLE_PUSH_BUTTON), f"the panel of {opener!r}")
            else:
                # A tab list is named after its current tab.
                waiting.until(
                    lambda: tree.find(window, opener, pyatspi.ROLE_PAGE_TAB_LIST), f"the tab {opener!r} chosen"
                )
            _check_view(window, f"{title} / {opener}", seen, faults)
            if closer:
                _open(window, closer)
                waiting.until(lambda: not tree.find(window, closer, pyatspi.ROLE_PUSH_BUTTON), f"{opener!r} closed")


def run(programs):
    faults = []
    for command, title, panels in WINDOWS:
        _check_window(programs, command, title, panels, faults)
    return faults
