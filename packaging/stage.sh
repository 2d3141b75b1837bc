#!/bin/sh
# Gathers what a release ships into one folder, each file as it ships: the program, the filter
# and the help (signed when TES_SIGN_CERT and TES_SIGN_PASSWORD are set: sign.sh), the licence
# and the read-me files as Notepad reads them (CR LF, UTF-8 with a byte-order mark), the
# portable copy's settings file as it is, and the icon of the installer's entry. Every file gets
# the same mode and the time of the release (EPOCH, seconds), so that the archives made from
# the folder hold nothing of when or where it was built.
#   stage.sh FOLDER EPOCH VERSION ARCH SOURCE-DIR Tessarel.exe tessarel-cli.exe Tessarel.chm
set -eu
folder=$1 epoch=$2 version=$3 arch=$4 source=$5 program=$6 filter=$7 help=$8
here=$(dirname "$0")

rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$folder/Tessarel.exe"
cp "$filter" "$folder/tessarel-cli.exe"
cp "$help" "$folder/Tessarel.chm"
cp "$source/packaging/Tessarel.ini" "$folder/Tessarel.ini"
cp "$source/resources/Tessarel.ico" "$folder/Tessarel.ico"

crlf() { sed 's/\r$//; s/$/\r/'; }
crlf < "$source/LICENSE" > "$folder/LICENSE.txt"
for text in LISEZMOI README; do
    { printf '\357\273\277'; sed "s/@VERSION@/$version/g; s/@ARCH@/$arch/g" "$source/packaging/$text.txt" | crlf; } \
        > "$folder/$text.txt"
done

sh "$here/sign.sh" "$folder/Tessarel.exe" "$epoch"
sh "$here/sign.sh" "$folder/tessarel-cli.exe" "$epoch"

chmod 0644 "$folder"/*
TZ=UTC touch -d "@$epoch" "$folder"/*
