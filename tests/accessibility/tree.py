"""Reading a program's windows and controls through AT-SPI, as a screen
reader does."""

from dataclasses import dataclass

import pyatspi

# The items of these controls are their data (cells of a grid, lines of a
# list, days of a calendar): a reader names them by their text and position,
# the control itself carries the name.
_HOLDERS_OF_ITEMS = {
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_COMBO_BOX,
}


@dataclass
class Control:
    role: str
    name: str
    description: str
    focusable: bool
    accessible: object


def states(accessible):
    return accessible.getState()


def is_shown(accessible):
    s = states(accessible)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def is_enabled(accessible):
    s = states(accessible)
    return s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_SENSITIVE)


def has_focus(accessible):
    return states(accessible).contains(pyatspi.STATE_FOCUSED)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def windows(application):
    """The application's top-level windows on screen."""
    return [w for w in children(application) if w is not None and is_shown(w)]


def _shown_descendants(accessible):
    for child in children(accessible):
        if child is None or not is_shown(child):
            continue
        yield child
        if child.getRole() not in _HOLDERS_OF_ITEMS:
            yield from _shown_descendants(child)


# A container that takes focus hands it to a control inside (a page of tabs
# to its tab bar): the reader never lands on the container itself.
_CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL}


def _is_focusable(accessible):
    return states(accessible).contains(pyatspi.STATE_FOCUSABLE)


def controls(window):
    """Every control of `window` on screen that the keyboard can reach, and
    every button (a reader's user presses it through the reader)."""
    found = []
    for c in _shown_descendants(window):
        if not _is_focusable(c) and c.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            continue
        if c.getRole() in _CONTAINERS and any(_is_focusable(d) for d in _shown_descendants(c)):
            continue
        found.append(Control(c.getRoleName(), c.name or "", c.description or "", _is_focusable(c), c))
    return found


def shown(window, role=None):
    """Every object of `window` on screen, of `role` if given."""
    return [c for c in _shown_descendants(window) if role is None or c.getRole() == role]


def press(accessible):
    """Its first action (a button's press, a tab's switch), as a reader's user
    would start it."""
    accessible.queryAction().doAction(0)


def find(window, name, role=None):
    """The object on screen named `name` (of `role`), or None."""
    for c in _shown_descendants(window):
        if c.name == name and (role is None or c.getRole() == role):
            return c
    return None


def focused(window):
    for c in _shown_descendants(window):
        if has_focus(c):
            return c
    return None


def text(accessible):
    """The text an object shows: a label's caption or an edit's contents."""
    try:
        t = accessible.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return accessible.name or ""
