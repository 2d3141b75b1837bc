#!/bin/sh
# Starting with Windows, used as a person uses it:
# - the settings dialog's "Lancer Tessarel à l'ouverture de session" shows unticked while the
#   system's value starts another copy; ticked by a click (with "Garder Tessarel dans la zone de
#   notification"), then Ok, it writes this copy's quoted path and /tray in the Run key;
# - started by that command line, the program shows its notification icon and no window; with
#   the notification area off, it shows minimised;
# - a second start with /tray while it runs ends quietly, and the window stays hidden;
# - unticked, the value is removed; the uninstaller's /remove-autostart removes this copy's
#   value and leaves another copy's.
#   startup.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
dialog=Tessarel
start_box=112
tray_box=107
# The value as reg query prints it, or nothing.
run_value() { "$run" reg query "$run_key" /v Tessarel 2>/dev/null | tr -d '\r' | sed -n 's/^ *Tessarel *REG_SZ *//p'; }
forget_run_value() { "$run" reg delete "$run_key" /v Tessarel /f >/dev/null 2>&1 || true; }
forget_run_value
trap 'e2e_cleanup; forget_run_value' EXIT

program_path=$("$run" winepath -w "$exe" | tr -d '\r')
expected="\"$program_path\" /tray"

open_settings() {
    drive press settings
    drive wait-dialog $dialog 5000 || fatal "the settings button opens no dialog"
}
press_ok() {
    drive press-dialog $dialog Ok
    drive gone-dialog $dialog 5000 || fatal "Ok leaves the settings dialog open"
}
box_is() {  # $1: checked or unchecked, $2: what it means
    got=$(drive dialog-checked $dialog $start_box | tr -d '\r')
    [ "$got" = "$1" ] && ok "$2" || fail "$2: the box is $got"
}

# Another copy's value counts as off; ticking replaces it.
"$run" reg add "$run_key" /v Tessarel /t REG_SZ /d '"C:\Old\Tessarel.exe" /tray' /f >/dev/null
start_program
open_settings
box_is unchecked "another copy's value shows the box unticked"
drive press-dialog $dialog $start_box
drive press-dialog $dialog $tray_box
press_ok
got=$(run_value)
[ "$got" = "$expected" ] && ok "the ticked box writes this copy's quoted path and /tray" ||
    fail "the Run value is [$got], not [$expected]"
open_settings
box_is checked "the dialog shows the box ticked once the value starts this copy"
drive keys Escape
drive gone-dialog $dialog 5000 || fatal "Escape leaves the settings dialog open"
quit_from_tray

# Started as the system starts it at log-on: the icon, no window.
start_in_background "started with /tray"
"$run" "$exe" /tray
drive wait-hidden 1000 && ok "a second start with /tray leaves the window hidden" || fail "a second start with /tray shows the window"
drive click-at "$icon_x" "$icon_y"
drive wait-window 5000 && ok "a click on the icon shows the window" || fail "a click on the icon shows no window"
quit_from_tray

# Not kept in the notification area: minimised.
"$run" reg add "$settings\\Options" /v Tray /t REG_DWORD /d 0 /f >/dev/null
"$run" "$exe" /tray &
program=$!
drive wait-minimised 30000 && ok "started with /tray without the notification area, the window shows minimised" ||
    fail "started with /tray without the notification area, the window is not minimised"

# Started again by hand, the running copy's window comes back; unticked, the value goes.
"$run" "$exe"
drive wait-window 5000 || fatal "a second start does not bring the minimised window back"
open_settings
drive press-dialog $dialog $start_box
press_ok
[ -z "$(run_value)" ] && ok "the unticked box removes the Run value" || fail "the Run value stays: [$(run_value)]"
stop_program

# The uninstaller's switch removes this copy's value, never another copy's.
"$run" reg add "$run_key" /v Tessarel /t REG_SZ /d "$expected" /f >/dev/null
"$run" "$exe" /remove-autostart
[ -z "$(run_value)" ] && ok "/remove-autostart removes this copy's value" || fail "/remove-autostart leaves [$(run_value)]"
"$run" reg add "$run_key" /v Tessarel /t REG_SZ /d '"C:\Old\Tessarel.exe" /tray' /f >/dev/null
"$run" "$exe" /remove-autostart
[ -n "$(run_value)" ] && ok "/remove-autostart leaves another copy's value" || fail "/remove-autostart removed another copy's value"
drive wait-gone 100 >/dev/null 2>&1 && ok "/remove-autostart shows no window" || fail "/remove-autostart left a window"

e2e_finish
