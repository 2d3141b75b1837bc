#!/bin/sh
# The tool bar by mouse: the buttons' hints in the status bar under the mouse, the disabled
# undo's too; each of the eight operations clicked on a text copied by a Linux
# program (xclip), its result read back by xclip; the undo and its redo; after each click the
# keyboard focus is not on the button, so that Space strikes nothing again. Then the custom
# button: its menu opened by a right click, an operation chosen in it by a click, the button
# clicked runs it; the automatic mode chosen in the same menu runs it on the next copy by
# itself.
#   toolbar.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Each operation's text, and what it gives.
t in1 '> Bonjour \303\240 tous,\n> voici la r\303\251ponse.\n'
t out1 'Bonjour \303\240 tous,\nvoici la r\303\251ponse.\n'
t in2 'Une ligne coup\303\251e\nen deux.\n\nUn autre paragraphe\nici.\n'
t out2 'Une ligne coup\303\251e en deux.\n\nUn autre paragraphe ici. '
t in3 'Un mot cou=\np\303\251 et la suite.\n'
t out3 'Un mot coup\303\251 et la suite.\n'
t in4 '&eacute;t&eacute; &agrave; No&#235;l\n'
t out4 '\303\251t\303\251 \303\240 No\303\253l\n'
t in5 '=E9t=E9 chaud=\n et sec\n'
t out5 '\303\251t\303\251 chaud et sec\n'
t in6 '\303\251t\303\251 \303\240 No\303\253l\n'
t out6 'ete a Noel\n'
t in7 '> Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et le facteur\n> sonne deux fois quand il apporte un paquet trop grand pour la bo\303\256te aux lettres.\n'
t out7 'Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et\nle facteur sonne deux fois quand il apporte un paquet trop grand pour la\nbo\303\256te aux lettres. '
t in8 'Bonjour\n'
t out8 '> Bonjour\n> '

start_program

# The hints in the status bar, under the mouse; the undo's too while it is disabled.
if drive hint undo "$(printf 'Annule (restaure) la derni\303\250re op\303\251ration (undo-redo)')" 5000; then
    ok "the disabled undo button shows its hint"
else
    fail "the disabled undo button shows no hint"
fi
copy "$work/in1"
if drive hint remove-quote-marks "$(printf 'Supprime les signes > en d\303\251but de paragraphes')" 5000; then
    ok "button 1 shows its hint"
else
    fail "button 1 shows no hint"
fi

n=0
for button in remove-quote-marks remove-line-breaks remove-soft-breaks decode-html-entities decode-quoted-printable strip-eight-bit reformat-paragraphs add-quote-marks; do
    n=$((n + 1))
    copy "$work/in$n"
    drive press $button
    expect_clipboard "$work/out$n" "button $n ($button) by mouse"
    focus_not_on $button
done

# The undo gives back the text from before button 8, and a second click the result again.
drive press undo
expect_clipboard "$work/in8" "the undo by mouse gives back the text before the last operation"
focus_not_on undo
drive press undo
expect_clipboard "$work/out8" "a second undo by mouse gives the result again"

# Space after a click strikes no button: the undo would swap the texts again, button 8 would
# add quote marks once more.
drive keys Space
settle
if clipboard_becomes "$work/out8"; then
    ok "Space after the click on the undo runs nothing"
else
    fail "Space after the click on the undo changes the clipboard to [$(cat "$work/out")]"
fi
t in8b 'Au revoir\n'
t out8b '> Au revoir\n> '
copy "$work/in8b"
drive press add-quote-marks
expect_clipboard "$work/out8b" "button 8 by mouse on another text"
drive keys Space
settle
if clipboard_becomes "$work/out8b"; then
    ok "Space after the click on button 8 runs nothing"
else
    fail "Space after the click on button 8 changes the clipboard to [$(cat "$work/out")]"
fi

# The custom button: its menu by a right click, the quote removal chosen by a click.
copy "$work/in1"
drive rpress custom
drive wait-menu 5000 || fatal "a right click on the custom button opens no menu"
if drive menu-has "Supprimer les signes > paragraphes"; then
    ok "the custom button's menu shows its items"
fi
drive press-menu "Supprimer les signes > paragraphes" || fatal "the menu's item cannot be clicked"
drive gone-menu 5000 || fail "the menu stays open after a click on an item"
if clipboard_becomes "$work/in1"; then
    ok "choosing in the menu changes nothing on the clipboard"
else
    fail "choosing in the menu changes the clipboard to [$(cat "$work/out")]"
fi
drive press custom
expect_clipboard "$work/out1" "the custom button runs the operation chosen in its menu"
focus_not_on custom

# The automatic mode, chosen in the same menu: the next copy comes back unquoted by itself.
drive rpress custom
drive wait-menu 5000 || fatal "a right click on the custom button opens no menu"
drive press-menu "Activer les options automatiquement" || fatal "the automatic mode's item cannot be clicked"
drive gone-menu 5000 || fail "the menu stays open after a click on an item"
copy_only "$work/in7"
t auto7 'Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et le facteur\nsonne deux fois quand il apporte un paquet trop grand pour la bo\303\256te aux lettres.\n'
expect_clipboard "$work/auto7" "the automatic mode chosen by mouse unquotes the next copy by itself"

e2e_finish
