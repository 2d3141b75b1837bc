#!/bin/sh
# The settings dialog by mouse and keys: opened by its tool-bar button, the line width field
# selected and typed into; Escape and the close box close it and store nothing; Enter closes
# nothing; "Aide" and F1 open the help; "Ok" closes it and stores the width. The width then shows
# where the window tells it (the custom button's menu, button 7's hint in the status bar), button
# 7 reformats to it, and it is in the registry and back after a restart.
#   settings.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t in7 '> Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et le facteur\n> sonne deux fois quand il apporte un paquet trop grand pour la bo\303\256te aux lettres.\n'
t out60 'Le courrier arrive chaque matin vers huit heures, sauf le\ndimanche, et le facteur sonne deux fois quand il apporte un\npaquet trop grand pour la bo\303\256te aux lettres. '
dialog=Tessarel
width_field=101

open_settings() {
    drive press settings
    drive wait-dialog $dialog 10000 || fatal "the Options button opens no settings dialog"
}
# Selects the width field's text by mouse and keys, and types over it.
type_width() {
    drive press-dialog $dialog $width_field
    drive keys End Shift+Home "$1"
}
field_shows() { drive wait-dialog-text $dialog $width_field "$1" 5000 >/dev/null 2>&1; }
field_text() { drive dialog-text $dialog $width_field | tr -d '\r'; }
closes() { drive gone-dialog $dialog 5000 >/dev/null 2>&1; }

# The width that the window shows: button 7's hint in the status bar when the mouse is over it,
# and the custom button's menu.
check_width_shown() {
    hint=$(printf 'Reformate les paragraphes \303\240 %s caract\303\250res par ligne' "$1")
    if drive hint reformat-paragraphs "$hint" 5000 2>"$work/hint"; then
        ok "$2: button 7's hint tells \"$hint\""
    else
        fail "$2: button 7's hint does not tell the width $1: $(cat "$work/hint")"
    fi
    drive rpress custom
    drive wait-menu 5000 || fatal "a right click on the custom button opens no menu"
    item=$(printf 'Reformater les lignes \303\240 %s caract\303\250res' "$1")
    if drive menu-has "$item" 2>"$work/menu"; then
        ok "$2: the custom button's menu tells \"$item\""
    else
        fail "$2: the custom button's menu does not tell the width $1: $(cat "$work/menu")"
        drive menu-has "$(printf 'Reformater les lignes \303\240 72 caract\303\250res')" 2>/dev/null &&
            echo "  (it tells 72)"
    fi
    drive keys Escape
    drive gone-menu 5000 || fail "Escape leaves the menu open"
}

start_program
copy "$work/in7"
check_width_shown 72 "at the first start"

open_settings
if [ "$(field_text)" = 72 ]; then ok "the width field shows 72 at first"; else fail "the width field shows [$(field_text)]"; fi

# Escape: closed, nothing stored.
type_width 55
field_shows 55 || fail "the width field does not take the typed 55: [$(field_text)]"
drive keys Escape
closes && ok "Escape closes the settings dialog" || fatal "Escape leaves the settings dialog open"
open_settings
if field_shows 72; then ok "Escape stored nothing"; else fail "after Escape the width field shows [$(field_text)]"; fi

# The close box: closed, nothing stored.
type_width 55
drive press-close $dialog
closes && ok "the close box closes the settings dialog" || fatal "the close box leaves the settings dialog open"
open_settings
if field_shows 72; then ok "the close box stored nothing"; else fail "after the close box the width field shows [$(field_text)]"; fi

# Enter closes nothing: the dialog is still there to take the key after it.
type_width 6
drive keys Enter 0
if field_shows 60; then
    ok "Enter closes nothing, the field takes the next key"
else
    closes && fatal "Enter closes the settings dialog"
    fail "after Enter and 0 the width field shows [$(field_text)]"
fi

# "Aide" by mouse opens the help, which is then closed by its own close box.
if [ -f "$(dirname "$exe")/Tessarel.chm" ]; then
    drive press-dialog $dialog Aide
    if drive wait-title "Aide de Tessarel" 20000 2>/dev/null; then
        ok "the Aide button by mouse opens the help"
        drive press-close "Aide de Tessarel"
        drive gone-title "Aide de Tessarel" 10000 || fail "the help's close box leaves it open"
    else
        fail "the Aide button by mouse opens no help window"
    fi
    # F1 in a field opens the help too.
    drive press-dialog $dialog $width_field
    drive keys F1
    if drive wait-title "Aide de Tessarel" 20000 2>/dev/null; then
        ok "F1 in the width field opens the help"
        drive press-close "Aide de Tessarel"
        drive gone-title "Aide de Tessarel" 10000 || fail "the help's close box leaves it open"
    else
        fail "F1 in the width field opens no help window"
    fi
else
    echo "skipped: no Tessarel.chm beside the program, the Aide button is not checked"
fi

# "Ok" by mouse: closed, 60 stored.
drive press-dialog $dialog Ok
if closes; then
    ok "Ok by mouse closes the settings dialog"
else
    fail "Ok by mouse leaves the settings dialog open (the field shows [$(field_text)])"
    # Closed without storing, so that the window can be used again.
    drive keys Escape
    closes || fatal "Escape leaves the settings dialog open"
fi
open_settings
if field_shows 60; then ok "the settings dialog shows the width stored: 60"; else fail "after Ok the width field shows [$(field_text)]"; fi
drive keys Escape
closes || fatal "Escape leaves the settings dialog open"

check_width_shown 60 "after Ok"
drive press reformat-paragraphs
expect_clipboard "$work/out60" "button 7 reformats to the width set by mouse"

# Kept in the registry, and there again after a restart.
stop_program
stored=$(setting Options Format)
if [ "$stored" = "REG_DWORD 0x3c" ]; then
    ok "the registry holds the width 60"
else
    fail "the registry holds the width [$stored]"
    # Stored as the dialog would have, so that what follows checks the width after a start.
    "$run" reg add "$settings\\Options" /v Format /t REG_DWORD /d 60 /f >/dev/null
    echo "  (60 written into the registry for the checks after the restart)"
fi
start_program
copy "$work/in7"
drive press reformat-paragraphs
expect_clipboard "$work/out60" "after a restart button 7 reformats to 60"
check_width_shown 60 "after a restart"
open_settings
if field_shows 60; then ok "after a restart the width field shows 60"; else fail "after a restart the width field shows [$(field_text)]"; fi
drive keys Escape
closes || fatal "Escape leaves the settings dialog open"

e2e_finish
