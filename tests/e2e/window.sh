#!/bin/sh
# The window's other buttons by mouse: staying in front of the other windows, on and off; the
# preview's font; the About box, closed by its OK button and by Escape; the help, which closes
# with the window. The two settings are kept in the registry and back after a restart.
#   window.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t text 'Un texte pour la fen\303\252tre\n'
about='A propos de...'

start_program
copy "$work/text"

# In front of the others: off at first, on by a click.
drive not-topmost 2000 && ok "at first the window is an ordinary one" || fail "at first the window stays in front"
drive press stay-on-top
drive topmost 5000 && ok "the stay-on-top button by mouse keeps the window in front" ||
    fail "the stay-on-top button by mouse leaves the window an ordinary one"
focus_not_on stay-on-top

# The preview's font: its button works with the preview open.
drive press preview-toggle
drive preview-visible 10000 || fatal "the preview does not open"
drive wait-preview "$(cat "$work/text")" 10000 || fatal "the preview does not show the text"
before=$(drive preview-hash)
drive press font
changed=
for _ in $(seq 50); do
    [ "$(drive preview-hash)" != "$before" ] && { changed=1; break; }
    sleep 0.1
done
[ -n "$changed" ] && ok "the font button by mouse changes the preview's font" ||
    fail "the font button by mouse leaves the preview as it was"
focus_not_on font

# The About box: its OK button and Escape close it.
drive press about
drive wait-dialog "$about" 10000 || fatal "the About button opens no About box"
ok "the About button by mouse opens the About box"
drive press-dialog "$about" OK
drive gone-dialog "$about" 5000 && ok "the About box's OK button by mouse closes it" ||
    fatal "the About box's OK button by mouse leaves it open"
drive press about
drive wait-dialog "$about" 10000 || fatal "the About button opens no About box the second time"
drive keys Escape
drive gone-dialog "$about" 5000 && ok "Escape closes the About box" || fatal "Escape leaves the About box open"

# The help, which closes with the window.
help=
if [ -f "$(dirname "$exe")/Tessarel.chm" ]; then
    drive press help
    if drive wait-title "Aide de Tessarel" 20000; then
        ok "the help button by mouse opens the help"
        help=1
    else
        fail "the help button by mouse opens no help"
    fi
else
    echo "skipped: no Tessarel.chm beside the program, the help button is not checked"
fi

# Closed by its close box, with the help.
if drive close 10000; then
    ok "the close box closes the window"
    wait "$program" 2>/dev/null || true
    program=
else
    fail "the close box leaves the window open"
    stop_program
fi
if [ -n "$help" ]; then
    drive gone-title "Aide de Tessarel" 10000 && ok "the help closes with the window" || fail "the help stays open"
fi
top=$(setting Options TopMost)
font=$(setting Options Police)
[ "$top" = "REG_DWORD 0x1" ] && ok "the registry keeps the window in front" || fail "the registry holds TopMost [$top]"
[ "$font" = "REG_DWORD 0x1" ] && ok "the registry keeps the preview's other font" || fail "the registry holds Police [$font]"

start_program
drive topmost 5000 && ok "after a restart the window is in front" || fail "after a restart the window is an ordinary one"
drive press stay-on-top
drive not-topmost 5000 && ok "the stay-on-top button by mouse makes it an ordinary window again" ||
    fail "the stay-on-top button by mouse leaves the window in front"

e2e_finish
