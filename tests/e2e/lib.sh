# What the end-to-end scripts share; sourced by each of them, which then calls
#   e2e_init "$@"       with the script's arguments: <wine-run> <Tessarel.exe> <tessarel-drive.exe>
# It runs the script again in a Wine session of its own (a virtual display, one Wine server for
# all its programs) when there is no display, skips (status 77) when
# xclip is missing or this machine cannot run the program, fails when another copy runs, and
# sets up the cleanup: the program closed, its settings wiped, every program of the prefix
# ended. The program is used only as a person does: clicks and keys through the driver; what
# the checks read is the clipboard (through xclip, another program), the registry and the
# windows.
#
# A check that fails is reported and counted, and the script goes on where the next checks
# still mean something; e2e_finish ends it with the verdict.

settings='HKCU\Software\Vandrell\Tessarel'
failures=0
program=

e2e_init() {
    run=$1 exe=$2 drive=$3
    command -v xclip >/dev/null || { echo "skipped: xclip is missing"; exit 77; }
    if [ -z "${DISPLAY:-}" ]; then
        exec "$run" --session sh "$0" "$@"
    fi
    status=0
    "$run" "$drive" rect >/dev/null 2>&1 || status=$?
    [ "$status" = 77 ] && { echo "skipped: this machine cannot run $exe"; exit 77; }
    if [ "$status" = 0 ]; then
        echo "another copy of the program is running on this display" >&2
        exit 1
    fi
    work=$(mktemp -d)
    wipe_settings
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP
}

drive() { "$run" "$drive" "$@"; }

wipe_settings() { "$run" reg delete "$settings" /f >/dev/null 2>&1 || true; }

e2e_cleanup() {
    status=$?
    # A command that failed outside a check (set -e) stops the script: say so, and whether the
    # program was still running then.
    if [ "$status" != 0 ] && [ "$failures" = 0 ]; then
        echo "FAIL: the script stopped at a command that failed (status $status); its message is above"
        if [ -n "$program" ] && ! kill -0 "$program" 2>/dev/null; then
            echo "FAIL: the program had ended by itself"
        fi
    fi
    stop_program
    wipe_settings
    "$run" --wait
    rm -rf "$work"
}

ok() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A failure after which nothing more can be checked.
fatal() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    e2e_finish
}
e2e_finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    exit 0
}

# Starts the program and waits for its window.
start_program() {
    "$run" "$exe" &
    program=$!
    drive wait-window 30000 || fatal "the program's window does not show"
}

# Closes the program by its close box, as a person does; when a window that it has open
# (a dialog box, a menu) keeps it from closing, Escape first; ended by force as a last resort.
stop_program() {
    [ -n "$program" ] || return 0
    if ! drive close 10000 >/dev/null 2>&1; then
        drive keys Escape >/dev/null 2>&1 || true
        drive keys Escape >/dev/null 2>&1 || true
        drive close 10000 >/dev/null 2>&1 || "$run" taskkill /f /im Tessarel.exe >/dev/null 2>&1 || true
    fi
    wait "$program" 2>/dev/null || true
    program=
}

# Copies the file's text with xclip, as a Linux program, and waits until the program's side of
# the clipboard holds it (lines ending in CR LF there).
copy() {
    # xclip stays to serve the copy: it must not hold the script's output open.
    xclip -selection clipboard -i "$1" >/dev/null 2>&1
    for _ in $(seq 100); do
        drive text 2>/dev/null | tr -d '\r' > "$work/seen" || true
        cmp -s "$work/seen" "$1" && return 0
        sleep 0.1
    done
    fatal "the copy of $1 does not reach the clipboard"
}

# Copies the file's text with xclip, without waiting.
copy_only() { xclip -selection clipboard -i "$1" >/dev/null 2>&1; }

# Reads the clipboard with xclip (X programs take lines ending in LF alone).
read_clipboard() { xclip -selection clipboard -o 2>/dev/null | tr -d '\r'; }

# True when the clipboard, read by xclip, comes to hold the file's text within $2 fifths of a
# second (50 unless given); with the reading kept in $work/out.
clipboard_becomes() {
    for _ in $(seq "${2:-50}"); do
        read_clipboard > "$work/out" || true
        cmp -s "$work/out" "$1" && return 0
        sleep 0.2
    done
    return 1
}

# True when the program's side of the clipboard (the driver reads it as a Windows program, with
# no bridge in between) comes to hold the file's text, LF for CR LF, within $2 tenths of a
# second (50 unless given); what it holds is kept in $work/out.
program_side_becomes() {
    for _ in $(seq "${2:-50}"); do
        drive text 2>/dev/null | tr -d '\r' > "$work/out" || true
        cmp -s "$work/out" "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Checks that the clipboard comes to hold the file's text; $2 says what was done.
expect_clipboard() {
    if clipboard_becomes "$1"; then
        ok "$2"
    else
        fail "$2: the clipboard holds [$(cat "$work/out")] instead of [$(cat "$1")]"
    fi
}

# After a click the focus is not on the button: a flat button never takes it.
focus_not_on() {
    focused=$(drive focus | tr -d '\r')
    case "$focused" in
    "Button $1") fail "after its click the keyboard focus is on $1" ;;
    *) ok "after the click on $1 the focus is not on it ($focused)" ;;
    esac
}

# Clicks an item of the custom button's menu, opened by a right click.
choose() {
    drive rpress custom
    drive wait-menu 5000 || fatal "a right click on the custom button opens no menu"
    drive press-menu "$1" || fatal "the custom button's menu has no item \"$1\" to click"
    drive gone-menu 5000 || fatal "the menu stays open after a click on \"$1\""
}

# The program's input is handled in order: once a right click on the custom button has opened
# its menu (closed again by Escape), every key and click sent before has been handled.
settle() {
    drive rpress custom >/dev/null && drive wait-menu 5000 >/dev/null && drive keys Escape >/dev/null &&
        drive gone-menu 5000 >/dev/null
}

# A value of the settings key, as reg query prints it: "REG_DWORD 0x3c", say.
setting() {
    "$run" reg query "$settings\\$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { print $2, $3 }'
}

# The notification icon's middle and look: sets icon_x, icon_y and icon_look.
find_icon() {
    found=$(drive tray-icon) || return 1
    set -- $found
    icon_x=$1 icon_y=$2 icon_look=$3
}

# Starts the program as the system starts it at log-on, with /tray ($1 names the start), and
# checks that it shows its notification icon and no window.
start_in_background() {
    "$run" "$exe" /tray &
    program=$!
    for _ in $(seq 100); do find_icon && break; sleep 0.2; done
    find_icon && ok "$1: the notification icon shows" || fatal "$1: no notification icon"
    drive wait-hidden 5000 && ok "$1: the window stays hidden" || fail "$1: the window shows"
}

# Ends the program by "Quitter" in its notification icon's menu. The icon's tooltip can cover
# the menu's last item: it is chosen by the keyboard.
quit_from_tray() {
    find_icon || fatal "the program shows no notification icon to quit from"
    drive rclick-at "$icon_x" "$icon_y"
    drive wait-menu 5000 || fatal "a right click on the notification icon opens no menu"
    drive keys Up Enter
    drive wait-gone 10000 && ok "\"Quitter\" ends the program" || fatal "\"Quitter\" leaves the program running"
    wait "$program" 2>/dev/null || true
    program=
}

# Text files for the checks: t NAME 'printf format' writes $work/NAME.
t() { printf "$2" > "$work/$1"; }
