#!/bin/sh
# The window as a screen reader finds it, read from another program through the system's
# accessibility layer: every tool-bar button's name, role, key and default action; the undo
# unavailable until a first operation; the stay-on-top button checked after a click and
# unchecked again by its default action, done as a reader does it; the status bar's name after
# an operation by mouse, and the live-region change that has it read out; the preview as
# read-only text. Then the tooltips that show under the mouse.
#   accessibility.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Each button: its name for the tests' driver, its spoken name, its role and its key.
t buttons 'undo|Annuler la derni\303\250re op\303\251ration|pushbutton|Ctrl+Z
remove-quote-marks|Supprimer les signes de citation|pushbutton|Ctrl+1
remove-line-breaks|Supprimer les retours \303\240 la ligne|pushbutton|Ctrl+2
remove-soft-breaks|Supprimer les signes = de fin de ligne|pushbutton|Ctrl+3
decode-html-entities|Remplacer les caract\303\250res HTML cod\303\251s|pushbutton|Ctrl+4
decode-quoted-printable|Remplacer les caract\303\250res Quoted-Printable|pushbutton|Ctrl+5
strip-eight-bit|Remplacer les caract\303\250res 8 bits|pushbutton|Ctrl+6
reformat-paragraphs|Reformater les paragraphes|pushbutton|Ctrl+7
add-quote-marks|Rajouter les signes de citation|pushbutton|Ctrl+8
custom|Perso : les op\303\251rations choisies|pushbutton|Ctrl+9
help|Aide|pushbutton|F1
about|\303\200 propos de Tessarel|pushbutton|Maj+F1
settings|R\303\251glages|pushbutton|Ctrl+,
font|Police \303\240 chasse fixe dans l\047aper\303\247u|checkbutton|Ctrl+Maj+F
stay-on-top|Toujours au premier plan|checkbutton|Ctrl+T
preview-toggle|Aper\303\247u|checkbutton|Alt+P
'
t in1 '> Bonjour \303\240 tous,\n> voici la r\303\251ponse.\n'
t out1 'Bonjour \303\240 tous,\nvoici la r\303\251ponse.\n'

# What the accessibility layer says of a control ($1), kept in $work/said: one part a line.
read_accessible() { drive accessible "$1" | tr -d '\r' > "$work/said"; }
# One part of it: name, role, state, shortcut, action or value.
part() { sed -n "s/^$1: //p" "$work/said"; }
# True when the control's state ($1) comes to hold the word ($2), or with "not" before it, to
# lack it, within five seconds.
state_becomes() {
    for _ in $(seq 50); do
        read_accessible "$1"
        if [ "$2" = not ]; then
            part state | grep -qw "$3" || return 0
        else
            part state | grep -qw "$2" && return 0
        fi
        sleep 0.1
    done
    return 1
}
said() { tr '\n' ';' < "$work/said"; }

start_program

# Every button, as a reader reads it.
while IFS='|' read -r control name role key <&3; do
    read_accessible "$control" || { fail "the accessibility layer gives nothing for $control"; continue; }
    case $role in pushbutton) action=Appuyer ;; *) action=Cocher ;; esac
    if [ "$(part name)" = "$name" ] && [ "$(part role)" = "$role" ] && [ "$(part shortcut)" = "$key" ] &&
        [ "$(part action)" = "$action" ] && ! part state | grep -qw checked; then
        ok "$control reads as \"$name\", $role, $key, \"$action\""
    else
        fail "$control reads as [$(said)] instead of \"$name\", $role, $key, \"$action\", unchecked"
    fi
done 3< "$work/buttons"

# The undo: unavailable until an operation has run.
read_accessible undo
part state | grep -qw unavailable && ok "at start the undo is unavailable" ||
    fail "at start the undo reads as [$(said)]"

# An operation by mouse: the status bar says what was done, and a live-region change has it
# read out; the undo is available.
copy "$work/in1"
drive hear remove-quote-marks 10000 | tr -d '\r' > "$work/heard" || true
expect_clipboard "$work/out1" "button 1 by mouse"
if grep -qx liveregion "$work/heard" && grep -qx "name: $(printf 'Citations supprim\303\251es')" "$work/heard"; then
    ok "after button 1 the status bar raises a live-region change and says what was done"
else
    fail "after button 1 a reader hears [$(tr '\n' ';' < "$work/heard")]"
fi
# What was said stays while the mouse rests on the button; once it moves, the hint is back.
sleep 1
drive accessible-status | tr -d '\r' > "$work/said"
[ "$(part role)" = statusbar ] && ok "the status bar reads as a status bar" || fail "the status bar reads as [$(said)]"
[ "$(part name)" = "$(printf 'Citations supprim\303\251es')" ] && ok "while the mouse rests the status bar keeps it" ||
    fail "while the mouse rests the status bar reads as [$(said)]"
drive hint remove-quote-marks "$(printf 'Supprime les signes > en d\303\251but de paragraphes')" 5000 &&
    ok "once the mouse moves over the button its hint is back" || fail "once the mouse moves the hint stays away"
state_becomes undo not unavailable && ok "after an operation the undo is available" ||
    fail "after an operation the undo reads as [$(said)]"

# Staying in front: checked by a click, unchecked by its default action as a reader does it.
drive press stay-on-top
if state_becomes stay-on-top checked && [ "$(part action)" = "$(printf 'D\303\251cocher')" ]; then
    ok "after a click the stay-on-top button is checked, its action to uncheck it"
else
    fail "after a click the stay-on-top button reads as [$(said)]"
fi
drive topmost 5000 || fail "the click on stay-on-top leaves the window an ordinary one"
drive accessible-do stay-on-top || fail "the stay-on-top button's default action cannot be done"
drive not-topmost 5000 && ok "its default action makes the window an ordinary one again" ||
    fail "its default action leaves the window in front"
state_becomes stay-on-top not checked && ok "and the button reads as unchecked" ||
    fail "after its default action the stay-on-top button reads as [$(said)]"

# The preview: read-only text that holds the clipboard's text; the font button checked by a
# click.
drive press preview-toggle
drive preview-visible 10000 || fatal "the preview does not open"
read_accessible preview
if [ "$(part name)" = "$(printf 'Aper\303\247u du presse-papiers')" ] && [ "$(part role)" = text ] &&
    part state | grep -qw readonly && grep -q '^value: Bonjour' "$work/said"; then
    ok "the preview reads as read-only text that holds the clipboard's text"
else
    fail "the preview reads as [$(said)]"
fi
state_becomes preview-toggle checked && ok "the preview button reads as checked while the preview is open" ||
    fail "with the preview open its button reads as [$(said)]"
drive press font
state_becomes font checked && ok "after a click the font button is checked" ||
    fail "after a click the font button reads as [$(said)]"

# The tooltips under the mouse: the name and the key.
while IFS='|' read -r control name role key <&3; do
    tip=$(drive tooltip "$control" 5000 | tr -d '\r') || true
    [ "$tip" = "$name ($key)" ] && ok "$control's tooltip shows \"$tip\"" ||
        fail "$control's tooltip shows [$tip] instead of \"$name ($key)\""
done 3< "$work/buttons"
# The hint in the status bar stays beside it.
drive hint add-quote-marks "$(printf 'Rajoute un symbole > (selon r\303\251glage) au d\303\251but de chaque paragraphe')" 5000 &&
    ok "the status bar still shows the hint under the mouse" || fail "the status bar shows no hint under the mouse"

e2e_finish
