#!/bin/sh
# The portable copy, used as a person uses it: the program's files in a folder of their own with
# the Tessarel.ini that the portable copy ships with.
# - a setting changed by a click and a choice of the custom button's menu is in the file once
#   the window is closed, comes back at the next start, and the registry holds no key of the
#   program;
# - a damaged file (cut in the middle of a line, binary garbage, a 10 MB line) starts the
#   program, which takes what is sound in it and the defaults for the rest, and leaves a sound
#   file behind at its close;
# - without the file, the settings are in the registry again.
#   portable.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe>
set -eu
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
folder="$work/Tessarel portable"
mkdir -p "$folder"
cp "$exe" "$folder/Tessarel.exe"
cp "$source_dir/packaging/Tessarel.ini" "$folder/Tessarel.ini"
exe="$folder/Tessarel.exe"
ini="$folder/Tessarel.ini"

no_registry_key() {
    if "$run" reg query "$settings" >/dev/null 2>&1; then
        fail "$1: the registry holds the program's key"
    else
        ok "$1: the registry holds no key of the program"
    fi
}
# The file holds the line (CR LF line ends taken off).
ini_has() { tr -d '\r' < "$ini" | grep -qxF "$1"; }
expect_ini() {
    ini_has "$1" && ok "$2: the file holds $1" || fail "$2: the file does not hold $1"
}

t message 'Caf=C3=A9\n'
copy "$work/message"
start_program
drive press stay-on-top
drive topmost 5000 || fail "the stay-on-top button leaves the window behind others"
choose "Remplacer les caractères Quoted P."
stop_program
expect_ini "TopMost=1" "after a close"
expect_ini "Option05=1" "after a close"
tr -d '\r' < "$ini" | head -1 | grep -q "^; Tessarel" && ok "the file keeps its explanation" ||
    fail "the file lost its explanation"
no_registry_key "after a close"

start_program
drive topmost 5000 && ok "the setting comes back from the file" || fail "the window is not kept in front after a restart"
stop_program

# Damaged files. Each starts the program; what is sound counts, the rest takes the defaults.
sound=$(tr -d '\r' < "$ini")
check_damaged() {  # $1: what the damage is, $2: whether the window must be kept in front (yes/no)
    start_program
    if [ "$2" = yes ]; then
        drive topmost 5000 && ok "$1: the sound setting is read" || fail "$1: the sound setting before the damage is lost"
    else
        drive not-topmost 5000 && ok "$1: the default is taken" || fail "$1: not the default"
    fi
    stop_program
    ini_has "[Options]" && ok "$1: a sound file is left after the close" || fail "$1: the file is not sound after the close"
}
# Cut in the middle of the value after TopMost.
printf '%s\n' "$sound" | awk '{ print } /^TopMost=1$/ { exit }' > "$ini"
printf 'Aper\303\247u=' >> "$ini"
check_damaged "a file cut in the middle of a line" yes
head -c 20000 /dev/urandom > "$ini"
check_damaged "binary garbage" no
{
    head -c 10485760 /dev/zero | tr '\0' 'x'
    printf '\n[Options]\nTopMost=1\n'
} > "$ini"
check_damaged "a 10 MB line" yes
no_registry_key "after the damaged files"

# Without the file, the registry again.
rm "$ini"
start_program
drive press stay-on-top
stop_program
[ "$(setting Options TopMost)" = "REG_DWORD 0x1" ] && ok "without the file, the settings go to the registry" ||
    fail "without the file, the registry holds TopMost [$(setting Options TopMost)]"
[ ! -e "$ini" ] && ok "no file is made where there was none" || fail "a settings file was made"

e2e_finish
