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
    _xdotool("type", "--clearmodifiers", "--delay", "15", text)
