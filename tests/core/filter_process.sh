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

# The name the usage gives the program: the Windows build runs through tessarel-cli.sh.
name=$(basename "$tessarel" .sh)
# The filter's version: the first three numbers of the project's.
version=$(sed -n 's/^project(Tessarel VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$samples/../CMakeLists.txt")
bytes() { od -An -c; }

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

# The reasons of system errors are said in French; where they come from the system's own error
# numbers (the native build), each is checked.
native=$([ "$name" = tessarel ] && echo yes)
said() {  # name, words the message holds (a printf format)
    if [ "$native" = yes ]; then
        grep -qF "$(printf "$2")" "$tmp/err"; check "$1" 0 $?
    fi
}
"$tessarel" strip-eight-bit <&- > /dev/null 2> "$tmp/err"
check "closed input" 1 $?
said "closed input, in French" "lecture de l'entr\303\251e impossible : flux ferm\303\251"
printf 'abc' | "$tessarel" strip-eight-bit >&- 2> "$tmp/err"
check "closed output" 1 $?
said "closed output, in French" "\303\251criture de la sortie impossible : flux ferm\303\251"
"$tessarel" strip-eight-bit < "$tmp" > /dev/null 2> "$tmp/err"
check "input that is a folder" 1 $?
said "input that is a folder, in French" "lecture de l'entr\303\251e impossible : c'est un dossier"
"$tessarel" strip-eight-bit "$tmp" > /dev/null 2> "$tmp/err"
check "FILE that is a folder" 1 $?
said "FILE that is a folder, in French" "c'est un dossier"

if [ -w /dev/full ]; then
    printf 'abc' | "$tessarel" strip-eight-bit > /dev/full 2> "$tmp/err"
    check "unwritable output" 1 $?
    said "full disk, in French" "\303\251criture de la sortie impossible : disque plein"
fi

# A reader that goes away before the end: status 1 and the line that says so.
i=0
while [ $i -lt 4000 ]; do echo "> une ligne de texte assez longue pour remplir le tube"; i=$((i + 1)); done > "$tmp/long"
{ "$tessarel" add-quote-marks "$tmp/long" 2> "$tmp/err"; echo $? > "$tmp/status"; } | head -c 1 > /dev/null
check "reader gone" 1 "$(cat "$tmp/status")"
said "reader gone, in French" "tube ferm\303\251 par le programme qui le lisait"

"$tessarel" --help > "$tmp/out" < /dev/null
check "help status" 0 $?

# Help and version: on standard output, with status 0 and nothing on standard error.
for option in -h --help; do
    "$tessarel" "$option" > "$tmp/out" 2> "$tmp/err" < /dev/null
    check "$option status" 0 $?
    check "$option names the program" "$(printf 'usage : %s OP\303\211RATION [options] [FICHIER]' "$name")" \
        "$(head -n 1 "$tmp/out")"
    check "$option writes no error" 0 "$(wc -c < "$tmp/err")"
done
grep -q '^  8  add-quote-marks ' "$tmp/out"; check "usage numbers the operations" 0 $?
"$tessarel" strip-eight-bit --version > "$tmp/out" 2> "$tmp/err" < /dev/null
check "version status" 0 $?
check "version is the project's" "tessarel $version" "$(cat "$tmp/out")"
check "version writes no error" 0 "$(wc -c < "$tmp/err")"

"$tessarel" reformat-paragraphs < "$samples/message.txt" > "$tmp/out"
check "sample status" 0 $?
check "sample lines fit 72 columns" 0 "$(tr -d '\r' < "$tmp/out" | awk 'length > 72' | wc -l)"

# The sample message with LF line ends gives the results of its CR LF form with LF line ends:
# the soft break inside its quoted paragraph takes the next line's "> " with it, and the breaks
# that the reformatting writes take the input's form.
tr -d '\r' < "$samples/message.txt" > "$tmp/lf.txt"
for operation in decode-quoted-printable remove-soft-breaks "chain 5,7,8"; do
    # shellcheck disable=SC2086
    "$tessarel" $operation < "$tmp/lf.txt" > "$tmp/lf.out"
    # shellcheck disable=SC2086
    "$tessarel" $operation < "$samples/message.txt" | tr -d '\r' > "$tmp/crlf.out"
    cmp -s "$tmp/lf.out" "$tmp/crlf.out"; check "LF sample, $operation: the CR LF result with LF" 0 $?
    check "LF sample, $operation: no CR" 0 "$(tr -cd '\r' < "$tmp/lf.out" | wc -c)"
done
"$tessarel" decode-quoted-printable < "$tmp/lf.txt" | grep -qF "$(printf "du budget de l'ann\303\251e prochaine et des")"
check "LF sample: the soft break takes the next line's quote marks" 0 $?
"$tessarel" chain 5,7,8 < "$tmp/lf.txt" | sed -n 4p > "$tmp/line"
check "LF sample: chain 5,7,8 rewraps the joined paragraph" \
    "$(printf "> de l'ann\303\251e prochaine et des travaux de la salle des f\303\252tes, qui")" "$(cat "$tmp/line")"

# Files are named relative to the folder, which the Windows build under Wine sees as well.
cd "$tmp" || exit 1
printf '> a\r\n> b' > in
"$tessarel" remove-quote-marks in > out 2> err
check "FILE status" 0 $?
check "FILE is read" "$(printf 'a\r\nb' | bytes)" "$(bytes < out)"
"$tessarel" remove-quote-marks - < in > out
check "- is standard input" "$(printf 'a\r\nb' | bytes)" "$(bytes < out)"

"$tessarel" remove-quote-marks missing.txt > out 2> err
check "missing file status" 1 $?
check "no output for a missing file" 0 "$(wc -c < out)"
grep -q 'missing\.txt' err; check "message names the missing file" 0 $?

# The README's example: UTF-8 by default, Windows-1252 on demand.
printf '> caf=E9 cr=E8me\r\n' | "$tessarel" chain 1,5 > out
check "UTF-8 output" "$(printf 'caf\303\251 cr\303\250me\r\n' | bytes)" "$(bytes < out)"
printf '> caf=E9 cr=E8me\r\n' | "$tessarel" chain 1,5 --encoding windows-1252 > out
check "Windows-1252 output" "$(printf 'caf\351 cr\350me\r\n' | bytes)" "$(bytes < out)"
printf 'caf\351' | "$tessarel" strip-eight-bit --encoding=CP1252 > out
check "Windows-1252 input" cafe "$(cat out)"

# -o: the whole result, longer than the pieces a last stage is written in, and nothing on
# standard output; a shorter result then replaces it entirely.
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "> ligne %d du message\r\n", i }' > big
for operation in add-quote-marks reformat-paragraphs; do
    "$tessarel" "$operation" big > expected
    "$tessarel" "$operation" big -o result > out 2> err
    check "-o status ($operation)" 0 $?
    check "-o writes nothing on standard output ($operation)" 0 "$(wc -c < out)"
    cmp -s expected result; check "-o writes the whole result ($operation)" 0 $?
done
printf 'a' | "$tessarel" strip-eight-bit --output=result
check "-o replaces the whole file" a "$(cat result)"
printf 'b' | "$tessarel" strip-eight-bit --output result -o -  > out
check "-o - is standard output" b "$(cat out)"
"$tessarel" remove-quote-marks in -o in
check "-o can replace the input" "$(printf 'a\r\nb' | bytes)" "$(bytes < in)"
printf 'a' | "$tessarel" strip-eight-bit -o no-folder/result 2> err
check "-o in a missing folder" 1 $?
grep -q 'no-folder/result' err; check "message names the output" 0 $?
printf 'a' | "$tessarel" strip-eight-bit -o in/result 2> "$tmp/err"
check "-o under a file" 1 $?
said "-o under a file, in French" "un \303\251l\303\251ment du chemin n'est pas un dossier"

# A name is shown with its control characters and the bytes that are not UTF-8 escaped: the
# message stays one line of UTF-8. (Only the native build gets a byte that is not UTF-8 as it is.)
"$tessarel" strip-eight-bit "$(printf 'no\nsuch\tfile')" > out 2> err
check "odd name: status" 1 $?
check "odd name: one line" 1 "$(wc -l < err)"
grep -qF 'no\nsuch\tfile' err; check "odd name: escaped" 0 $?
if [ "$native" = yes ]; then
    "$tessarel" strip-eight-bit "$(printf 'caf\351\033')" > out 2> err
    grep -qF 'caf\xE9\x1B' err; check "name that is not UTF-8: escaped" 0 $?
    if command -v iconv > /dev/null; then
        iconv -f UTF-8 -t UTF-8 < err > /dev/null 2>&1; check "name that is not UTF-8: the message is UTF-8" 0 $?
    fi
fi
rm -f big expected result

# On any error, -o leaves the target as it was and no file behind.
untouched() {  # name, status, input (a printf format), arguments
    label=$1 status=$2 input=$3
    shift 3
    printf 'old' > target
    : > out
    : > err
    before=$(ls -A)
    printf "$input" | "$tessarel" "$@" -o target > out 2> err
    check "$label: status" "$status" $?
    check "$label: target untouched" old "$(cat target)"
    check "$label: no file left behind" "$before" "$(ls -A)"
    check "$label: nothing on standard output" 0 "$(wc -c < out)"
}
untouched "NUL byte" 1 'a\000b' strip-eight-bit
untouched "missing input" 1 '' strip-eight-bit missing.txt
untouched "unknown encoding" 2 'a' strip-eight-bit --encoding latin-9
grep -q 'latin-9' err; check "message names the unknown encoding" 0 $?
untouched "invalid UTF-8" 1 'ok \351t\351' strip-eight-bit
grep -q "l'octet 3" err; check "message names the offset of invalid UTF-8" 0 $?
grep -q -- '--encoding windows-1252' err; check "message suggests Windows-1252" 0 $?

# Memory: running out of it ends like any other failure, with one French line, status 1 and
# nothing on standard output. Skipped where the filter cannot start under a small limit of
# address space at all (a sanitizer's shadow memory, an emulator).
if (ulimit -v 16384 && "$tessarel" --version) > /dev/null 2>&1; then
    awk 'BEGIN { for (i = 0; i < 600000; i++) printf "une ligne de texte ordinaire, num\303\251ro %d\r\n", i }' > big
    (ulimit -v 16384 && exec "$tessarel" strip-eight-bit big) > out 2> err
    check "out of memory: status" 1 $?
    check "out of memory: nothing on standard output" 0 "$(wc -c < out)"
    check "out of memory: one line" 1 "$(wc -l < err)"
    grep -qF "$(printf 'm\303\251moire insuffisante')" err; check "out of memory: said in French" 0 $?

    # The text is held in about its own size, however many of its characters Windows-1252 lacks,
    # and the stages that lengthen it are written as they are made: under 64 MB of address space,
    # that text with an emoji goes through the operations that cost the most, and a quote symbol
    # of 100,000 characters goes before 3,000 lines (300 MB of output).
    printf '\360\237\230\200\r\n' >> big
    for operation in strip-eight-bit "reformat-paragraphs --width 1" "chain 1,2,3,4,5,6,7,8"; do
        # shellcheck disable=SC2086
        (ulimit -v 65536 && exec "$tessarel" $operation big) > out 2> err
        check "$operation under 64 MB: status" 0 $?
        # shellcheck disable=SC2086
        "$tessarel" $operation big | cmp -s - out; check "$operation under 64 MB: the whole result" 0 $?
    done
    awk 'BEGIN { for (i = 0; i < 3000; i++) print "" }' > lines
    symbol=$(printf '%0100000d' 0)
    { (ulimit -v 65536 && exec "$tessarel" add-quote-marks --quote-symbol "$symbol" lines) 2> err; echo $? > status; } |
        wc -c > count
    check "long symbol under 64 MB: status" 0 "$(cat status)"
    check "long symbol under 64 MB: the whole result" $((3001 * 100000 + 3000)) "$(cat count)"
    rm -f big out lines
else
    echo "skipped: the memory checks (the filter cannot start under a limit of address space here)"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
