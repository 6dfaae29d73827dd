"""What the tests of the movra Python module share: the mrp command line to
compare with, a private temporary folder, stand-in solver scripts, a small
solved instance, and interrupting a call while its solvers run."""

import os
import pathlib
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time

import pytest

import movra

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]


def _find_mrp():
    configured = os.environ.get("MOVRA_MRP")
    if configured:
        return os.path.abspath(configured)
    for build in ("build/python", "build/release"):
        candidate = REPOSITORY / build / "tools" / "mrp"
        if candidate.exists():
            return str(candidate)
    return None


class Mrp:
    """Runs the mrp command line in the test's folder."""

    def __init__(self, path):
        self.path = path

    def __call__(self, *arguments, check=True):
        run = subprocess.run([self.path, *map(str, arguments)], capture_output=True, text=True)
        if check and run.returncode != 0:
            raise AssertionError(f"mrp {' '.join(map(str, arguments))}: {run.stderr}")
        return run

    def error_line(self, *arguments):
        """The one error line mrp prints, without its "mrp: " prefix."""
        run = self(*arguments, check=False)
        assert run.returncode == 1, run.stderr
        lines = run.stderr.splitlines()
        assert len(lines) == 1 and lines[0].startswith("mrp: "), run.stderr
        return lines[0][len("mrp: "):]


# Found before any test changes the current directory.
MRP_PATH = _find_mrp()


@pytest.fixture
def mrp():
    if MRP_PATH is None:
        pytest.skip("no mrp to compare with (set MOVRA_MRP)")
    return Mrp(MRP_PATH)


@pytest.fixture
def folder(tmp_path, monkeypatch):
    """The test's own folder as the current directory."""
    monkeypatch.chdir(tmp_path)
    return tmp_path


@pytest.fixture
def private_tmp(tmp_path, monkeypatch):
    """tempfile's folder, so a test sees what optimize leaves there."""
    path = tmp_path / "tmp"
    path.mkdir()
    monkeypatch.setattr(tempfile, "tempdir", str(path))
    return path


@pytest.fixture
def write_script(tmp_path):
    """Writes an executable sh script; returns its path."""

    def write(name, body):
        path = tmp_path / name
        path.write_text("#!/bin/sh\n" + body)
        path.chmod(path.stat().st_mode | stat.S_IXUSR)
        return path

    return write


@pytest.fixture
def solved():
    """A small generated instance and a WHCA* plan of it (as mrp's tests use)."""
    instance = movra.Instance.grid(6, 6, blocked=0.1, robots=6, seed=3)
    return instance, movra.solve(instance, "whcastar")


def is_running(pid):
    """Whether the process exists and is not a zombie awaiting its parent."""
    try:
        state = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return False
    return state not in ("Z", "X")


def slow_solver(write_script, tmp_path, name):
    """A solver that records its process ids and then sleeps, never answering."""
    pids = tmp_path / f"{name}.pids"
    return write_script(name, f'echo "$$ $PPID" > "{pids}"\nexec sleep 60\n'), pids


def interrupt_when(*pid_files):
    """Sends SIGINT to this process, as Ctrl-C does, once every solver runs."""

    def wait_and_interrupt():
        while not all(path.exists() and path.read_text().strip() for path in pid_files):
            time.sleep(0.01)
        os.kill(os.getpid(), signal.SIGINT)

    threading.Thread(target=wait_and_interrupt, daemon=True).start()


def assert_nothing_left(pid_files, private_tmp):
    for path in pid_files:
        for pid in map(int, path.read_text().split()):
            assert not is_running(pid), f"process {pid} still runs"
    assert list(private_tmp.iterdir()) == []
    with pytest.raises(ChildProcessError):
        os.waitpid(-1, os.WNOHANG)


def benchmark_root():
    configured = os.environ.get("MOVRA_BENCHMARK_DIR")
    return pathlib.Path(configured) if configured else REPOSITORY.parent / "shared" / "benchmarks" / "movingai"


needs_minisat = pytest.mark.skipif(shutil.which("minisat") is None, reason="minisat is not on PATH")
