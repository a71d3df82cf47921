#!/usr/bin/env bash
# Runs every case of cases.txt with TOOL and compares its standard output, standard
# error and exit status byte for byte with expected/; --update writes them there instead.
#   check.sh TOOL [--update]
# Cases run in inputs/ with LC_ALL=C and standard input from /dev/null (unless the case
# redirects it), so that their output depends on the tool alone.
set -u

if [[ $# -lt 1 || $# -gt 2 || ( $# -eq 2 && $2 != --update ) ]]; then
    echo "usage: $0 TOOL [--update]" >&2
    exit 2
fi
update=0
[[ $# -eq 2 ]] && update=1

here=$(cd "$(dirname "$0")" && pwd)
given=$1
if [[ ! -x $given ]]; then
    echo "$0: $given is not an executable" >&2
    exit 2
fi
tool=$(cd "$(dirname "$given")" && pwd)/$(basename "$given")
expected=$here/expected
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tool's own path, should it ever print it (argv[0]), reads as its name, so that the
# expected files hold for a tool anywhere.
normalise() {
    local file=$1 path
    for path in "$tool" "$given"; do
        if grep -qF -- "$path" "$file"; then
            PATH_TEXT=$path perl -pi -e 's/\Q$ENV{PATH_TEXT}\E/vapomir-batch/g' "$file"
        fi
    done
}

declare -A seen=()
names=()
while IFS= read -r line || [[ -n $line ]]; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    read -r name arguments <<<"$line"
    if [[ -n ${seen[$name]+x} ]]; then
        echo "$0: case $name is listed twice" >&2
        exit 2
    fi
    seen[$name]=1
    names+=("$name")
    (cd "$here/inputs" && eval "exec \"\$tool\" $arguments") </dev/null >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
    normalise "$work/$name.out"
    normalise "$work/$name.err"
done <"$here/cases.txt"

if ((update)); then
    mkdir -p "$expected"
    # Drop the files of cases no longer listed; python.txt is python_golden.py's.
    for file in "$expected"/*.out "$expected"/*.err "$expected"/*.status; do
        [[ -e $file ]] || continue
        base=$(basename "$file")
        [[ -n ${seen[${base%.*}]+x} ]] || rm -f "$file"
    done
    for name in "${names[@]}"; do
        cp "$work/$name.out" "$work/$name.err" "$work/$name.status" "$expected/"
    done
    echo "updated ${#names[@]} cases in $expected"
    exit 0
fi

failed=()
for name in "${names[@]}"; do
    mismatch=()
    for stream in out err status; do
        if [[ ! -e $expected/$name.$stream ]]; then
            mismatch+=("$stream (no expected file)")
        elif ! cmp -s "$expected/$name.$stream" "$work/$name.$stream"; then
            mismatch+=("$stream")
        fi
    done
    ((${#mismatch[@]})) || continue
    if ((${#failed[@]} == 0)); then
        echo "FAIL $name: ${mismatch[*]} differ"
        echo "  arguments: $(grep -E "^$name[[:space:]]" "$here/cases.txt" | sed -E 's/^[^[:space:]]+[[:space:]]+//')"
        for stream in out err status; do
            [[ -e $expected/$name.$stream ]] || continue
            diff -u --label "expected/$name.$stream" --label "actual/$name.$stream" \
                "$expected/$name.$stream" "$work/$name.$stream" | head -n 20 | cut -c1-240
        done
    fi
    failed+=("$name")
done

if ((${#failed[@]})); then
    echo "${#failed[@]} of ${#names[@]} cases differ: ${failed[*]}"
    exit 1
fi
echo "all ${#names[@]} cases match"
