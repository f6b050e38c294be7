"""What the checks read of the bill window, as a reader's user finds it."""

import pyatspi

import tree


def field(window, label):
    """The edit field `label` names: by its accessible name, or else the
    first edit after that caption (a field whose label is not its buddy)."""
    after_label = False
    for c in tree.shown(window):
        role = c.getRole()
        if role == pyatspi.ROLE_TEXT and (c.name == label or after_label):
            return c
        if role == pyatspi.ROLE_LABEL and c.name.strip():
            after_label = c.name == label
    raise LookupError(f"no field {label!r}")


def number(window):
    return tree.text(field(window, "Rachunek nr")).strip()


def form(window):
    """The contents of every field and whether each button is on."""
    return [tree.text(c) for c in tree.shown(window, pyatspi.ROLE_TEXT)] + [
        (b.name, tree.is_enabled(b)) for b in tree.shown(window, pyatspi.ROLE_PUSH_BUTTON)
    ]


def button(window, name):
    found = tree.find(window, name, pyatspi.ROLE_PUSH_BUTTON)
    if found is None:
        raise LookupError(f"no button {name!r}")
    return found


def other_windows(application, window):
    """Dialogs and message boxes open over the bill window: (title, texts)."""
    return [
        (w.name, [c.name for c in tree.shown(w, pyatspi.ROLE_LABEL) if c.name.strip()])
        for w in tree.windows(application)
        if w != window
    ]
