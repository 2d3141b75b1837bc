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
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

printf '> premi\303\250re ligne \303\251t\303\251\n> deuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200\n' > "$work/in"
printf 'premi\303\250re ligne \303\251t\303\251\ndeuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200\n' > "$work/expected"
# xclip stays to serve the copy: it must not hold the test's output open.
xclip -selection clipboard -i "$work/in" >/dev/null 2>&1

start_program
drive press preview-toggle
drive wait-preview "$(printf '> deuxi\303\250me \342\206\222 \305\202\303\263d\305\272 \360\237\230\200')" 10000
# Checks that the clipboard, read by xclip, comes to hold the file $1's text; stops the test
# naming $2 when it does not.
wait_clipboard() {
    clipboard_becomes "$1" 100 || fatal "$2 left [$(cat "$work/out")] instead of [$(cat "$1")]"
}
drive press remove-quote-marks
wait_clipboard "$work/expected" "the click on the quote-removal button"
drive wait-preview "$(printf 'premi\303\250re ligne \303\251t\303\251\ndeuxi\303\250me')" 10000
ok "quote marks removed, every character intact"

# The help opens in the system's viewer, and closes with the window.
if [ -f "$(dirname "$exe")/Tessarel.chm" ]; then
    drive press help
    drive wait-title "Aide de Tessarel" 20000
    ok "the help opens"
fi

# The automatic mode: RemoveQuoteMarks chosen and the mode on, as the menu would store them.
stop_program
drive gone-title "Aide de Tessarel" 10000
"$run" reg add "$settings\\Bouton Perso" /v Option01 /t REG_DWORD /d 1 /f >/dev/null
"$run" reg add "$settings\\Bouton Perso" /v Option09 /t REG_DWORD /d 1 /f >/dev/null
# The mode also runs once on what the clipboard holds when the program starts: that run is
# awaited, so that the copy below cannot race with its write-back.
printf '> d\303\251marrage\n' > "$work/start-in"
printf 'd\303\251marrage\n' > "$work/start-expected"
xclip -selection clipboard -i "$work/start-in" >/dev/null 2>&1
start_program
wait_clipboard "$work/start-expected" "the automatic mode at start-up"
xclip -selection clipboard -i "$work/in" >/dev/null 2>&1
wait_clipboard "$work/expected" "the automatic mode"
drive press undo
wait_clipboard "$work/in" "the click on the undo"
ok "automatic mode: unquoted by itself, and the undo gives the copy back"
e2e_finish
