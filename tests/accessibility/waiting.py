"""Waiting for a window to reach a state, with a deadline and a clear failure."""

import time

from gi.repository import GLib


class Timeout(Exception):
    pass


def until(condition, what, timeout=10.0, step=0.05):
    """The first true value `condition()` returns; Timeout naming `what`
    when none comes in `timeout` seconds. An object that went away meanwhile
    (a dialog that closed) counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"waited {timeout:.0f} s for {what}")
        time.sleep(step)
