#!/bin/sh
# The colours as the screen shows them. In the system's light colours the tool bar, a button
# and the status bar take the system's face and text colours. The dark mode, chosen while the
# program runs, makes the tool bar, the buttons, the status bar, the preview and the settings
# dialog dark, their text light and readable on them (a contrast of 4.5 to 1 at least); back to
# light, they come back. A high-contrast-like scheme (a black face, yellow text) set in the
# system's colours: the buttons are drawn in those two colours and their blends alone, no blue
# accent. The system's colours and the dark mode's setting are restored at the end.
#   colours.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The system's settings as found, put back whatever happens.
saved_colours=$(drive sys-colours | tr -d '\r')
saved_dark=$(drive dark-mode | tr -d '\r')
restore_system() {
    # shellcheck disable=SC2086
    drive set-sys-colours $saved_colours >/dev/null 2>&1 || echo "FAIL: the system's colours could not be restored"
    drive set-dark "$saved_dark" >/dev/null 2>&1 || echo "FAIL: the dark mode's setting could not be restored"
}
trap 'status=$?; restore_system; (exit $status); e2e_cleanup' EXIT
face=$(echo "$saved_colours" | tr ' ' '\n' | sed -n 's/^face=//p')
text=$(echo "$saved_colours" | tr ' ' '\n' | sed -n 's/^text=//p')

# What a window shows: its commonest colours, "rrggbb count" a line, into $work/colours.
look() { drive colours "$1" "${2:-4}" | tr -d '\r' > "$work/colours"; }
background() { head -n 1 "$work/colours" | cut -d' ' -f1; }
# The contrast ratio of two colours, as the accessibility guidelines compute it.
contrast() {
    awk -v a="$1" -v b="$2" 'function lin(h) { c = h / 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function hex(s, i) { return index("0123456789abcdef", substr(s, i, 1)) * 16 + index("0123456789abcdef", substr(s, i + 1, 1)) - 17 }
        function lum(s) { return 0.2126 * lin(hex(s, 1)) + 0.7152 * lin(hex(s, 3)) + 0.0722 * lin(hex(s, 5)) }
        BEGIN { x = lum(a); y = lum(b); if (x < y) { t = x; x = y; y = t }; printf "%.2f\n", (x + 0.05) / (y + 0.05) }'
}
# Dark: hardly brighter than black.
is_dark() { awk -v r="$(contrast "$1" 000000)" 'BEGIN { exit !(r < 1.6) }'; }
# The best contrast against the background among the window's commonest colours.
best_contrast() {
    bg=$(background)
    cut -d' ' -f1 "$work/colours" | tail -n +2 | while read -r c; do contrast "$c" "$bg"; done | sort -n | tail -n 1
}
readable() { awk -v r="$(best_contrast)" 'BEGIN { exit !(r >= 4.5) }'; }
# Waits until the window's commonest colour is the one given ("dark" for any dark one).
becomes() {
    for _ in $(seq 50); do
        look "$1" "${3:-4}"
        case "$2" in
        dark) is_dark "$(background)" && return 0 ;;
        *) [ "$(background)" = "$2" ] && return 0 ;;
        esac
        sleep 0.2
    done
    return 1
}
shows() { grep -q "^$1 " "$work/colours"; }

t text 'Un texte \303\240 lire dans le noir\n'
drive set-dark off
start_program
copy "$work/text"
drive press preview-toggle
drive preview-visible 10000 || fatal "the preview does not open"
# The mouse rests on a button that the checks do not look at: no bevel under it.
drive hover help

# Light: the system's colours.
for window in panel remove-quote-marks status; do
    if becomes $window "$face" 8 && shows "$text"; then
        ok "light: $window in the system's face colour $face, with its text colour $text"
    else
        fail "light: $window shows [$(tr '\n' ' ' < "$work/colours")] instead of the face $face and the text $text"
    fi
done

# Dark, chosen while the program runs.
drive set-dark on
for window in panel remove-quote-marks add-quote-marks status preview; do
    if becomes $window dark 8 && readable; then
        ok "dark: $window becomes dark ($(background)), its text readable on it ($(best_contrast) to 1)"
    else
        fail "dark: $window shows [$(tr '\n' ' ' < "$work/colours")]"
    fi
done
drive press settings
drive wait-dialog Tessarel 10000 || fatal "the settings button opens no dialog"
if becomes Tessarel dark 8 && readable; then
    ok "dark: the settings dialog is dark ($(background)), its labels readable on it ($(best_contrast) to 1)"
else
    fail "dark: the settings dialog shows [$(tr '\n' ' ' < "$work/colours")]"
fi
drive keys Escape
drive gone-dialog Tessarel 5000 || fatal "Escape leaves the settings dialog open"
drive hover help  # its hint in the status bar again

# Back to light, while it runs.
drive set-dark off
for window in panel remove-quote-marks status; do
    if becomes $window "$face" 8 && shows "$text"; then
        ok "light again: $window back in the face colour $face with its text colour $text"
    else
        fail "light again: $window shows [$(tr '\n' ' ' < "$work/colours")]"
    fi
done
stop_program

# A high-contrast-like scheme in the system's colours (taken by the program as it starts).
drive set-sys-colours face=000000 text=ffff00 gray-text=00ff00 window=000000 window-text=ffffff \
    highlight=00ffff highlight-text=000000 light=ffffff shadow=808080 hot-light=ffff00
start_program
drive hover help
for window in panel remove-quote-marks add-quote-marks status; do
    if becomes $window 000000 1000 && shows ffff00; then
        ok "black and yellow: $window in the scheme's face colour, its text in the scheme's yellow"
    else
        fail "black and yellow: $window shows [$(head -n 4 "$work/colours" | tr '\n' ' ')]"
        continue
    fi
    # A button shows nothing but the face, the text and their blends (no blue at all, red and
    # green alike): the accent gives way where it would not stand out. The panel's and the
    # status bar's lines are in the scheme's edge colours.
    [ $window = panel ] || [ $window = status ] && continue
    others=$(cut -d' ' -f1 "$work/colours" | awk '{ r = substr($1, 1, 2); g = substr($1, 3, 2); b = substr($1, 5, 2)
        if (b != "00" || r != g) print }')
    if [ -z "$others" ]; then
        ok "black and yellow: $window shows no colour but the scheme's two and their blends"
    else
        fail "black and yellow: $window also shows $(echo "$others" | tr '\n' ' ')"
    fi
done
if becomes undo 000000 8 && shows 00ff00; then
    ok "black and yellow: the disabled undo is drawn in the scheme's colour for disabled text"
else
    fail "black and yellow: the disabled undo shows [$(tr '\n' ' ' < "$work/colours")]"
fi
stop_program

e2e_finish
