#!/bin/sh
# The program driven from outside by real clicks, end to end: a Linux program (xclip) copies a
# quoted message
# with accented and non-Windows-1252 characters; the program's preview, opened by a click, shows
# it; a click on the quote-removal button turns it into the unquoted text, which xclip then reads
# back intact.
# The help opens in the system's help viewer and closes with the window. Then, with the
# automatic mode set to remove quote marks, the same copy comes back unquoted by
# itself (after its run on what the clipboard held at start-up), and one click on the undo
# gives the copied text back. The settings of the test prefix are wiped.
#   gui_e2e.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
run=$1 exe=$2 drive=$3
command -v xclip >/dev/null || { echo "skipped: xclip is missing"; exit 77; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi
status=0
"$run" "$drive" rect >/dev/null 2>&1 || status=$?
[ "$status" = 77 ] && { echo "skipped: this machine cannot run $exe"; exit 77; }
if [ "$status" = 0 ]; then
    echo "another copy of the program is running on this display" >&2
    exit 1
fi

work=$(mktemp -d)
program=
stop_program() {
    if [ -n "$program" ]; then
        # By its close box; ended by force only when something keeps it from closing.
        "$run" "$drive" close 10000 >/dev/null 2>&1 || "$run" taskkill /f /im Tessarel.exe >/dev/null 2>&1 || true
        wait "$program" 2>/dev/null || true
        program=
    fi
}
settings='HKCU\Software\Vandrell\Tessarel'
cleanup() {
    stop_program
    "$run" reg delete "$settings" /f >/dev/null 2>&1 || true
    "$run" --wait
    rm -rf "$work"
}
"$run" reg delete "$settings" /f >/dev/null 2>&1 || true
trap cleanup EXIT

printf '> premi\303\250re ligne \303\251t\303\251\n> deuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200\n' > "$work/in"
printf 'premi\303\250re ligne \303\251t\303\251\ndeuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200\n' > "$work/expected"
# xclip stays to serve the copy: it must not hold the test's output open.
xclip -selection clipboard -i "$work/in" >/dev/null 2>&1

"$run" "$exe" &
program=$!
"$run" "$drive" wait-window 30000
"$run" "$drive" press preview-toggle
"$run" "$drive" wait-preview "$(printf '> deuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200')" 10000
# Waits until the clipboard, read by xclip, holds the file $1's text; fails naming $2.
# X programs take lines ending in LF alone.
wait_clipboard() {
    for _ in $(seq 100); do
        xclip -selection clipboard -o 2>/dev/null | tr -d '\r' > "$work/out" || true
        cmp -s "$work/out" "$1" && return 0
        sleep 0.2
    done
    echo "$2 left:"; cat "$work/out"
    echo "instead of:"; cat "$1"
    exit 1
}
"$run" "$drive" press remove-quote-marks
wait_clipboard "$work/expected" "the click on the quote-removal button"
"$run" "$drive" wait-preview "$(printf 'premi\303\250re ligne \303\251t\303\251\ndeuxi\303\250me')" 10000
echo "quote marks removed, every character intact"

# The help opens in the system's viewer, and closes with the window.
if [ -f "$(dirname "$exe")/Tessarel.chm" ]; then
    "$run" "$drive" press help
    "$run" "$drive" wait-title "Aide de Tessarel" 20000
    echo "the help opens"
fi

# The automatic mode: RemoveQuoteMarks chosen and the mode on, as the menu would store them.
stop_program
"$run" "$drive" gone-title "Aide de Tessarel" 10000
"$run" reg add "$settings\\Bouton Perso" /v Option01 /t REG_DWORD /d 1 /f >/dev/null
"$run" reg add "$settings\\Bouton Perso" /v Option09 /t REG_DWORD /d 1 /f >/dev/null
# The mode also runs once on what the clipboard holds when the program starts: that run is
# awaited, so that the copy below cannot race with its write-back.
printf '> d\303\251marrage\n' > "$work/start-in"
printf 'd\303\251marrage\n' > "$work/start-expected"
xclip -selection clipboard -i "$work/start-in" >/dev/null 2>&1
"$run" "$exe" &
program=$!
"$run" "$drive" wait-window 30000
wait_clipboard "$work/start-expected" "the automatic mode at start-up"
xclip -selection clipboard -i "$work/in" >/dev/null 2>&1
wait_clipboard "$work/expected" "the automatic mode"
"$run" "$drive" press undo
wait_clipboard "$work/in" "the click on the undo"
echo "automatic mode: unquoted by itself, and the undo gives the copy back"
