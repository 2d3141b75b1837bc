#!/bin/sh
# The undo keeps the whole clipboard content, as another program put it, every format byte for
# byte: a text with its HTML and rich-text forms comes back whole after button 1 and the undo
# by mouse. A picture, a list of files, or nothing at all put on the clipboard by another program
# is swapped with the text result by the undo, and comes back exactly by a second undo.
# The clipboard is compared in dumps of every format (its number, name, size and hash).
#   undo.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The text result of button 1 on the rich content's text (as the program's side holds it).
printf 'Bonjour \303\240 tous,\r\nvoici le texte.\r\n' > "$work/result-text"

# Checks that the clipboard comes to be as in the dump file; $2 says what was done.
expect_dump() {
    if drive same-as "$1" 10000 > "$work/diff"; then
        ok "$2"
    else
        fail "$2:"
        sed 's/^/    /' "$work/diff"
    fi
}

start_program

drive put-rich
drive save-dump "$work/rich"
for format in CF_UNICODETEXT 'HTML Format' 'Rich Text Format'; do
    grep -q "	$format	" "$work/rich" || fatal "the rich content was not put: no $format in $(cat "$work/rich")"
done
drive press remove-quote-marks
for _ in $(seq 50); do
    drive text > "$work/text" 2>/dev/null || true
    cmp -s "$work/text" "$work/result-text" && break
    sleep 0.2
done
cmp -s "$work/text" "$work/result-text" || fatal "button 1 by mouse on the rich content gives [$(cat "$work/text")]"
ok "button 1 by mouse on the rich content"
drive save-dump "$work/result"
drive press undo
expect_dump "$work/rich" "the undo by mouse gives back the text, its HTML and its rich text, every format byte for byte"

# Over another program's content of another kind, the undo brings the text result, a second
# undo that content.
for kind in image files empty; do
    drive put-$kind
    drive save-dump "$work/$kind"
    drive press undo
    expect_dump "$work/result" "the undo by mouse over the $kind content gives back the text result"
    drive press undo
    expect_dump "$work/$kind" "a second undo by mouse gives back the $kind content exactly"
done

e2e_finish
