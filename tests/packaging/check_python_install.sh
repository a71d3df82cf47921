#!/usr/bin/env bash
# Installs the build with `cmake --install` and checks that Debian's python3, started
# with a clean environment (no PYTHONPATH), imports the package where it went:
#   check_python_install.sh BUILD_DIR
# - into a scratch home's ~/.local (python3's user base): lib/python3.X/site-packages,
#   imported as installed;
# - under /usr/local (with DESTDIR, into a scratch root): lib/python3.X/dist-packages,
#   a folder on python3's own path, and the files there form an importable package;
# - under /usr (with DESTDIR): lib/python3/dist-packages, as the .deb has it.
set -uo pipefail
build=$1
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

xy=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
# The value the packaged batch tool gives for this day (as check_deb.sh has it).
check='import vapomir, sys
print(vapomir.__file__)
print(repr(float(vapomir.eto("penman-monteith", latitude=30, altitude=100, day=183,
      tmax=34.2, tmin=21.5, rh=55, sunshine=11.2, wind=180))))'
expected=6.7097978591918945

# Runs python3 from an empty folder, with nothing in the environment but the home.
clean_python() { (cd "$work/empty" && env -i HOME="$1" "$python" "${@:2}"); }
mkdir "$work/empty"

# 1. The user's own prefix, in a scratch home.
home=$work/home
mkdir "$home"
userbase=$(clean_python "$home" -c 'import site; print(site.getuserbase())')
[ "$userbase" = "$home/.local" ] || fail "python3's user base is $userbase, not $home/.local"
HOME=$home cmake --install "$build" --prefix "$home/.local" > "$work/user.log" 2>&1 \
    || { cat "$work/user.log"; fail "cmake --install --prefix ~/.local failed"; }
site=$home/.local/lib/python$xy/site-packages
ls "$site"/vapomir/_vapomir.*.so > /dev/null 2>&1 || fail "no extension module under $site/vapomir"
out=$(clean_python "$home" -c "$check") || fail "python3 cannot import vapomir from ~/.local"
[ "$(sed -n 1p <<< "$out")" = "$site/vapomir/__init__.py" ] || fail "imported $(sed -n 1p <<< "$out"), not the installed package"
[ "$(sed -n 2p <<< "$out")" = "$expected" ] || fail "the package installed in ~/.local gives $(sed -n 2p <<< "$out")"
echo "~/.local: imported from $site"

# 2. and 3. System prefixes, installed into a scratch root: the folder must be one
# python3 searches, and what lands there must import on its own.
for case in "/usr/local lib/python$xy/dist-packages" "/usr lib/python3/dist-packages"; do
    read -r prefix dir <<< "$case"
    root=$work/root$(tr / _ <<< "$prefix")
    DESTDIR=$root HOME=$home cmake --install "$build" --prefix "$prefix" > "$work/system.log" 2>&1 \
        || { cat "$work/system.log"; fail "cmake --install --prefix $prefix failed"; }
    ls "$root$prefix/$dir"/vapomir/_vapomir.*.so > /dev/null 2>&1 \
        || fail "--prefix $prefix: no extension module in $prefix/$dir/vapomir"
    clean_python /nonexistent -c "import sys; sys.exit('$prefix/$dir' not in sys.path)" \
        || fail "$prefix/$dir is not on python3's path"
    out=$(clean_python /nonexistent -c "import sys; sys.path.insert(0, '$root$prefix/$dir')
$check") || fail "the package installed under $prefix cannot be imported"
    [ "$(sed -n 1p <<< "$out")" = "$root$prefix/$dir/vapomir/__init__.py" ] || fail "imported $(sed -n 1p <<< "$out")"
    [ "$(sed -n 2p <<< "$out")" = "$expected" ] || fail "the package installed under $prefix gives $(sed -n 2p <<< "$out")"
    echo "$prefix: installed in $prefix/$dir, on python3's path"
done
