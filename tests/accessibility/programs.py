"""The suite's programs on a fresh data folder, and their applications in the
AT-SPI registry."""

import os
import subprocess

import pyatspi

import session
import tree
import waiting


class Programs:
    """Paths of the built programs, a scratch folder for data folders and logs."""

    def __init__(self, binaries, scratch):
        self.binaries = binaries
        self.scratch = scratch

    def data_folder(self, name):
        """A data folder as `rachunki zaloz` makes it, with a seller, so that
        the first printout asks nothing about one."""
        folder = os.path.join(self.scratch, name)
        self._tool("zaloz", folder, "--miejscowosc", "Kraków", "--podpis", "Anna Nowak")
        self._tool("--katalog", folder, "firma", "--sprzedawca1", "Salon Fryzjerski Anna", "--sprzedawca2", "ul. Długa 1")
        return folder

    def register(self, folder):
        """The bills stored in `folder`, as `rachunki lista` prints them."""
        return self._tool("--katalog", folder, "lista")

    def _tool(self, *arguments):
        return subprocess.run(
            [self.binaries["rachunki"], *arguments], check=True, capture_output=True, text=True
        ).stdout

    def start(self, program, folder, *options):
        log = os.path.join(self.scratch, program + "".join(options) + ".log")
        with open(log, "w") as output:
            process = subprocess.Popen(
                [self.binaries[program], folder, *options], stdout=output, stderr=output, cwd=folder
            )
        return Running(program, process, log)


class Running:
    """A started program, stopped by its process id at the end of a `with`."""

    def __init__(self, program, process, log):
        self.program = program
        self.process = process
        self.log = log

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    @property
    def pid(self):
        return self.process.pid

    def application(self, timeout=20):
        """Its application in the registry, once a window of it is on screen."""

        def shown():
            if self.process.poll() is not None:
                with open(self.log) as output:
                    said = output.read()
                text = f"{self.program} ended with status {self.process.returncode} before showing a window:\n{said}"
                if "could not connect to display" in said:
                    raise session.DesktopLost(text)
                raise RuntimeError(text)
            desktop = pyatspi.Registry.getDesktop(0)
            for app in tree.children(desktop):
                if app is not None and app.get_process_id() == self.pid and tree.windows(app):
                    return app
            return None

        return waiting.until(shown, f"a window of {self.program} in the AT-SPI registry", timeout)

    def window(self, timeout=10):
        """Its main window on screen."""
        return waiting.until(lambda: tree.windows(self.application())[0], f"the window of {self.program}", timeout)
