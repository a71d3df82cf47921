"""Runs what a documentation page shows and compares it with what the page says.

    check_docs.py --source DIR --build DIR --version X.Y.Z [--with ui,python] PAGE.md

Fenced blocks, by their language:
  sh       each `build/batch/vapomir-batch ...  # exit status N` line is run: it must read an
           examples/ file, write examples/NAME.out.csv exactly, its summary line alone on
           standard error, and exit with N. Any other command must be in RUN_ELSEWHERE (a
           test that runs it, which must exist) or NOT_RUN (why no test can).
  console  each `$ ` line is run by bash (pipefail) and its standard output compared with
           the lines below it; exit status 0 unless the line ends in `# exit status N`.
  pycon    doctests, one namespace per page, run in this interpreter with the build's
           package first on the path.
  csv      must equal the file the paragraph above it links last.
  text     shown only.
Every link to a file of the tree must lead to it, and its #anchor to a heading there.
Any other fence fails, so an example cannot hide from this test. Commands run in a
scratch folder where build/ is the build tree and examples/ the source tree's.
"""

import argparse
import doctest
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Commands another test runs, as the pages write them, and that test.
RUN_ELSEWHERE = {
    "make package": ("packaging.deb", None),
    "sudo apt install ./build/vapomir_{version}_amd64.deb": ("packaging.deb", None),
    "cmake --install build --prefix ~/.local": ("packaging.python_install", "python"),
    "sudo cmake --install build": ("packaging.python_install", "python"),
    "python3 -m venv --system-site-packages ~/venvs/eto": ("packaging.pip_install", "python"),
    "~/venvs/eto/bin/pip install --no-index --no-build-isolation ./python": ("packaging.pip_install", "python"),
    "dask scheduler": ("python.cluster_commands", "python"),
    "dask worker tcp://HOST:8786 --nthreads 1": ("python.cluster_commands", "python"),
    "python3 examples/python/eto_grid.py --scheduler tcp://HOST:8786 --input /shared/grid.nc":
        ("python.cluster_commands", "python"),
}
# Commands no test runs, and why.
NOT_RUN = {
    "make run": "needs a display; its build is make test's",
    "make test": "runs this test",
    "make build": "the build make test starts with",
}
FENCES = {"sh", "console", "pycon", "csv", "text"}
BATCH = "build/batch/vapomir-batch"
SUMMARY = re.compile(r"^[^:]+: [0-9]+ rows?: [0-9]+ completed")


class Page:
    def __init__(self, path, args):
        self.path, self.args, self.failures, self.counts = path, args, [], {}
        self.pycon = []  # (line, text) of each pycon block, run together at the end

    def fail(self, line, text):
        self.failures.append(f"{self.path.name}:{line}: {text}")

    def count(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1

    def skip(self, line, text):
        print(f"{self.path.name}:{line}: not run in this build: {text}")
        self.count("skipped")


def run(command, cwd, env):
    return subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=cwd, env=env, capture_output=True,
                          text=True, timeout=300)


def status_of(text):
    """The command without its `# exit status N` comment, and N (0 when there is none)."""
    match = re.fullmatch(r"(.*?)\s+#\s*exit status ([0-9]+)", text)
    return (match[1], int(match[2])) if match else (text, 0)


def needs(command):
    """The build part a command needs: 'ui', 'python' or None."""
    if "build/app/" in command:
        return "ui"
    if "PYTHONPATH=build/python" in command or "python3" in command:
        return "python"
    return None


def check_batch_command(page, line, text, cwd, env):
    command, status = status_of(text)
    if command == text:
        return page.fail(line, f'a batch command must end in "# exit status N": {text}')
    inputs = re.findall(r"examples/[A-Za-z0-9_]+\.csv", command)
    if not inputs:
        return page.fail(line, f"a batch command must read an examples/ file: {text}")
    expected = page.args.source / (inputs[0][:-len(".csv")] + ".out.csv")
    result = run(command, cwd, env)
    if result.returncode != status:
        page.fail(line, f"exit status {result.returncode}, the page says {status}: {text}")
    if result.stdout != expected.read_text():
        page.fail(line, f"output differs from {expected.name}: {text}")
    if len(result.stderr.splitlines()) != 1 or not SUMMARY.match(result.stderr):
        page.fail(line, f"standard error is not the summary line alone: {result.stderr!r}")
    page.count("batch commands")


def check_other_command(page, line, text, ctest_names):
    command = re.sub(r"\s+#.*$", "", text)
    elsewhere = {key.format(version=page.args.version): value for key, value in RUN_ELSEWHERE.items()}
    if command in NOT_RUN:
        print(f"{page.path.name}:{line}: not run by a test ({NOT_RUN[command]}): {command}")
        page.count("commands no test runs")
    elif command in elsewhere:
        test, part = elsewhere[command]
        if part and part not in page.args.parts:
            return page.skip(line, f"{command} (its test {test} needs the {part} part)")
        if test not in ctest_names:
            return page.fail(line, f"{command} is said to be run by {test}, which is not a test here")
        page.count("commands run by other tests")
    else:
        page.fail(line, f"a command that no test runs: add it to a test and to RUN_ELSEWHERE: {command}")


def check_console(page, line, lines, cwd, env):
    """lines: the block's lines; `$ ` starts a command, the lines up to the next are its output."""
    steps = []
    for offset, text in enumerate(lines):
        if text.startswith("$ "):
            steps.append((line + 1 + offset, text[2:], []))
        elif steps:
            steps[-1][2].append(text)
        else:
            return page.fail(line, "a console block must start with a `$ ` command")
    for at, text, output in steps:
        command, status = status_of(text)
        part = needs(command)
        if part and part not in page.args.parts:
            page.skip(at, command)
            continue
        result = run(command, cwd, env)
        if result.returncode != status:
            page.fail(at, f"exit status {result.returncode}, the page says {status}: {command}\n{result.stderr}")
        shown = "".join(text + "\n" for text in output)
        if result.stdout != shown:
            page.fail(at, f"output differs: {command}\n--- the page\n{shown}--- the command\n{result.stdout}")
        page.count("console commands")


def check_csv(page, line, lines, link):
    if link is None:
        return page.fail(line, "a csv block without a link to its file in the paragraph above")
    file = (page.path.parent / link).resolve()
    if not file.is_file() or file.read_text() != "".join(text + "\n" for text in lines):
        page.fail(line, f"the block differs from {link}")
    page.count("csv blocks")


def run_pycon(page, cwd):
    """The page's pycon blocks as doctests, in order, sharing one namespace."""
    if not page.pycon:
        return
    if "python" not in page.args.parts:
        return page.skip(page.pycon[0][0], f"{len(page.pycon)} Python example blocks")
    sys.path.insert(0, str(page.args.build / "python"))
    here = os.getcwd()
    os.chdir(cwd)
    try:
        parser, names = doctest.DocTestParser(), {}
        runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
        for line, text in page.pycon:
            test = parser.get_doctest(text, names, page.path.name, str(page.path), line)
            failed = runner.run(test, clear_globs=False).failed
            if failed:
                page.fail(line, f"{failed} doctest example(s) failed in this block (above)")
            for _ in test.examples:
                page.count("pycon examples")
            names = test.globs
    finally:
        os.chdir(here)


def check_batch_options(page, cwd, env):
    """Every option of the batch tool's --help is in its reference page."""
    help_text = run(f"{BATCH} --help", cwd, env).stdout
    text = page.path.read_text()
    for option in sorted(set(re.findall(r"^\s+(?:-h,)?(--[a-z-]+)", help_text, re.MULTILINE))):
        if f"`{option}" not in text:
            page.fail(1, f"{option} is in vapomir-batch --help but not on this page")
        page.count("options of --help")


def anchors(path):
    """The anchors GitHub gives a page's headings: lower case, punctuation but - and _ dropped."""
    headings = re.findall(r"^#+ (.*)$", path.read_text(), re.MULTILINE)
    return {re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-") for heading in headings}


def check_links(page, lines):
    """Every link to a page of the tree leads to a file, and its #anchor to a heading there."""
    for number, text in enumerate(lines, 1):
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"[a-z]+:", target):
                continue
            file, _, anchor = target.partition("#")
            path = (page.path.parent / file).resolve() if file else page.path
            if not path.exists():
                page.fail(number, f"a link to {file}, which does not exist")
            elif anchor and path.suffix == ".md" and anchor not in anchors(path):
                page.fail(number, f"a link to #{anchor}, which is no heading of {path.name}")
            page.count("links")


def check_page(page, ctest_names):
    lines = page.path.read_text().splitlines()
    check_links(page, lines)
    for number, text in enumerate(lines, 1):
        for version in re.findall(r"vapomir_([0-9][0-9.]*)_amd64\.deb", text):
            if version != page.args.version:
                page.fail(number, f"the package is vapomir_{page.args.version}_amd64.deb, the page says {version}")
    with tempfile.TemporaryDirectory() as scratch:
        cwd = Path(scratch)
        (cwd / "build").symlink_to(page.args.build)
        (cwd / "examples").symlink_to(page.args.source / "examples")
        env = dict(os.environ, PYTHONPATH=str(page.args.build / "python"), QT_QPA_PLATFORM="offscreen",
                   PYTHONDONTWRITEBYTECODE="1", LC_ALL="C.UTF-8")
        fence, start, block, link, paragraph_start = None, 0, [], None, True
        for number, text in enumerate(lines, 1):
            if fence is None:
                if text.startswith("```"):
                    fence, start, block = text[3:].strip(), number, []
                    if fence not in FENCES:
                        page.fail(number, f"a fenced block of unknown kind {fence!r}; use one of {sorted(FENCES)}")
                elif not text.strip():
                    paragraph_start = True
                else:
                    if paragraph_start:
                        link, paragraph_start = None, False
                    links = re.findall(r"\]\(([^)#]+\.csv)\)", text)
                    link = links[-1] if links else link
                continue
            if text != "```":
                block.append(text)
                continue
            if fence == "sh":
                for offset, command in enumerate(block, start + 1):
                    command = command.strip()
                    if not command or command.startswith("#"):
                        continue
                    if command.startswith(BATCH + " "):
                        check_batch_command(page, offset, command, cwd, env)
                    else:
                        check_other_command(page, offset, command, ctest_names)
            elif fence == "console":
                check_console(page, start, block, cwd, env)
            elif fence == "pycon":
                page.pycon.append((start, "\n".join(block) + "\n"))
            elif fence == "csv":
                check_csv(page, start, block, link)
            fence, link, paragraph_start = None, None, True
        if fence is not None:
            page.fail(start, "a fenced block is never closed")
        run_pycon(page, cwd)
        if page.path.name == "batch.md":
            check_batch_options(page, cwd, env)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--with", dest="parts", default="", help="built parts: ui, python")
    parser.add_argument("page", type=Path)
    args = parser.parse_args()
    args.parts = set(filter(None, args.parts.split(",")))
    shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=args.build, capture_output=True, text=True,
                           check=True).stdout
    ctest_names = {test["name"] for test in json.loads(shown)["tests"]}
    page = Page(args.page, args)
    check_page(page, ctest_names)
    print(", ".join(f"{n} {kind}" for kind, n in sorted(page.counts.items())) or "nothing to run")
    for failure in page.failures:
        print("FAIL " + failure)
    return 1 if page.failures else 0


if __name__ == "__main__":
    sys.exit(main())
