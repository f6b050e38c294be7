"""Real key events, as the X server gets them from a keyboard (xdotool)."""

import subprocess


def _xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True).stdout


def focus(pid):
    """Gives the keyboard to the window of process `pid` (there is no window
    manager to do it)."""
    window = _xdotool("search", "--sync", "--onlyvisible", "--pid", str(pid)).split()[0]
    _xdotool("windowfocus", "--sync", window)


def press(*keys):
    """Keys as xdotool names them: "ctrl+n", "F1", "Escape", "Tab"."""
    _xdotool("key", "--clearmodifiers", "--delay", "40", *keys)


def type_text(text):
    """A letter the keyboard map lacks (a Polish one) is typed through a key
    remapped for it and mapped back after the delay: on a busy machine the
    window must have read the key by then, so such text is typed slower."""
    delay = "15" if text.isascii() else "80"
    _xdotool("type", "--clearmodifiers", "--delay", delay, text)
