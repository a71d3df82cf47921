#!/usr/bin/env bash
# The manual pages read cleanly:
#   check_manpages.sh BATCH_TOOL BATCH_PAGE.1.gz [MORE_PAGES.1.gz...]
# - in the batch tool's --help every option keeps two spaces between itself and its
#   text (help2man, like a reader, tells them apart by that);
# - its page, made from --help, lists each option as a tagged paragraph of its own
#   and has the INPUT, OUTPUT, EXIT STATUS and EXAMPLES sections;
# - no paragraph is cut from the one it continues (an indented paragraph starting in
#   lower case follows one that ends with a colon, which introduces it);
# - every page is ASCII troff (a degree sign as \(de), and man renders it without a
#   warning, in UTF-8 and in ASCII, with no "??" left.
set -uo pipefail
tool=$1 batch_page=$2
shift 2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

options=$("$tool" --help | sed -n '/^Options:$/,/^$/p' | grep -E '^  -')
[ -n "$options" ] || fail "--help lists no options"
while IFS= read -r line; do
    [[ $line =~ ^\ \ -[^\ ]+(\ [^\ ]+)?($|\ \ +[^\ ]) ]] || fail "--help runs an option into its text: $line"
done <<< "$options"

troff=$(zcat "$batch_page") || { echo "FAIL: cannot read $batch_page"; exit 1; }
for name in $(sed -E 's/^  (-[^ ,]+).*/\1/' <<< "$options"); do
    tag=$(sed 's/-/\\\\-/g' <<< "$name")
    grep -A1 -x '\.TP' <<< "$troff" | grep -Eq "^\\\\fB$tag(\\\\fR)?( |,|$)" \
        || fail "the page has no tagged paragraph for $name"
done
for section in INPUT OUTPUT "EXIT STATUS" EXAMPLES; do
    grep -qx "\.SH $section" <<< "$troff" || fail "the page has no section $section"
done
cut_off=$(awk '
    /^\.(IP|PP|TP|SH|SS)/ { start = ($0 == ".IP"); next }
    start && /^[a-z]/ && last !~ /:$/ { print FILENAME ": \"" last "\" / \"" $0 "\"" }
    { start = 0; last = $0 }' <<< "$troff")
[ -z "$cut_off" ] || fail "a paragraph cut from the one it continues: $cut_off"

for page in "$batch_page" "$@"; do
    name=$(basename "$page")
    zcat "$page" | LC_ALL=C grep -n '[^[:print:][:space:]]' && fail "$name is not ASCII troff"
    for encoding in UTF-8 ascii; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E "$encoding" -l "$page" 2>&1 > /dev/null)
        [ -z "$warnings" ] || fail "man warns on $name ($encoding): $warnings"
    done
    LC_ALL=C MANWIDTH=80 man -E ascii -l "$page" 2> /dev/null | grep -n '??' && fail "$name shows ??"
done
[ $failed = 0 ] && echo "the manual pages read cleanly"
exit $failed
