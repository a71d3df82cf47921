#!/usr/bin/env bash
# `pip install ./python` as a user runs it without a package index: in a virtual
# environment over Debian's python3 and NumPy, without build isolation.
#   check_pip_install.sh SOURCE_DIR
# The source tree is copied (build folders left out) so the build pip starts leaves
# nothing in it; the installed package must be the venv's and give the batch tool's value.
set -uo pipefail
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/src" "$work/empty"
tar -C "$source_dir" --exclude-vcs --exclude='./build*' --exclude='./python/build' \
    --exclude='./python/*.egg-info' -cf - . | tar -C "$work/src" -xf - || fail "cannot copy the source tree"

/usr/bin/python3 -m venv --system-site-packages "$work/venv" || fail "cannot make a venv (python3-venv)"
(cd "$work/src" && CMAKE_BUILD_PARALLEL_LEVEL=2 "$work/venv/bin/pip" install --no-index \
    --no-build-isolation ./python) > "$work/pip.log" 2>&1 \
    || { tail -n 40 "$work/pip.log"; fail "pip install ./python failed"; }

out=$(cd "$work/empty" && env -i HOME="$work" "$work/venv/bin/python" -c '
import vapomir
print(vapomir.__file__)
print(vapomir.__version__)
print(repr(float(vapomir.eto("penman-monteith", latitude=30, altitude=100, day=183,
      tmax=34.2, tmin=21.5, rh=55, sunshine=11.2, wind=180))))') || fail "the venv cannot import vapomir"
read -r -d '' file version value <<< "$out"
[[ $file == "$work/venv/lib/"*"/site-packages/vapomir/__init__.py" ]] || fail "imported $file, not the venv's package"
expected_version=$(sed -n 's/^project(vapomir VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$version" = "$expected_version" ] || fail "the installed package is version $version, not $expected_version"
[ "$value" = 6.7097978591918945 ] || fail "the venv's package gives $value"
"$work/venv/bin/pip" show vapomir > "$work/show.txt" 2>&1
grep -qx "Version: $expected_version" "$work/show.txt" || fail "pip does not list vapomir $expected_version"
echo "pip install ./python: $file gives the batch tool's value"
