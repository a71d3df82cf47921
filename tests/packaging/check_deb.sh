#!/usr/bin/env bash
# Builds the .deb with CPack into a scratch folder, unpacks it into a scratch root and
# checks what a user installing it gets:
#   check_deb.sh CPACK_CONFIG APP_ID WITH_UI EXPECTED_DAILY_OUTPUT [LINTIAN]
# - lintian finds no error and no warning in the package;
# - the programs, menu entry, icon, metadata, manual pages, copyright file and
#   changelog at their standard paths;
# - the documentation (README.md, VALIDATION.md, docs/ with its pictures) under
#   /usr/share/doc/vapomir, where every relative link in it leads to a packaged file;
# - the description names all eight methods;
# - the changelog's newest entry is the package's version;
# - dependencies on Debian's Qt 6 runtime packages (for the window program);
# - the metadata's newest release is the package's version, and the metadata, menu
#   entry and icon are found together in the installed tree;
# - the packaged vapomir-batch, run from the scratch root on the packaged daily
#   example, writes the expected output and exits with status 1 (two rows refused),
#   and `vapomir-batch --version` prints the package's version.
set -uo pipefail
cpack_config=$1 app_id=$2 with_ui=$3 expected=$4 lintian=${5:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! cpack --config "$cpack_config" -B "$work/out" > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack did not build the package"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"
if [ -n "$lintian" ]; then
    # Overrides, if any, travel in the package; they are listed so none goes unseen, as
    # are the pedantic and informational tags. In a hardened build any tag about
    # hardening fails too, whatever its level (the sanitizer build is not hardened).
    "$lintian" --pedantic --display-info --fail-on error,warning --show-overrides "$deb" | tee "$work/lintian.log"
    [ "${PIPESTATUS[0]}" = 0 ] || fail "lintian finds errors or warnings"
    if [ "${VAPOMIR_HARDENED:-ON}" = ON ]; then
        ! grep -q 'hardening-' "$work/lintian.log" || fail "lintian finds binaries built without hardening"
    fi
    echo "lintian finds no error and no warning"
else
    echo "lintian not installed: the package is not checked by it"
fi
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb could not unpack the package"
root=$work/root

expected_files=(usr/bin/vapomir-batch usr/share/doc/vapomir/README.md
                usr/share/doc/vapomir/VALIDATION.md usr/share/doc/vapomir/docs/main-window.png
                usr/share/doc/vapomir/examples/daily_records.csv
                usr/share/doc/vapomir/copyright usr/share/doc/vapomir/changelog.gz
                usr/share/man/man1/vapomir-batch.1.gz)
if [ "$with_ui" = ON ]; then
    expected_files+=(usr/bin/vapomir usr/share/man/man1/vapomir.1.gz
                     "usr/share/applications/$app_id.desktop"
                     "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
                     "usr/share/metainfo/$app_id.metainfo.xml")
fi
for f in "${expected_files[@]}"; do
    [ -f "$root/$f" ] || fail "the package lacks /$f"
done
for f in usr/bin/vapomir usr/bin/vapomir-batch; do
    [ ! -e "$root/$f" ] || [ -x "$root/$f" ] || fail "/$f is not executable"
done

version=$(dpkg-deb -f "$deb" Version)
newest_entry=$(zcat "$root/usr/share/doc/vapomir/changelog.gz" | head -n 1)
[[ $newest_entry == "vapomir ($version) "* ]] \
    || fail "the changelog's newest entry is '$newest_entry', the package is $version"
grep -q '^License: MIT$' "$root/usr/share/doc/vapomir/copyright" || fail "the copyright file names no MIT licence"
zcat "$root/usr/share/man/man1/vapomir-batch.1.gz" | grep -qF -- '\-\-latitude' \
    || fail "the batch tool's manual page lacks its options"

# Every relative link of the packaged documentation, anchors aside, leads to a file of
# the package; README.md must link into docs/.
doc=$root/usr/share/doc/vapomir
grep -q '](docs/[^)]*)' "$doc/README.md" || fail "README.md links to nothing in docs/"
while IFS= read -r page; do
    while IFS= read -r target; do
        target=${target%%#*}
        [ -z "$target" ] || [ -e "$(dirname "$page")/$target" ] \
            || fail "${page#"$doc"/} links to $target, which the package lacks"
    done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//; s/ .*//' | grep -Ev '^[a-z]+:')
done < <(find "$doc" -name '*.md')
echo "the packaged documentation's links resolve"

description=$(dpkg-deb -f "$deb" Description | tr -s ' \n' '  ')
for method in Hargreaves "Penman Monteith" "FAO Modified Penman" Penman "Penman open water" \
              "FAO-56 Penman-Monteith" "ASCE short reference" "ASCE tall reference"; do
    grep -qF "$method" <<< "$description" || fail "the description does not name $method"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
libraries=(libc6 libstdc\\+\\+6)
[ "$with_ui" = ON ] && libraries+=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6)
for lib in "${libraries[@]}"; do
    # Debian may suffix a library package (libqt6core6t64); the name must still lead.
    grep -Eq "(^|, )$lib[a-z0-9]*( \\(|,|$)" <<< "$depends" || fail "Depends lacks $lib"
done

if [ "$with_ui" = ON ]; then
    newest=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$app_id.metainfo.xml" \
             | head -n 1 | cut -d'"' -f2)
    [ "$newest" = "${version%%-*}" ] || fail "metainfo's newest release is $newest, the package is $version"
    grep -qx "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" \
        || fail "the menu entry does not name the icon $app_id"
    # The installed tree as a software centre reads it: metadata, menu entry and icon together.
    if command -v appstreamcli > /dev/null; then
        appstreamcli validate-tree --no-net "$root/usr" || fail "appstreamcli rejects the installed tree"
    fi
fi

cd "$root/usr/share/doc/vapomir/examples" || fail "no packaged examples"
"$root/usr/bin/vapomir-batch" --latitude 44.9 --altitude 160 daily_records.csv > "$work/daily.out.csv"
status=$?
[ "$status" = 1 ] || fail "vapomir-batch exited with $status, expected 1"
diff -u "$expected" "$work/daily.out.csv" || fail "the packaged vapomir-batch wrote other output"
echo "the packaged vapomir-batch gives the expected daily output"
batch_version=$("$root/usr/bin/vapomir-batch" --version) || fail "vapomir-batch --version exited with $?"
[ "$batch_version" = "vapomir-batch ${version%%-*}" ] || fail "vapomir-batch --version prints '$batch_version'"

# The Python package, where the package's python3 finds it, gives the batch tool's value.
if [ "${VAPOMIR_WITH_PYTHON:-OFF}" = ON ]; then
    site=$root/usr/lib/python3/dist-packages
    ls "$site"/vapomir/_vapomir.*.so > /dev/null 2>&1 || fail "the package lacks the Python module under /usr/lib/python3/dist-packages"
    value=$(cd / && PYTHONPATH=$site /usr/bin/python3 -c 'import vapomir; print(repr(float(vapomir.eto("penman-monteith", latitude=30, altitude=100, day=183, tmax=34.2, tmin=21.5, rh=55, sunshine=11.2, wind=180))))') \
        || fail "the packaged Python module cannot be imported"
    [ "$value" = 6.7097978591918945 ] || fail "the packaged Python module gives $value"
    echo "the packaged Python module gives the batch tool's value"
fi
