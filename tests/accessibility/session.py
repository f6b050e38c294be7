"""A desktop without a screen for the accessibility checks.

An X server of its own, a D-Bus session from which the accessibility bus is
started, a home folder of its own (where the printed bills land) and the
settings under which Qt exports its widgets through AT-SPI. Everything it
starts is stopped again by process id when the block ends.
"""

import contextlib
import os
import subprocess
import tempfile


class DesktopLost(RuntimeError):
    """The X server went away under a program (seen now and then on a busy
    machine): the check is run again on a new desktop."""


def _start_x_server():
    """A display number of its own, away from the low numbers desktops and
    other tools take: a server sharing a number loses its socket when the
    other one ends. A number in use makes Xvfb end, and the next is tried."""
    first = 200 + os.getpid() % 700
    for number in range(first, first + 20):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write_end],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            started = ready.readline().strip()
        if started and server.poll() is None:
            return server, f":{number}"
        _stop(server)
    raise RuntimeError("Xvfb did not start")


def _start_session_bus():
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def desktop():
    """Sets this process's environment to a fresh headless desktop."""
    with tempfile.TemporaryDirectory(prefix="dostepnosc-") as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        os.makedirs(os.path.join(home, "Documents"))
        os.environ.update(
            {
                "HOME": home,
                "XDG_RUNTIME_DIR": runtime,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "XDG_DOCUMENTS_DIR": os.path.join(home, "Documents"),
                "QT_QPA_PLATFORM": "xcb",
                "QT_ACCESSIBILITY": "1",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "LC_ALL": "C.UTF-8",
            }
        )
        x_server, display = _start_x_server()
        try:
            os.environ["DISPLAY"] = display
            bus, address = _start_session_bus()
            try:
                os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
                yield home
            finally:
                _stop(bus)
        finally:
            _stop(x_server)
