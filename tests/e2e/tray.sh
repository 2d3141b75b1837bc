#!/bin/sh
# The notification icon and the system-wide shortcuts, used as a person uses them:
# - a shortcut that another program holds at the start is said in the status bar and under its
#   field in the settings dialog; the program runs on, and takes another one typed in the field;
# - the icon shows, plain, then with the automatic mode's badge once its menu's "Mode
#   automatique" is clicked, and plain again once the automatic mode's shortcut pauses it; the
#   menu runs an operation;
# - "transform and paste", struck while another program's edit field has the focus, pastes the
#   text as it is with a balloon that says so while nothing is chosen, then runs the custom
#   chain on the clipboard and pastes the result there;
# - kept in the notification area, the close box hides the window; a left click on the icon
#   shows it, another hides it; so does the minimise box; a second start shows the hidden window;
#   the settings are kept when the session ends; the icon comes back when the taskbar is made
#   anew; "Quitter" ends the
#   program, which keeps its settings.
#   tray.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

taken=$(printf 'Ce raccourci est d\303\251j\303\240 utilis\303\251 par un autre programme')

# Waits until the icon shows the look ($1: plain or badge); $2 says what was done.
expect_look() {
    for _ in $(seq 30); do
        find_icon && [ "$icon_look" = "$1" ] && { ok "$2: the icon is $1"; return 0; }
        sleep 0.2
    done
    fail "$2: the icon is ${icon_look:-not there}, not $1"
}

# Clicks an item of the icon's menu, opened by a right click on the icon.
tray_menu() {
    drive rclick-at "$icon_x" "$icon_y"
    drive wait-menu 5000 || fatal "a right click on the notification icon opens no menu"
    drive press-menu "$1" || fatal "the icon's menu has no item \"$1\" to click"
    drive gone-menu 5000 || fatal "the menu stays open after a click on \"$1\""
}

# Another program holds the automatic mode's shortcut from before the start.
drive hold-shortcut Win+Alt+A 120000 > "$work/held" &
holder=$!
for _ in $(seq 50); do
    grep -q held "$work/held" 2>/dev/null && break
    sleep 0.2
done
grep -q held "$work/held" || fatal "the driver cannot hold Win+Alt+A"

start_program
expect_look plain "at the start"
find_icon || fatal "the program shows no notification icon"
if drive status-shows "Win+Alt+A : $taken" 5000; then
    ok "the status bar says that another program holds Win+Alt+A"
else
    fail "the status bar does not say that Win+Alt+A is taken: [$(drive status)]"
fi

# The settings dialog says it under the field; another shortcut is typed in its place, the
# notification area kept.
drive press settings
drive wait-dialog Tessarel 5000 || fatal "the settings button opens no dialog"
if drive wait-dialog-text Tessarel 111 "$taken" 3000; then
    ok "the dialog says that the automatic mode's shortcut is taken"
else
    fail "the dialog says [$(drive dialog-text Tessarel 111)] under the automatic mode's shortcut"
fi
drive wait-dialog-text Tessarel 109 "" 1000 && ok "nothing said under the free shortcut" ||
    fail "the dialog says [$(drive dialog-text Tessarel 109)] under Win+Alt+V"
# While the dialog is open, the icon's right click brings it forward and opens no menu.
drive rclick-at "$icon_x" "$icon_y"
if drive wait-menu 1500 2>/dev/null; then
    fail "the icon's menu opens while the settings dialog is open"
    drive keys Escape
else
    ok "while the settings dialog is open, the icon opens no menu"
fi
drive press-dialog Tessarel 110
drive keys Win+Alt+S
if drive wait-dialog-text Tessarel 110 "Win+Alt+S" 3000 && drive wait-dialog-text Tessarel 111 "" 3000; then
    ok "the field takes Win+Alt+S as struck, and says nothing of it"
else
    fail "after Win+Alt+S the field shows [$(drive dialog-text Tessarel 110)] [$(drive dialog-text Tessarel 111)]"
fi
drive press-dialog Tessarel 107
drive press-dialog Tessarel Ok
drive gone-dialog Tessarel 5000 || fatal "Ok does not close the settings dialog"
"$run" taskkill /f /pid "$(awk '{ print $2 }' "$work/held")" >/dev/null 2>&1 || true
wait "$holder" 2>/dev/null || true

# The custom chain: remove the quote marks. The icon's menu switches the automatic mode on.
t quoted '> un\n'
t un 'un\n'
copy "$work/quoted"
# With nothing chosen yet, transform and paste pastes as it is, and a balloon says so.
drive paste-target Win+Alt+V 8000 | tr -d '\r' > "$work/target"
cmp -s "$work/target" "$work/quoted" && ok "with nothing chosen, Win+Alt+V pastes the text as it is" ||
    fail "with nothing chosen, Win+Alt+V pastes [$(cat "$work/target")]"
drive balloon 5000 >/dev/null && ok "a balloon of the icon says that nothing was chosen" || fail "no balloon shows"
choose "Supprimer les signes > paragraphes"
tray_menu "Mode automatique"
expect_look badge "after \"Mode automatique\" in the icon's menu"
drive status-shows "Mode automatique : actif" 3000 && ok "the status bar says that the automatic mode is on" ||
    fail "the status bar says [$(drive status)] with the automatic mode on"
t auto '> auto\n'
t auto-done 'auto\n'
copy_only "$work/auto"
expect_clipboard "$work/auto-done" "a copy while the automatic mode is on"
drive status-shows "$(printf 'Mode automatique : citations supprim\303\251es')" 3000 &&
    ok "the status bar says what the automatic mode did" || fail "after the automatic run the status bar says [$(drive status)]"

# The automatic mode's new shortcut pauses it: a copy stays as it is.
drive keys Win+Alt+S
expect_look plain "after Win+Alt+S"
t paused '> en pause\n'
copy "$work/paused"
sleep 1
expect_clipboard "$work/paused" "a copy while the automatic mode is paused stays as it is"

# An operation from the icon's menu.
tray_menu "Supprimer les signes de citation"
t menu-done 'en pause\n'
expect_clipboard "$work/menu-done" "button 1 from the icon's menu"

# Transform and paste, into another program's field that has the focus.
t pasted '> coll\303\251\n> ici\n'
copy "$work/pasted"
drive paste-target Win+Alt+V 8000 | tr -d '\r' > "$work/target"
printf 'coll\303\251\nici\n' > "$work/pasted-done"
if cmp -s "$work/target" "$work/pasted-done"; then
    ok "Win+Alt+V pastes the chain's result into the window that has the focus"
else
    fail "Win+Alt+V pastes [$(cat "$work/target")] into the window that has the focus"
fi
expect_clipboard "$work/pasted-done" "the clipboard holds the chain's result after Win+Alt+V"

# Kept in the notification area: the close box hides the window; the icon shows and hides it.
drive press-close
drive wait-hidden 5000 && ok "the close box hides the window to the notification area" ||
    fail "the close box does not hide the window"
kill -0 "$program" 2>/dev/null && ok "the program runs on, hidden" || fatal "the close box ended the program"
drive click-at "$icon_x" "$icon_y"
drive wait-window 5000 && ok "a left click on the icon shows the window" || fail "a left click on the icon leaves the window hidden"
drive click-at "$icon_x" "$icon_y"
drive wait-hidden 5000 && ok "a left click on the icon hides the window in front" || fail "a second left click leaves the window shown"
drive click-at "$icon_x" "$icon_y"
drive wait-window 5000 || fail "a left click on the icon leaves the window hidden"
drive press-minimise
drive wait-hidden 5000 && ok "the minimise box hides the window to the notification area" ||
    fail "the minimise box does not hide the window"

# A second start shows the hidden window and ends.
"$run" "$exe" &
second=$!
drive wait-window 15000 && ok "a second start shows the hidden window" || fail "a second start leaves the window hidden"
wait "$second" 2>/dev/null || true

# The session ends while the program runs: the settings are kept then.
drive end-session
for _ in $(seq 20); do
    [ -n "$(setting Options Tray)" ] && break
    sleep 0.2
done
[ "$(setting Options Tray)" = "REG_DWORD 0x1" ] && ok "the settings are kept when the session ends" ||
    fail "the session's end keeps no settings: Tray is [$(setting Options Tray)]"

# The taskbar made anew, its icons gone: the program's icon comes back, with the same look.
drive taskbar-restart || fatal "the taskbar's restart cannot be played"
expect_look plain "after the taskbar's restart"

# "Quitter" ends the program, which keeps its settings. The icon's tooltip can cover the menu's
# last item: it is chosen by the keyboard.
quit_from_tray
check_setting() {
    got=$(setting "$1" "$2")
    [ "$got" = "REG_DWORD $3" ] && ok "$1\\$2 is kept: $3" || fail "$1\\$2 is [$got], not $3"
}
check_setting Options Tray 0x1
check_setting Options HotkeyAuto 0x90053
check_setting Options HotkeyPaste 0x90056
check_setting "Bouton Perso" Option09 0x0

e2e_finish
