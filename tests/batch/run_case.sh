#!/usr/bin/env bash
# Runs vapomir-batch as one case file describes and compares its standard output,
# standard error and exit status with the expected ones kept beside the case.
#   run_case.sh TOOL CASE_FILE
# A case file holds three lines:
#   input: stdin FILE | file FILE   (FILE in the same folder; "file" passes its name)
#   args: the options, split at blanks
#   status: the expected exit status
# NAME.out holds the expected standard output, unless an "output: FILE" line
# names another file; NAME.err the expected standard error (empty when absent).
# With BATCH_UPDATE=1 the expected files are rewritten.
set -uo pipefail
tool=$1 case_file=$2
dir=$(dirname "$case_file")
name=$(basename "$case_file" .case)
input_kind= input= args=() status= expected_out=
while IFS= read -r line; do
    case $line in
        input:*) read -r input_kind input <<< "${line#input:}" ;;
        args:*) read -r -a args <<< "${line#args:}" ;;
        status:*) status=$(echo ${line#status:}) ;;
        output:*) expected_out=$(echo ${line#output:}) ;;
    esac
done < "$case_file"

cd "$dir" || exit 1
expected_out=${expected_out:-$name.out}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
if [ "$input_kind" = stdin ]; then
    "$tool" "${args[@]}" < "$input" > "$out" 2> "$err"
else
    "$tool" "${args[@]}" "$input" > "$out" 2> "$err"
fi
actual=$?

if [ "${BATCH_UPDATE:-0}" = 1 ]; then
    cp "$out" "$expected_out"
    if [ -s "$err" ]; then cp "$err" "$name.err"; else rm -f "$name.err"; fi
    exit 0
fi

failed=0
if [ "$actual" != "$status" ]; then
    echo "exit status $actual, expected $status"
    failed=1
fi
if ! diff -u "$expected_out" "$out"; then
    echo "standard output differs from $expected_out"
    failed=1
fi
expected_err=/dev/null
[ -f "$name.err" ] && expected_err=$name.err
if ! diff -u "$expected_err" "$err"; then
    echo "standard error differs"
    failed=1
fi
exit $failed
