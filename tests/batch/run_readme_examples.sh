#!/usr/bin/env bash
# Runs every batch-tool command that README.md shows and checks the files it shows,
# so the README and the shipped examples cannot drift apart:
#   run_readme_examples.sh TOOL SOURCE_DIR
# - Each line of a ```sh block that starts with "build/batch/vapomir-batch" is run
#   from SOURCE_DIR with TOOL in its place. It must end in "# exit status N" and
#   read an examples/NAME.csv; its standard output must equal examples/NAME.out.csv,
#   its standard error must hold the run's summary line alone and its exit status N.
# - Each ```csv block must equal the examples/ file that the paragraph just above
#   it links last.
set -uo pipefail
tool=$1 root=$2
readme=$root/README.md
cd "$root" || exit 1
failed=0 commands=0 blocks=0
fail() {
    echo "README.md:${line_no#0}: $*"
    failed=1
}

run_command() {
    local text=$1
    if [[ ! $text =~ ^build/batch/vapomir-batch\ (.*[^\ ])\ +#\ exit\ status\ ([0-9]+)$ ]]; then
        fail "a batch command must end in \"# exit status N\": $text"
        return
    fi
    local args_text=${BASH_REMATCH[1]} status=${BASH_REMATCH[2]}
    local input
    input=$(grep -o 'examples/[A-Za-z0-9_]*\.csv' <<< "$args_text" | head -n 1)
    if [ -z "$input" ]; then
        fail "a batch command must read an examples/ file: $text"
        return
    fi
    local expected=${input%.csv}.out.csv out err actual
    out=$(mktemp) err=$(mktemp)
    eval "\"\$tool\" $args_text" > "$out" 2> "$err"
    actual=$?
    [ "$actual" = "$status" ] || fail "exit status $actual, README says $status: $text"
    diff -u "$expected" "$out" || fail "output differs from $expected: $text"
    local summary='^[^:]+: [0-9]+ rows?: [0-9]+ completed'
    if [ "$(wc -l < "$err")" != 1 ] || ! grep -q -E "$summary" "$err"; then
        cat "$err"
        fail "standard error is not the summary line alone: $text"
    fi
    rm -f "$out" "$err"
    commands=$((commands + 1))
}

check_block() {
    local file=$1 content=$2
    blocks=$((blocks + 1))
    if [ -z "$file" ]; then
        fail "a csv block without an examples/ link above it"
        return
    fi
    diff -u "$file" <(printf '%s\n' "$content") || fail "the block shown differs from $file"
}

fence= link= block= block_start=0 line_no=0 new_paragraph=1
while IFS= read -r text; do
    line_no=$((line_no + 1))
    if [ -z "$fence" ]; then
        case $text in
            '```'*) fence=${text#\`\`\`} block= block_start=$line_no ;;
            '') new_paragraph=1 ;;
            *)
                [ "$new_paragraph" = 1 ] && link=
                new_paragraph=0
                if [[ $text == *'](examples/'* ]]; then
                    link=$(grep -o '](examples/[^)]*)' <<< "$text" | tail -n 1)
                    link=${link#](} link=${link%)}
                fi ;;
        esac
        continue
    fi
    if [ "$text" = '```' ]; then
        if [ "$fence" = csv ]; then
            line_no=$block_start check_block "$link" "$block"
        fi
        fence= link= new_paragraph=1
        continue
    fi
    case $fence in
        sh) [[ $text == build/batch/vapomir-batch* ]] && run_command "$text" ;;
        csv) block+=${block:+$'\n'}$text ;;
    esac
done < "$readme"

# Guards against a README change that hides the examples from this test.
line_no=0
[ "$commands" -ge 2 ] || fail "found $commands batch commands, expected the daily and monthly examples"
[ "$blocks" -ge 2 ] || fail "found $blocks csv blocks, expected the daily example's input and output"
exit $failed
