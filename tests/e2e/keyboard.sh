#!/bin/sh
# The window by keyboard alone, through real key strokes: the operations' shortcuts and Ctrl+Z
# with the focus nowhere in particular and in the preview; Tab into the tool bar, the arrows,
# Home and End between its buttons, Space and Enter pressing the focused one, Shift+F10 and the
# context-menu key opening the custom button's menu; Tab between the tool bar and the preview;
# the toggles' keys; the settings dialog opened, filled and closed by keys, stored in the
# registry; a mouse click never gives a button the focus.
#   keyboard.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t quoted '> Bonjour,\n> > voici le texte.\n'
t unquoted 'Bonjour,\nvoici le texte.\n'
t joined 'Bonjour, voici le texte. '
dialog=Tessarel

# Checks that the keyboard focus is on that control ("Button undo", say, as the driver names it).
expect_focus() {
    focused=$(drive focus | tr -d '\r')
    if [ "$focused" = "$1" ]; then ok "$2 ($1)"; else fail "$2: the focus is on [$focused], not on [$1]"; fi
}

start_program

copy "$work/quoted"
drive keys Ctrl+1
expect_clipboard "$work/unquoted" "Ctrl+1 removes the quote marks"
drive keys Ctrl+Z
expect_clipboard "$work/quoted" "Ctrl+Z undoes it"
drive keys Ctrl+2
expect_clipboard "$work/joined" "Ctrl+2 joins the lines"
drive keys Ctrl+Z
expect_clipboard "$work/quoted" "Ctrl+Z undoes that too"

# The tool bar: Tab reaches its first button that can be pressed, the arrows, Home and End move.
drive keys Tab
expect_focus "Button undo" "Tab puts the focus on the tool bar's first button"
drive keys Right
expect_focus "Button remove-quote-marks" "Right moves on to the next button"
drive keys End
expect_focus "Button preview-toggle" "End goes to the last button"
drive keys Right
expect_focus "Button undo" "Right from the last goes round to the first"
drive keys Left Left
expect_focus "Button stay-on-top" "Left goes back, round from the first"
drive keys Home Right
drive keys Space
expect_clipboard "$work/unquoted" "Space presses the focused button 1"
expect_focus "Button remove-quote-marks" "the focus stays on the button pressed"
drive keys Left Enter
expect_clipboard "$work/quoted" "Enter presses the focused Undo"

# The custom button's menu by keyboard, closed by Escape.
drive keys Home
for _ in $(seq 9); do drive keys Right; done
expect_focus "Button custom" "nine steps right reach the custom button"
drive keys Shift+F10
if drive wait-menu 5000; then ok "Shift+F10 opens the custom button's menu"; else fail "Shift+F10 opens no menu"; fi
drive keys Escape
drive gone-menu 5000 || fatal "Escape leaves the menu open"
drive keys Apps
if drive wait-menu 5000; then ok "the context-menu key opens the custom button's menu"; else fail "the context-menu key opens no menu"; fi
drive keys Escape
drive gone-menu 5000 || fatal "Escape leaves the menu open"

# The preview by Alt+P; Tab goes between the tool bar and the preview; the shortcuts work in it.
drive keys Alt+P
if drive preview-visible 10000 >/dev/null; then ok "Alt+P opens the preview"; else fail "Alt+P does not open the preview"; fi
drive keys Tab
expect_focus "RichEdit50W preview" "Tab goes from the tool bar to the preview"
drive keys Ctrl+1
expect_clipboard "$work/unquoted" "Ctrl+1 works with the focus in the preview"
drive keys Ctrl+Z
expect_clipboard "$work/quoted" "so does Ctrl+Z"
drive keys Shift+Tab
expect_focus "Button custom" "Shift+Tab goes back to the button the keyboard left"

# Stay on top by Ctrl+T, and back.
drive keys Ctrl+T
if drive topmost 5000; then ok "Ctrl+T keeps the window on top"; else fail "Ctrl+T does not keep the window on top"; fi
drive keys Ctrl+T
if drive not-topmost 5000; then ok "Ctrl+T again makes it an ordinary window"; else fail "Ctrl+T again leaves it on top"; fi

# The settings dialog by keyboard: Ctrl+, opens it, Alt+F reaches the width, Enter closes
# nothing, Tab reaches the check box, Space ticks it, Tab goes on through the shortcut fields,
# where Alt+letter is a shortcut and Backspace clears; Alt+O stores and closes.
drive keys Ctrl+Comma
drive wait-dialog $dialog 10000 || fatal "Ctrl+, opens no settings dialog"
ok "Ctrl+, opens the settings dialog"
drive keys Alt+U
expect_focus "Edit 103" "Alt+U reaches the quote symbol's field"
drive keys Alt+F
expect_focus "Edit 101" "Alt+F reaches the line width's field"
drive keys Ctrl+A 60 Enter
sleep 1
if drive wait-dialog $dialog 1000; then ok "Enter closes nothing"; else fatal "Enter closed the settings dialog"; fi
drive keys Tab Tab
expect_focus "Button 106" "Tab reaches the structure check box"
drive keys Space Tab
expect_focus "Button 107" "Tab reaches the notification area's check box"
drive keys Tab
expect_focus "Button 112" "Tab reaches the start with Windows check box"
drive keys Tab
expect_focus "Edit 108" "Tab reaches the field of transform and paste's shortcut"
drive keys Tab
expect_focus "Edit 110" "Tab leaves a shortcut field for the next one"
drive keys Shift+Tab
expect_focus "Edit 108" "Shift+Tab leaves a shortcut field for the one before"
drive keys Tab
drive keys Tab
expect_focus "Button 113" "Tab reaches the check box of the paste that puts the content from before back"
drive keys Tab
expect_focus "Edit 114" "Tab reaches the list of the programs left alone"
drive keys Tab
expect_focus "Edit 115" "Tab reaches the list of the only programs watched"
drive keys Tab
expect_focus "Button 104" "Tab reaches Aide"
drive keys Alt+N
expect_focus "Edit 114" "Alt+N reaches the list of the programs left alone"
drive keys Alt+Q
expect_focus "Edit 115" "Alt+Q reaches the list of the only programs watched"
drive keys Alt+M
expect_focus "Edit 110" "Alt+M reaches the automatic mode's shortcut field"
drive keys Alt+T
drive wait-dialog-text $dialog 110 "Alt+T" 3000 && ok "in a shortcut field, Alt+T is a shortcut, not a mnemonic" ||
    fail "Alt+T in the shortcut field gives [$(drive dialog-text $dialog 110)]"
expect_focus "Edit 110" "the focus stays in the field after Alt+T"
drive keys Backspace
drive wait-dialog-text $dialog 110 "Aucun" 3000 && ok "Backspace clears the shortcut field" ||
    fail "Backspace in the shortcut field gives [$(drive dialog-text $dialog 110)]"
drive keys Tab Tab Tab Tab Tab
expect_focus "Button 105" "Tab reaches Ok"
drive keys Alt+O
drive gone-dialog $dialog 5000 || fatal "Alt+O leaves the settings dialog open"
ok "Alt+O closes the settings dialog"

# The About box by Shift+F1: its OK has the focus, Tab reaches the link and comes back.
about='A propos de...'
drive keys Shift+F1
drive wait-dialog "$about" 10000 || fatal "Shift+F1 opens no About box"
ok "Shift+F1 opens the About box"
expect_focus "Button 1" "the About box's OK has the focus"
drive keys Tab
expect_focus "TASLink 203" "Tab reaches the link"
drive keys Tab
expect_focus "Button 1" "Tab comes back to OK"
drive keys Escape
drive gone-dialog "$about" 5000 || fatal "Escape leaves the About box open"

# A click by mouse never gives a button the focus.
drive press remove-quote-marks
expect_clipboard "$work/unquoted" "button 1 by mouse"
focused=$(drive focus | tr -d '\r')
case "$focused" in
"Button remove-quote-marks") fail "a click gives button 1 the focus" ;;
*) ok "a click leaves the focus where it was ($focused)" ;;
esac

stop_program
width=$(setting Options Format)
structure=$(setting Options Structure)
automatic=$(setting Options HotkeyAuto)
if [ "$width" = "REG_DWORD 0x3c" ] && [ "$structure" = "REG_DWORD 0x1" ] && [ "$automatic" = "REG_DWORD 0x0" ]; then
    ok "the settings typed by keyboard are stored (width 60, structure kept, no automatic mode's shortcut)"
else
    fail "the registry holds Format [$width], Structure [$structure], HotkeyAuto [$automatic]"
fi

e2e_finish
