# SPDX-FileCopyrightText: 2026 The Vapomir developers
# SPDX-License-Identifier: MIT
"""Builds the extension module _vapomir with the project's CMake build, for the
Python that runs this: the core keeps its own compile flags (no fused multiply-add),
so the module's numbers are the programs' to the last bit."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

PROJECT = Path(__file__).resolve().parent.parent


def project_cmakelists():
    path = PROJECT / "CMakeLists.txt"
    if not path.is_file():
        sys.exit(f"{path} not found: build from the whole Vapomir source tree (pip install ./python)")
    return path.read_text(encoding="utf-8")


def project_version():
    # The version is set once, in the project's CMakeLists.txt.
    return re.search(r"project\(vapomir VERSION ([0-9.]+)", project_cmakelists()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(PROJECT), "-B", str(build),
                        f"-DPython3_EXECUTABLE={sys.executable}",
                        "-DVAPOMIR_BUILD_UI=OFF", "-DVAPOMIR_BUILD_BENCH=OFF",
                        "-DBUILD_TESTING=OFF"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "_vapomir",
                        "--parallel", jobs], check=True)
        built = list((build / "python" / "vapomir").glob("_vapomir*.so"))
        if len(built) != 1:
            sys.exit(f"expected one _vapomir module in {build}/python/vapomir, found {built}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    packages=["vapomir"],
    ext_modules=[Extension("vapomir._vapomir", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
