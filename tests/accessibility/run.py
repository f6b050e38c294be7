"""Runs one of the accessibility checks on a desktop of its own.

    run.py CHECK rachunki=PATH rachunek=PATH ustawnik=PATH kartoteka=PATH

CHECK is names, shortcuts or keyboard_bill. Exits with 1 and a list of the
faults found, or with 0.
"""

import importlib
import os
import subprocess
import sys

import session

CHECKS = {"names": "check_names", "shortcuts": "check_shortcuts", "keyboard_bill": "check_keyboard_bill"}


DESKTOP_LOST = 75  # the child's status when its X server went away


def _run_on_a_desktop(check_module, binaries):
    with session.desktop() as home:
        # AT-SPI finds the accessibility bus through the session started above.
        import programs

        check = importlib.import_module(check_module)
        scratch = os.path.join(home, "dane")
        os.mkdir(scratch)
        return check.run(programs.Programs(binaries, scratch))


def once(arguments):
    """One run of the check, in a process of its own: the AT-SPI library
    keeps to the accessibility bus it first met."""
    binaries = dict(a.split("=", 1) for a in arguments[1:])
    try:
        faults = _run_on_a_desktop(CHECKS[arguments[0]], binaries)
    except session.DesktopLost as lost:
        print(lost)
        return DESKTOP_LOST
    if faults:
        print(f"\n{len(faults)} fault(s):")
        for fault in faults:
            print("  " + fault)
        return 1
    print("\nno faults")
    return 0


def main(arguments):
    if len(arguments) < 1 or arguments[0] not in CHECKS:
        sys.exit(__doc__)
    for attempt in range(1, 4):
        status = subprocess.run([sys.executable, __file__, "--once"] + arguments).returncode
        if status != DESKTOP_LOST:
            return status
        print(f"attempt {attempt}: the desktop was lost, again on a new one")
    return 1


if __name__ == "__main__":
    if sys.argv[1:2] == ["--once"]:
        sys.exit(once(sys.argv[2:]))
    sys.exit(main(sys.argv[1:]))
