#!/bin/sh
# The filter as a process: what it reads, writes and exits with.
# usage: filter_process.sh TESSAREL SAMPLES_DIR
set -u
tessarel=$1
samples=$2
failures=0
passes=0
check() {  # name, expected, actual
    if [ "$2" = "$3" ]; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $1: expected [$2], got [$3]"; fi
}
# A program that cannot run here at all (status 77 from the emulator) is skipped.
"$tessarel" --help > /dev/null 2>&1 < /dev/null
[ $? -eq 77 ] && { echo "skipped: the filter cannot run on this machine"; exit 77; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '> a\r\n> b' | "$tessarel" remove-quote-marks > "$tmp/out"
check "status of a run" 0 $?
check "output of a run" "$(printf 'a\r\nb' | od -An -c)" "$(od -An -c < "$tmp/out")"

printf 'x' | "$tessarel" bogus > "$tmp/out" 2> "$tmp/err"
check "usage status" 2 $?
check "no output on a usage error" 0 "$(wc -c < "$tmp/out")"
grep -q 'bogus' "$tmp/err"; check "message names the operation" 0 $?

printf 'ab\000cd' | "$tessarel" strip-eight-bit > "$tmp/out" 2> "$tmp/err"
check "input status" 1 $?
check "no output on an input error" 0 "$(wc -c < "$tmp/out")"
grep -q "l'octet 2" "$tmp/err"; check "message names the offset" 0 $?

"$tessarel" strip-eight-bit <&- > /dev/null 2> /dev/null
check "closed input" 1 $?
"$tessarel" strip-eight-bit < "$tmp" > /dev/null 2> "$tmp/err"
check "input that is a folder" 1 $?

if [ -w /dev/full ]; then
    printf 'abc' | "$tessarel" strip-eight-bit > /dev/full 2> "$tmp/err"
    check "unwritable output" 1 $?
fi

"$tessarel" --help > "$tmp/out" < /dev/null
check "help status" 0 $?

"$tessarel" reformat-paragraphs < "$samples/message.txt" > "$tmp/out"
check "sample status" 0 $?
check "sample lines fit 72 columns" 0 "$(tr -d '\r' < "$tmp/out" | awk 'length > 72' | wc -l)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
