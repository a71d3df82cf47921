#!/usr/bin/env bash
# Installs the build with `cmake --install` as README.md has it and checks what a user
# gets, with Debian's python3 started in a clean environment (no PYTHONPATH) outside the
# build tree:
#   check_python_install.sh BUILD_DIR VERSION WITH_UI
# - `--prefix ~/.local` in a scratch home: the package in python3's user site-packages,
#   imported as installed; vapomir-batch --version (and vapomir --version) run from
#   ~/.local/bin, found on the PATH a login shell of Debian's default ~/.profile gives;
# - PYTHONUSERBASE naming another user base: the package goes to that one's
#   site-packages, whatever the home;
# - under /usr/local (with DESTDIR, into a scratch root): lib/python3.X/dist-packages,
#   a folder on python3's own path, and the files there form an importable package;
# - under /usr (with DESTDIR): lib/python3/dist-packages, as the .deb has it;
# - under a prefix python3 searches nothing in: lib/python3.X/site-packages, the install
#   says to add it to PYTHONPATH, and with it there the package imports.
set -uo pipefail
build=$1 version=$2 with_ui=$3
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

# Runs python3 from an empty folder, with nothing in the environment but the home and
# the variables given before the arguments ("NAME=value ... --").
clean_python() {
    local home=$1 vars=()
    shift
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    (cd "$work/empty" && env -i HOME="$home" "${vars[@]}" "$python" "$@")
}
mkdir "$work/empty"

# install_to LOG [VAR=value ...] -- CMAKE_INSTALL_ARGS: cmake --install with those variables.
install_to() {
    local log=$1 vars=()
    shift
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    env "${vars[@]}" cmake --install "$build" "$@" > "$work/$log.log" 2>&1 \
        || { cat "$work/$log.log"; fail "cmake --install $* failed"; }
}

# imports_from HOME SITE [VAR=value ...]: python3 imports the package installed in SITE
# (on its path by itself) and it gives the batch tool's value.
imports_from() {
    local home=$1 site=$2 out
    shift 2
    ls "$site"/vapomir/_vapomir.*.so > /dev/null 2>&1 || fail "no extension module under $site/vapomir"
    out=$(clean_python "$home" "$@" -- -c "$check") || fail "python3 cannot import vapomir from $site"
    [ "$(sed -n 1p <<< "$out")" = "$site/vapomir/__init__.py" ] || fail "imported $(sed -n 1p <<< "$out"), not $site"
    [ "$(sed -n 2p <<< "$out")" = "$expected" ] || fail "the package installed in $site gives $(sed -n 2p <<< "$out")"
}

# 1. README's `cmake --install build --prefix ~/.local`, in a scratch home that has
# Debian's default ~/.profile.
home=$work/home
mkdir "$home"
cp /etc/skel/.profile "$home/" 2> /dev/null || printf 'PATH="$HOME/.local/bin:$PATH"\n' > "$home/.profile"
userbase=$(clean_python "$home" -- -c 'import site; print(site.getuserbase())')
[ "$userbase" = "$home/.local" ] || fail "python3's user base is $userbase, not $home/.local"
install_to user HOME="$home" -- --prefix "$home/.local"
imports_from "$home" "$home/.local/lib/python$xy/site-packages"
echo "~/.local: imported from ~/.local/lib/python$xy/site-packages"
programs=(vapomir-batch)
[ "$with_ui" = ON ] && programs+=(vapomir)
for program in "${programs[@]}"; do
    [ -x "$home/.local/bin/$program" ] || fail "no $program in ~/.local/bin"
    out=$(cd "$work/empty" && env -i HOME="$home" QT_QPA_PLATFORM=offscreen bash -l -c "$program --version" 2>&1) \
        || fail "$program --version from a login shell: $out"
    [ "$out" = "$program $version" ] || fail "$program --version says \"$out\", not \"$program $version\""
    echo "~/.local: $program on a login shell's PATH says \"$out\""
done

# 2. Another user base, named by PYTHONUSERBASE: its site-packages, not the home's.
userbase=$work/userbase
install_to userbase HOME="$home" PYTHONUSERBASE="$userbase" -- --prefix "$userbase"
imports_from "$home" "$userbase/lib/python$xy/site-packages" PYTHONUSERBASE="$userbase"
echo "PYTHONUSERBASE: imported from its lib/python$xy/site-packages"

# 3. and 4. System prefixes, installed into a scratch root: the folder must be one
# python3 searches, and what lands there must import on its own.
for case in "/usr/local lib/python$xy/dist-packages" "/usr lib/python3/dist-packages"; do
    read -r prefix dir <<< "$case"
    root=$work/root$(tr / _ <<< "$prefix")
    install_to "system$(tr / _ <<< "$prefix")" DESTDIR="$root" HOME="$home" -- --prefix "$prefix"
    clean_python /nonexistent -- -c "import sys; sys.exit('$prefix/$dir' not in sys.path)" \
        || fail "$prefix/$dir is not on python3's path"
    ls "$root$prefix/$dir"/vapomir/_vapomir.*.so > /dev/null 2>&1 \
        || fail "--prefix $prefix: no extension module in $prefix/$dir/vapomir"
    imports_from /nonexistent "$root$prefix/$dir" PYTHONPATH="$root$prefix/$dir"
    echo "$prefix: installed in $prefix/$dir, on python3's path"
done

# 5. A prefix python3 searches nothing in: the plain layout, and the install says so.
prefix=$work/opt
install_to opt HOME="$home" -- --prefix "$prefix"
grep -q "does not search: add it to PYTHONPATH" "$work/opt.log" \
    || { cat "$work/opt.log"; fail "installing under $prefix does not say it needs PYTHONPATH"; }
imports_from "$home" "$prefix/lib/python$xy/site-packages" PYTHONPATH="$prefix/lib/python$xy/site-packages"
echo "another prefix: lib/python$xy/site-packages, imported with PYTHONPATH"
