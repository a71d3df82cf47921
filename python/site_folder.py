# SPDX-FileCopyrightText: 2026 The Vapomir developers
# SPDX-License-Identifier: MIT
"""Where under an install prefix the python3 running this imports packages from.

    site_folder.py PREFIX

Prints the folder relative to PREFIX, then "searched" or "not searched". The folders
are the interpreter's own: the user's site-packages when PREFIX is its user base
(~/.local, or PYTHONUSERBASE), else the first of its site folders under PREFIX/lib
(Debian's python3: lib/python3/dist-packages under /usr, lib/python3.X/dist-packages
under /usr/local). A prefix it searches nothing under gets the plain layout of
lib/python3.X/site-packages, for PYTHONPATH to name.
"""
import os
import site
import sys
import sysconfig


def folder_under(prefix, folder):
    """folder relative to prefix when it lies in prefix's lib/, else None."""
    relative = os.path.relpath(os.path.realpath(folder), os.path.realpath(prefix))
    return relative if relative.split(os.sep)[0] == "lib" else None


def main():
    prefix = sys.argv[1]
    for folder in [site.getusersitepackages(), *site.getsitepackages()]:
        relative = folder_under(prefix, folder)
        if relative:
            print(relative)
            print("searched")
            return
    plain = sysconfig.get_path("purelib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    print(os.path.relpath(plain, prefix))
    print("not searched")


if __name__ == "__main__":
    main()
