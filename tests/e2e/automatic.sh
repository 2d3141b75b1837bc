#!/bin/sh
# The automatic mode touches mail only. With a chain of decoding and reformatting chosen by
# mouse and the mode on, small Windows programs of the tests' own (the driver, copied under
# other programs' names) copy a text from a window of their own: a password manager's entry
# (keepassxc.exe), code (code.exe) and spreadsheet cells with the spreadsheet's own format
# beside them (excel.exe) stay as copied, byte for byte, and the status bar says why; a mail
# (thunderbird.exe) is transformed, a balloon of the notification icon says what was done, and
# "Annuler" in the icon's menu gives the copy back. A link, a password and a token copied by a
# Linux program stay as copied. Then the only programs to watch are set to thunderbird.exe in
# the settings dialog, by mouse and keys: a mail copied by another program stays as copied,
# one copied by thunderbird.exe is transformed. Last, the mode is paused by its shortcut and the
# status bar says so; with the box ticked that puts the content from before back after transform
# and paste, Win+Alt+V pastes the result and the clipboard then holds the copy again.
#   automatic.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
[ $# -eq 3 ] || { echo "usage: automatic.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>" >&2; exit 2; }
e2e_init "$@"
for name in keepassxc code excel thunderbird notepad; do cp "$drive" "$work/$name.exe"; done
hovered=undo

# The program $1 copies the file $2 from a window of its own, with a format named $3 beside
# the text when given; its window stays a few seconds, as the clipboard's owner.
copy_as() {
    "$run" "$work/$1.exe" copy-as "$2" "${3:-}" 4000 > "$work/copier.out" 2>&1 &
    for _ in $(seq 100); do
        grep -q copied "$work/copier.out" 2>/dev/null && return 0
        sleep 0.1
    done
    fatal "$1.exe cannot copy: $(cat "$work/copier.out")"
}

# While the status bar says $1 already, the mouse moves to another button, whose hint the
# status bar then shows: the next time it says $1, it is new.
fresh_status() {
    [ "$(drive status)" = "$(printf "$1")" ] || return 0
    [ "$hovered" = undo ] && hovered=about || hovered=undo
    drive hover "$hovered"
    for _ in $(seq 50); do
        [ "$(drive status)" != "$(printf "$1")" ] && return 0
        sleep 0.1
    done
    fail "the status bar keeps [$(printf "$1")] with the mouse over another button"
}

# Once the status bar says $3, the clipboard still holds the file $1 byte for byte, and does a
# moment later: $2 says what was copied.
stays_as_copied() {
    if ! drive status-shows "$(printf "$3")" 10000 >/dev/null; then
        fail "$2: the status bar says [$(drive status)] instead of [$(printf "$3")]"
    fi
    sleep 1
    drive text > "$work/out" 2>/dev/null || true
    if cmp -s "$work/out" "$1"; then
        ok "$2 stays as copied"
    else
        fail "$2 becomes [$(cat "$work/out")] instead of staying [$(cat "$1")]"
    fi
}

# Clicks an item of the notification icon's menu.
tray_menu() {
    find_icon || fatal "the program shows no notification icon"
    drive rclick-at "$icon_x" "$icon_y"
    drive wait-menu 5000 || fatal "a right click on the notification icon opens no menu"
    drive press-menu "$1" || fatal "the icon's menu has no item \"$1\" to click"
    drive gone-menu 5000 || fatal "the menu stays open after a click on \"$1\""
}

t start 'D\303\251but'
copy "$work/start"
start_program
choose "$(printf 'Remplacer les caract\303\250res Quoted P.')"
choose "$(printf 'Reformater les lignes \303\240 72 caract\303\250res')"
choose "Activer les options automatiquement"

# A password manager's entry, code and spreadsheet cells: each program is on the list of those
# left alone, and the cells carry the spreadsheet's own format besides.
t password 'Kx9=A7fB&amp;2>z=3D\nmot de passe =E9t=E9\n'
copy_as keepassxc "$work/password"
stays_as_copied "$work/password" "an entry copied by keepassxc.exe" 'Mode automatique : copie de keepassxc.exe ignor\303\251e'
t code 'if (a >> 1) {\n> ls -l =3D\n}\n'
copy_as code "$work/code"
stays_as_copied "$work/code" "code copied by code.exe" 'Mode automatique : copie de code.exe ignor\303\251e'
t cells 'Total\t=E9t=E9\n12\t14\n'
copy_as excel "$work/cells" "XML Spreadsheet"
stays_as_copied "$work/cells" "cells copied by excel.exe" 'Mode automatique : copie de excel.exe ignor\303\251e'

# A mail is transformed, and a balloon says so; "Annuler" gives the copy back.
t mail 'Caf=E9 cr=E8me et th=E9,\n=C0 bient=F4t.\n'
t mail_done 'Caf\303\251 cr\303\250me et th\303\251, \303\200 bient\303\264t. '
copy_as thunderbird "$work/mail"
if program_side_becomes "$work/mail_done" 100; then
    ok "a mail copied by thunderbird.exe is decoded and reformatted"
else
    fail "a mail copied by thunderbird.exe becomes [$(cat "$work/out")] instead of [$(cat "$work/mail_done")]"
fi
if drive balloon 8000 >/dev/null; then
    ok "a balloon of the notification icon says what was done"
else
    import -window root /tmp/automatic-balloon.png 2>/dev/null || true
    fail "no balloon shows after the automatic run"
fi
tray_menu "Annuler la derni$(printf '\303\250')re op$(printf '\303\251')ration"
tr -d '\r' < "$work/mail" > "$work/mail_lf"
if program_side_becomes "$work/mail_lf" 50; then
    ok "\"Annuler\" in the icon's menu gives the mail back as copied"
else
    fail "after \"Annuler\" the clipboard holds [$(cat "$work/out")] instead of [$(cat "$work/mail")]"
fi

# A link, a password and a token, each a single word, copied by a Linux program.
t link 'https://shop.example/cart?color=FF8800&size=A4&ref=C3A9&lang=de&cat=faq'
t secret 'Kx9=A7fB&amp;2>z=3D'
t token 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c'
for copied in link secret token; do
    fresh_status 'Mode automatique : texte sans espace ni fin de ligne ignor\303\251'
    copy_only "$work/$copied"
    stays_as_copied "$work/$copied" "a $copied copied by a Linux program" \
        'Mode automatique : texte sans espace ni fin de ligne ignor\303\251'
done

# Only thunderbird.exe's copies, typed in the settings dialog and stored by a click on Ok.
drive press settings
drive wait-dialog Tessarel 10000 || fatal "the Options button opens no settings dialog"
drive press-dialog Tessarel 115
drive type thunderbird.exe
drive press-dialog Tessarel Ok
drive gone-dialog Tessarel 10000 || fatal "Ok leaves the settings dialog open"
copy_as notepad "$work/mail"
stays_as_copied "$work/mail" "a mail copied by notepad.exe, with only thunderbird.exe watched," \
    'Mode automatique : copie de notepad.exe ignor\303\251e'
copy_as thunderbird "$work/mail"
if program_side_becomes "$work/mail_done" 100; then
    ok "with only thunderbird.exe watched, its mail is transformed"
else
    fail "with only thunderbird.exe watched, its mail becomes [$(cat "$work/out")]"
fi

# The mode paused by its shortcut; transform and paste, with the content from before put back
# after the paste, as ticked by mouse in the settings dialog.
drive keys Win+Alt+A
if drive status-shows 'Mode automatique : en pause' 5000 >/dev/null; then
    ok "paused by Win+Alt+A, the status bar says so"
else
    fail "paused by Win+Alt+A, the status bar says [$(drive status)]"
fi
drive press settings
drive wait-dialog Tessarel 10000 || fatal "the Options button opens no settings dialog"
drive press-dialog Tessarel 113
drive press-dialog Tessarel Ok
drive gone-dialog Tessarel 10000 || fatal "Ok leaves the settings dialog open"
copy_as notepad "$work/mail"
program_side_becomes "$work/mail_lf" 50 || fatal "the mail copied by notepad.exe does not reach the clipboard"
drive paste-target Win+Alt+V 8000 | tr -d '\r' > "$work/target"
if cmp -s "$work/target" "$work/mail_done"; then
    ok "Win+Alt+V pastes the chain's result"
else
    fail "Win+Alt+V pastes [$(cat "$work/target")] instead of [$(cat "$work/mail_done")]"
fi
if program_side_becomes "$work/mail_lf" 50; then
    ok "after the paste, the clipboard holds the mail as it was copied again"
else
    fail "after the paste, the clipboard holds [$(cat "$work/out")] instead of the mail as copied"
fi
stop_program
stored=$(setting Options OnlyPrograms)
[ "$stored" = "REG_SZ thunderbird.exe" ] && ok "the list is stored: $stored" || fail "OnlyPrograms is stored as [$stored]"
stored=$(setting Options RestoreAfterPaste)
[ "$stored" = "REG_DWORD 0x1" ] && ok "the paste that puts the content back is stored" || fail "RestoreAfterPaste is stored as [$stored]"

e2e_finish
