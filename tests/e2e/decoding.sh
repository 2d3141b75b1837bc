#!/bin/sh
# The decodings on today's mail, by mouse: a UTF-8 quoted-printable body with a soft break
# inside a letter's codes and a header line with encoded words (button 5), a Windows-1252 body
# (button 5), HTML text with named, decimal and hex references and invalid ones (button 4,
# whose rich text beside the plain text carries the same letters), and letters beyond
# Windows-1252 transliterated (button 6). The texts are copied by a Linux program (xclip) and
# the results read back by it.
#   decoding.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

t utf8 'Subject: =?UTF-8?Q?R=C3=A9union_de_mardi?= =?iso-8859-1?B?4A==?= 14 h\nBonjour C=C3=A9line, l=E2=80=99ann=C3=A9e prochaine =E2=80=94 12 500 =E2=82=AC, r=C3=\n=A9union =C3=A0 =C5=81=C3=B3d=C5=BA.\n'
t utf8out 'Subject: R\303\251union de mardi\303\240 14 h\nBonjour C\303\251line, l\342\200\231ann\303\251e prochaine \342\200\224 12 500 \342\202\254, r\303\251union \303\240 \305\201\303\263d\305\272.\n'
t cp1252 'La r=E9union de mardi =E0 14 h est d=E9pla=\nc=E9e, l=92=E9t=E9 co=FBte 5 =80.\n'
t cp1252out 'La r\303\251union de mardi \303\240 14 h est d\303\251plac\303\251e, l\342\200\231\303\251t\303\251 co\303\273te 5 \342\202\254.\n'
t html '&lt;b&gt;Caf&eacute; &amp; th&#xE9;&lt;/b&gt; &rsquo;&hellip; &#8212; &#x17A; &#380; &bogus; &#0; &eacute\n'
t htmlout '<b>Caf\303\251 & th\303\251</b> \342\200\231\342\200\246 \342\200\224 \305\272 \305\274 &bogus; &#0; &eacute\n'
t accents '\305\201\303\263d\305\272, \304\214e\305\241tina, \305\220rs\303\251g, \310\231i, Stra\303\237e \316\261\n'
t accentsout 'Lodz, Ce\305\241tina, Orseg, si, Stra_e \316\261\n'

start_program

copy "$work/utf8"
drive press decode-quoted-printable
expect_clipboard "$work/utf8out" "button 5 decodes a UTF-8 body and the encoded words of a header line"

copy "$work/cp1252"
drive press decode-quoted-printable
expect_clipboard "$work/cp1252out" "button 5 decodes a Windows-1252 body as before"

copy "$work/html"
drive press decode-html-entities
expect_clipboard "$work/htmlout" "button 4 decodes named, decimal and hex references and leaves invalid ones"
# The rich text beside it: the letters beyond Windows-1252 as Unicode escapes (z acute is
# U+017A, 378; z dot above U+017C, 380), the brackets as themselves.
xclip -selection clipboard -t TARGETS -o > "$work/targets" 2>/dev/null || true
for target in text/rtf text/richtext 'Rich Text Format'; do
    grep -qx "$target" "$work/targets" && xclip -selection clipboard -t "$target" -o > "$work/rtf" 2>/dev/null && break
done
if [ ! -s "$work/rtf" ]; then
    fail "button 4 puts no rich text on the clipboard (targets: $(tr '\n' ' ' < "$work/targets"))"
elif grep -qF '\u378' "$work/rtf" && grep -qF '\u380' "$work/rtf" && grep -qF '<b>' "$work/rtf"; then
    ok "button 4's rich text carries the same letters"
else
    fail "button 4's rich text lacks the decoded letters: $(od -c "$work/rtf" | head -20)"
fi

copy "$work/accents"
drive press strip-eight-bit
expect_clipboard "$work/accentsout" "button 6 takes the accents off Latin letters beyond Windows-1252"

stop_program
e2e_finish
