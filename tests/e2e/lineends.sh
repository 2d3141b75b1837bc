#!/bin/sh
# Text whose lines end in LF alone, as Linux and web programs put it on the clipboard, by mouse:
# button 1 takes the quote marks off each line and keeps the ">>" inside them; buttons 3 and 5
# join a soft break and the next line's same quote marks; the custom button's chain 5, 7 and 8
# decodes, reflows to 72 columns and quotes again; button 7 writes its breaks as LF; the undo
# gives back the LF text exactly. The same operations on a text copied by a Linux program
# (xclip), which reaches the program's side with CR LF, still give CR LF.
# The LF texts are put by a Windows program (the driver), since a copy by a Linux program would
# end its lines in CR LF on the way; every result is read back by the driver, byte for byte.
#   lineends.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# texts NAME 'format' writes $work/NAME, and $work/NAME.crlf with every LF written CR LF.
texts() {
    printf "$2" > "$work/$1"
    printf "$(printf '%s' "$2" | sed 's/\\n/\\r\\n/g')" > "$work/$1.crlf"
}

texts shell '> echo "export PATH" >> ~/.bashrc\n> std::vector<std::vector<int>> v; x = a >> 2;\n'
texts shell1 'echo "export PATH" >> ~/.bashrc\nstd::vector<std::vector<int>> v; x = a >> 2;\n'

# The sample message with its lines ending in LF alone. Its soft break "l'=" ends a quoted line
# whose next line has the same "> ": both go.
sed 's/\r$//' "$(dirname "$0")/../../samples/message.txt" > "$work/message"
texts message3 '> Bonjour Marie,\n>\n> Voici le compte rendu de la r=E9union de mardi. Nous avons parl=E9 du budget de l\047ann=E9e prochaine et des travaux de la salle des f=EAtes, qui commenceront en\n> janvier si tout va bien.\n>\n> >> Est-ce que le devis de l\047entreprise est arriv=E9 ?\n> > Oui, il est arriv=E9 hier, il est un peu plus cher que pr=E9vu mais\n> > reste raisonnable.\n>\n> Amiti=E9s,\n> Fran=E7ois\n'
texts message5 '> Bonjour Marie,\n>\n> Voici le compte rendu de la r\303\251union de mardi. Nous avons parl\303\251 du budget de l\047ann\303\251e prochaine et des travaux de la salle des f\303\252tes, qui commenceront en\n> janvier si tout va bien.\n>\n> >> Est-ce que le devis de l\047entreprise est arriv\303\251 ?\n> > Oui, il est arriv\303\251 hier, il est un peu plus cher que pr\303\251vu mais\n> > reste raisonnable.\n>\n> Amiti\303\251s,\n> Fran\303\247ois\n'
# The chain 5, 7, 8: decoded; the quote marks off, each paragraph on one line (its last line end
# a space), filled to 72 columns; "> " before every line.
texts message578 '> Bonjour Marie,\n> \n> Voici le compte rendu de la r\303\251union de mardi. Nous avons parl\303\251 du budget\n> de l\047ann\303\251e prochaine et des travaux de la salle des f\303\252tes, qui\n> commenceront en janvier si tout va bien.\n> \n> Est-ce que le devis de l\047entreprise est arriv\303\251 ? Oui, il est arriv\303\251\n> hier, il est un peu plus cher que pr\303\251vu mais reste raisonnable.\n> \n> Amiti\303\251s, Fran\303\247ois '

texts long 'Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et le facteur sonne deux fois quand il apporte un paquet trop grand pour la bo\303\256te aux lettres, puis il repart vers le village voisin.\n'
texts long7 'Le courrier arrive chaque matin vers huit heures, sauf le dimanche, et\nle facteur sonne deux fois quand il apporte un paquet trop grand pour la\nbo\303\256te aux lettres, puis il repart vers le village voisin. '

# Checks that the clipboard's text, read by the driver, comes to be the file's bytes; $2 says
# what was done.
expect_text() {
    for _ in $(seq 50); do
        drive text > "$work/out" 2>/dev/null || true
        if cmp -s "$work/out" "$1"; then
            ok "$2"
            return 0
        fi
        sleep 0.2
    done
    # Each line as sed's l command shows it: a CR as a backslash and r, the LF as a dollar sign.
    fail "$2: the clipboard holds"
    sed -n 'l 0' "$work/out" | sed 's/^/    /'
    echo "  instead of"
    sed -n 'l 0' "$1" | sed 's/^/    /'
}

# One case: the text put by the driver (put) or copied by xclip (copy), the button clicked, the
# result expected.
try() {  # put|copy, button, text, result, what
    if [ "$1" = put ]; then
        drive put-text "$work/$3" || fatal "the driver cannot put $3 on the clipboard"
    else
        copy "$work/$3"
    fi
    drive press "$2"
    expect_text "$work/$4" "$5"
}

start_program

#   how  button       text     result        what
try put  remove-quote-marks  shell    shell1        "button 1 takes the quote marks off LF lines and keeps the >> inside them"
try put  remove-soft-breaks      message  message3      "button 3 joins a soft break and the next line's same > on LF lines"
try put  decode-quoted-printable    message  message5      "button 5 decodes LF text and joins its soft break the same way"
try put  reformat-paragraphs     long     long7         "button 7 on an LF paragraph writes its breaks as LF"
try copy decode-quoted-printable    message  message5.crlf "button 5 on the same text copied by a Linux program keeps CR LF"
try copy reformat-paragraphs     long     long7.crlf    "button 7 on a paragraph copied by a Linux program writes its breaks as CR LF"

# The custom button's chain: 5, 7 and 8 ticked in its menu, by mouse.
for item in 'Remplacer les caract\303\250res Quoted P.' 'Reformater les lignes \303\240 72 caract\303\250res' \
    'Rajouter un signe > aux paragraphes'; do
    drive rpress custom
    drive wait-menu 5000 || fatal "a right click on the custom button opens no menu"
    drive press-menu "$(printf "$item")" || fatal "the menu's item \"$(printf "$item")\" cannot be clicked"
    drive gone-menu 5000 || fail "the menu stays open after a click on an item"
done
try put  custom     message  message578    "the custom chain 5, 7, 8 on LF text decodes, reflows and quotes with LF"
drive press undo
expect_text "$work/message" "the undo gives back the LF text exactly"

stop_program
e2e_finish
