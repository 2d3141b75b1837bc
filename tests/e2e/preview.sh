#!/bin/sh
# The preview by mouse, and after a restart: opened by its tool-bar button, it shows what a
# Linux program (xclip) copied; the program closed by its close box keeps it open in the
# registry; started again, the program shows the preview with the clipboard's text, and the
# text of the next copy.
#   preview.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t first 'Premier texte\ncopi\303\251 avant la fermeture\n'
t second 'Second texte\ncopi\303\251 apr\303\250s le red\303\251marrage\n'

# Checks that the preview is shown and holds the text; $2 says when.
expect_preview() {
    if drive preview-visible 10000 2>"$work/err"; then
        ok "$2: the preview is shown"
    else
        fail "$2: $(cat "$work/err")"
    fi
    if drive wait-preview "$1" 10000 2>"$work/err"; then
        ok "$2: the preview holds the copied text"
    else
        fail "$2: $(cat "$work/err")"
    fi
}

start_program
copy "$work/first"
drive press preview-toggle
expect_preview "$(cat "$work/first")" "opened by mouse"
focus_not_on preview-toggle

stop_program
# The registry keeps the preview open (the value's name has a cedilla: matched without it).
stored=$("$run" reg query "$settings\\Options" 2>/dev/null | tr -d '\r' | awk '$1 ~ /^Aper/ { print $2, $3 }')
if [ "$stored" = "REG_DWORD 0x1" ]; then ok "the registry keeps the preview open"; else fail "the registry holds the preview's setting [$stored]"; fi

start_program
expect_preview "$(cat "$work/first")" "after a restart, the clipboard's text"
copy "$work/second"
expect_preview "$(cat "$work/second")" "after a restart, the next copy"

e2e_finish
