"""The build backend of `pip install .`: configures and builds the movra
module with CMake, then packs the package folder the build lays out into a
wheel. It uses the standard library only, so pip's isolated build environment
needs nothing from a package index.

Config settings (pip install --config-settings KEY=VALUE):
    build-dir   a CMake build folder to configure and reuse (default: a fresh
                temporary one)
    jobs        parallel build jobs (default: CMAKE_BUILD_PARALLEL_LEVEL, else
                the number of processors)
"""

import base64
import hashlib
import os
import subprocess
import sys
import sysconfig
import tempfile
import tomllib
import zipfile
from pathlib import Path

SOURCE_DIR = Path.cwd()


def _usable_cpus():
    """The CPUs this process may run on (its affinity), not all of the machine's."""
    if hasattr(os, "sched_getaffinity"):
        return len(os.sched_getaffinity(0))
    return os.cpu_count() or 1


def _project():
    with open(SOURCE_DIR / "pyproject.toml", "rb") as file:
        return tomllib.load(file)["project"]


def _metadata(project):
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {project['version']}",
        f"Summary: {project['description']}",
        f"Requires-Python: {project['requires-python']}",
    ]
    lines += [f"Classifier: {classifier}" for classifier in project.get("classifiers", [])]
    return "\n".join(lines) + "\n"


def _wheel_tag():
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{interpreter}{sys.abiflags}-{platform}"


def _dist_info_name(project):
    return f"{project['name']}-{project['version']}.dist-info"


def _write_dist_info(directory, project):
    """The dist-info folder without its RECORD; returns its name."""
    name = _dist_info_name(project)
    folder = Path(directory) / name
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "METADATA").write_text(_metadata(project))
    (folder / "WHEEL").write_text(
        f"Wheel-Version: 1.0\nGenerator: movra_backend\nRoot-Is-Purelib: false\nTag: {_wheel_tag()}\n"
    )
    return name


def _run(command):
    print("+", " ".join(command), file=sys.stderr, flush=True)
    # Build output goes to standard error: pip shows it with -v and on failure.
    subprocess.run(command, check=True, stdout=sys.stderr)


def _build_module(build_dir, config_settings):
    """Configures and builds the module; returns the package folder."""
    configure = [
        "cmake", "-S", str(SOURCE_DIR), "-B", str(build_dir),
        "-DMOVRA_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}",
    ]
    if not (Path(build_dir) / "CMakeCache.txt").exists():
        configure += ["-DCMAKE_BUILD_TYPE=Release", "-DMOVRA_TESTS=OFF", "-DMOVRA_BENCH=OFF"]
    _run(configure)
    jobs = config_settings.get("jobs") or os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(_usable_cpus())
    _run(["cmake", "--build", str(build_dir), "--target", "_movra", "-j", jobs])
    return Path(build_dir) / "python" / "movra"


def _record_line(archive_name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{archive_name},sha256={digest},{len(data)}"


def _pack_wheel(wheel_path, package_dir, metadata_dir, dist_info):
    records = []
    with zipfile.ZipFile(wheel_path, "w", zipfile.ZIP_DEFLATED) as wheel:
        def add(archive_name, data):
            wheel.writestr(archive_name, data)
            records.append(_record_line(archive_name, data))

        module_name = "_movra" + sysconfig.get_config_var("EXT_SUFFIX")
        for file in sorted(package_dir.iterdir()):
            # A reused build folder may hold modules built for other interpreters.
            if file.is_file() and (file.suffix != ".so" or file.name == module_name):
                add(f"movra/{file.name}", file.read_bytes())
        for file in sorted((Path(metadata_dir) / dist_info).iterdir()):
            if file.name != "RECORD":
                add(f"{dist_info}/{file.name}", file.read_bytes())
        records.append(f"{dist_info}/RECORD,,")
        wheel.writestr(f"{dist_info}/RECORD", "\n".join(records) + "\n")


# ---- the hooks of PEP 517 ----

def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _write_dist_info(metadata_directory, _project())


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    config_settings = config_settings or {}
    project = _project()
    with tempfile.TemporaryDirectory(prefix="movra-wheel-") as scratch:
        build_dir = config_settings.get("build-dir") or os.path.join(scratch, "build")
        package_dir = _build_module(os.path.abspath(build_dir), config_settings)
        if not (package_dir / ("_movra" + sysconfig.get_config_var("EXT_SUFFIX"))).exists():
            raise RuntimeError(f"the build left no compiled module in {package_dir}")
        metadata_dir = scratch
        dist_info = _write_dist_info(metadata_dir, project)
        wheel_name = f"{project['name']}-{project['version']}-{_wheel_tag()}.whl"
        _pack_wheel(Path(wheel_directory) / wheel_name, package_dir, metadata_dir, dist_info)
    return wheel_name
