#!/bin/sh
# Rewrapping that keeps the message's structure, chosen by mouse in the settings dialog: button 7
# on a reply keeps the attribution apart from the quote, the quote level and the list; the
# choice is in the registry and holds after a restart; unticked, button 7 joins everything as
# before. The custom chain 7+8, by the custom button and in the automatic mode, quotes the
# rewrapped reply one level deeper, levels intact.
#   structure.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t reply 'Le 12/03/2024 \303\240 10:15, Marie Dupont a \303\251crit :\n> Bonjour Jean,\n> le budget est pr\303\252t et le planning suit, nous en parlerons demain matin si tu veux bien.\n> - le budget\n> - le planning\n'
t kept 'Le 12/03/2024 \303\240 10:15, Marie Dupont a \303\251crit :\n> Bonjour Jean, le budget est pr\303\252t et le planning suit, nous en\n> parlerons demain matin si tu veux bien.\n> - le budget\n> - le planning\n'
t joined 'Le 12/03/2024 \303\240 10:15, Marie Dupont a \303\251crit : Bonjour Jean, le budget\nest pr\303\252t et le planning suit, nous en parlerons demain matin si tu veux\nbien. - le budget - le planning '
t deeper '> Le 12/03/2024 \303\240 10:15, Marie Dupont a \303\251crit :\n> > Bonjour Jean, le budget est pr\303\252t et le planning suit, nous en\n> > parlerons demain matin si tu veux bien.\n> > - le budget\n> > - le planning\n> '
dialog=Tessarel
structure_box=106

# Ticks or unticks the check box by mouse, then "Ok".
toggle_structure() {
    drive press settings
    drive wait-dialog $dialog 10000 || fatal "the settings button opens no settings dialog"
    drive press-dialog $dialog $structure_box
    drive press-dialog $dialog Ok
    drive gone-dialog $dialog 5000 || fatal "Ok leaves the settings dialog open"
}

start_program
copy "$work/reply"
drive press reformat-paragraphs
expect_clipboard "$work/joined" "by default button 7 joins the whole reply"

toggle_structure
copy "$work/reply"
drive press reformat-paragraphs
expect_clipboard "$work/kept" "with the structure kept, button 7 keeps the attribution, the quote and the list"

stop_program
stored=$(setting Options Structure)
if [ "$stored" = "REG_DWORD 0x1" ]; then ok "the registry holds Structure = 1"; else fail "the registry holds Structure [$stored]"; fi

start_program
copy "$work/reply"
drive press reformat-paragraphs
expect_clipboard "$work/kept" "after a restart button 7 still keeps the structure"

choose "$(printf 'Reformater les lignes \303\240 72 caract\303\250res')"
choose "Rajouter un signe > aux paragraphes"
copy "$work/reply"
drive press custom
expect_clipboard "$work/deeper" "the custom chain 7+8 quotes the rewrapped reply one level deeper, levels intact"

choose "Activer les options automatiquement"
copy_only "$work/reply"
expect_clipboard "$work/deeper" "the automatic mode runs 7+8 on a copy, levels intact"
choose "Activer les options automatiquement"

toggle_structure
copy "$work/reply"
drive press reformat-paragraphs
expect_clipboard "$work/joined" "unticked, button 7 joins the whole reply again"

e2e_finish
