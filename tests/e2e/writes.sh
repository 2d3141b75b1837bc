#!/bin/sh
# Each click writes the clipboard once: each of the eight operations, the custom button with
# every operation chosen in its menu, the undo; in the automatic mode, a copy by another program
# is written over once. Another program, tessarel-write-counter, hears the news of each change
# of the clipboard, one news a change, and whether the content then carries the program's mark.
# It takes a checkpoint once the program is at rest before the click, and another once the
# result is there and the program is at rest again: between the two it must hear of exactly one
# change, the program's write (two in the automatic mode: the copy, then the write).
# The text copied before each click (by a Linux program, xclip) is quoted, with line breaks,
# soft breaks, HTML entities, quoted-printable codes and accented letters: every operation
# changes it.
#   writes.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe> <tessarel-write-counter.exe>
set -eu
. "$(dirname "$0")/lib.sh"
[ $# -eq 4 ] || { echo "usage: writes.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe> <tessarel-write-counter.exe>" >&2; exit 2; }
e2e_init "$@"
counter=$4
counter_pid=

# The counter is ended with the rest.
writes_cleanup() {
    if [ -n "$counter_pid" ]; then
        kill "$counter_pid" 2>/dev/null || true
        wait "$counter_pid" 2>/dev/null || true
    fi
    e2e_cleanup
}
trap writes_cleanup EXIT

# Starts the counter and waits until it listens.
start_counter() {
    "$run" "$counter" "$work/checkpoint" > "$work/changes" 2>&1 &
    counter_pid=$!
    for _ in $(seq 150); do
        grep -q '^listening' "$work/changes" 2>/dev/null && return 0
        kill -0 "$counter_pid" 2>/dev/null || break
        sleep 0.2
    done
    fatal "the counter does not listen to the clipboard: $(cat "$work/changes")"
}

# Takes a checkpoint: once the counter has printed it, it has printed the news of every change
# made before. The news since the checkpoint before go to $work/news.
checkpoint() {
    before=$(grep -c '^checkpoint$' "$work/changes" || true)
    : > "$work/checkpoint"
    for _ in $(seq 150); do
        [ "$(grep -c '^checkpoint$' "$work/changes" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(grep -c '^checkpoint$' "$work/changes" || true)" -gt "$before" ] ||
        fatal "the counter takes no checkpoint: $(cat "$work/changes")"
    awk -v n="$before" '/^checkpoint$/ { seen++; next } seen == n' "$work/changes" > "$work/news"
}

# Waits until the program's side of the clipboard no longer holds the file's text.
program_side_leaves() {
    for _ in $(seq 100); do
        drive text 2>/dev/null | tr -d '\r' > "$work/out" || true
        cmp -s "$work/out" "$1" || return 0
        sleep 0.1
    done
    return 1
}

# Checks the news since the checkpoint before: $1 changes in all, the last one the program's
# write. $2 says what was done.
expect_news() {
    count=$(wc -l < "$work/news")
    last=$(tail -n 1 "$work/news")
    if [ "$count" -eq "$1" ] && { [ "$1" -eq 0 ] || [ "${last#* }" = own ]; }; then
        if [ "$1" -eq 0 ]; then ok "$2: no write"; else ok "$2: one write, the program's"; fi
    else
        fail "$2: the clipboard changed $count time(s), not $1; the news heard: $(tr '\n' ' ' < "$work/news")"
    fi
}

t in '> Bonjour &agrave; tous, l'"'"'&eacute;t&eacute; arrive =E0 grands pas et la r=\n> \303\251ponse est pr\303\252te.\n'

copy "$work/in"
start_program
start_counter

# Clicks the button on the text, once the clipboard holds it and the program is at rest, and
# hears the news until the click's result is there and the program is at rest again: one
# change, the program's write.
click_once() {  # button, what it is
    copy "$work/in"
    settle
    checkpoint
    drive press "$1"
    program_side_leaves "$work/in" || fail "$2: the clipboard still holds the text"
    settle
    checkpoint
    expect_news 1 "$2"
}

n=0
for button in remove-quote-marks remove-line-breaks remove-soft-breaks decode-html-entities decode-quoted-printable strip-eight-bit reformat-paragraphs add-quote-marks; do
    n=$((n + 1))
    click_once $button "button $n ($button)"
done

# The custom button, each of the eight operations clicked in its menu: those that another one
# chosen performs already are left out, and none of the clicks in the menu writes.
settle
checkpoint
a=$(printf '\303\240') e=$(printf '\303\251') g=$(printf '\303\250')
for item in "Supprimer les signes > paragraphes" "Supprimer tous les retours $a la ligne" \
    "Supprimer les signes = de fin de ligne" "Remplacer les caract${g}res HTML cod${e}s" \
    "Remplacer les caract${g}res Quoted P." "Remplacer tous les caract${g}res 8 bits" \
    "Reformater les lignes $a 72 caract${g}res" "Rajouter un signe > aux paragraphes"; do
    choose "$item"
done
if drive hint custom "Effectue l'op${e}ration du bouton  4 + 5 + 6 + 7 + 8" 5000; then
    ok "the custom button runs operations 4, 5, 6, 7 and 8, which do the work of all eight"
else
    fail "the custom button does not run operations 4, 5, 6, 7 and 8"
fi
settle
checkpoint
expect_news 0 "choosing in the menu"
click_once custom "the custom button"
drive text | tr -d '\r' > "$work/custom"

# The undo: the text comes back.
settle
checkpoint
drive press undo
program_side_becomes "$work/in" || fail "the undo gives [$(cat "$work/out")] instead of [$(cat "$work/in")]"
settle
checkpoint
expect_news 1 "the undo"

# The automatic mode: a copy by a Linux program, one write over it. Wine's bridge brings an X
# program's copy as one change when an X program held the clipboard before (as two when a
# Windows program did): the copy before the mode is chosen makes it so.
copy "$work/custom"
choose "Activer les options automatiquement"
settle
checkpoint
copy_only "$work/in"
program_side_becomes "$work/custom" || fail "the automatic mode gives [$(cat "$work/out")] instead of [$(cat "$work/custom")]"
settle
checkpoint
expect_news 2 "a copy in the automatic mode"

e2e_finish
