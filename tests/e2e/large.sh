#!/bin/sh
# A 20 MB text with the preview open, by real clicks: the preview shows the text's start and its
# size at once, the window keeps answering while an operation works on the whole text, and the
# clipboard then holds the whole result; the undo gives the whole copy back.
#   large.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# 20 MB of quoted lines, and the same without their quote marks.
awk 'BEGIN { for (n = 1; n <= 345000; ++n) printf "> Ligne %d du long message, avec des mots \303\251crits ici.\n", n }' \
    > "$work/big"
sed 's/^> //' "$work/big" > "$work/unquoted"
# Its size as the preview gives it: megabytes of 1024 x 1024 bytes in UTF-8, one decimal.
size=$(wc -c < "$work/big" | awk '{ t = int(($1 * 10 + 524288) / 1048576); printf "%d,%d", t / 10, t % 10 }')

start_program
drive press preview-toggle
drive put-text "$work/big" || fatal "could not put the large text"
notice=$(printf '(aper\303\247u limit\303\251 : %s Mo au total)' "$size")
if drive wait-preview "$notice" 20000 2>"$work/err"; then
    ok "the preview shows the start of the large text and its size"
else
    fail "the preview of the large text: $(cat "$work/err")"
fi
drive wait-preview "> Ligne 4000 du long message" 1000 >/dev/null 2>&1 && ok "the preview shows the text's first lines" ||
    fail "the preview does not show the text's first lines"
if drive wait-preview "> Ligne 344999 du long message" 500 >/dev/null 2>&1; then
    fail "the preview holds the whole large text"
fi

drive press remove-quote-marks
if drive answers 2000 2>"$work/err"; then ok "the window answers while the operation works"; else fail "$(cat "$work/err")"; fi
# The clipboard comes to hold the whole result.
if program_side_becomes "$work/unquoted" 200; then ok "the quote marks are gone from the whole large text"; else fail "the clipboard does not hold the whole result"; fi
drive wait-preview "Ligne 1 du long message" 10000 >/dev/null 2>&1 && ok "the preview shows the result" ||
    fail "the preview does not show the result"
drive press undo
if program_side_becomes "$work/big" 200; then ok "the undo gives the whole large text back"; else fail "the undo does not give the whole text back"; fi
e2e_finish
