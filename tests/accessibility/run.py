"""Runs one of the accessibility checks on a desktop of its own.

    run.py CHECK rachunki=PATH rachunek=PATH ustawnik=PATH kartoteka=PATH

CHECK is names, shortcuts or keyboard_bill. Exits with 1 and a list of the
faults found, or with 0.
"""

import importlib
import os
import sys

import session

CHECKS = {"names": "check_names", "shortcuts": "check_shortcuts", "keyboard_bill": "check_keyboard_bill"}


def main(arguments):
    if len(arguments) < 1 or arguments[0] not in CHECKS:
        sys.exit(__doc__)
    binaries = dict(a.split("=", 1) for a in arguments[1:])
    with session.desktop() as home:
        # AT-SPI finds the accessibility bus through the session started above.
        import programs

        check = importlib.import_module(CHECKS[arguments[0]])
        scratch = os.path.join(home, "dane")
        os.mkdir(scratch)
        faults = check.run(programs.Programs(binaries, scratch))
    if faults:
        print(f"\n{len(faults)} fault(s):")
        for fault in faults:
            print("  " + fault)
        return 1
    print("\nno faults")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
