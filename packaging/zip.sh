#!/bin/sh
# The portable copy: the staged files (stage.sh) at the top of a zip, in a fixed order, with no
# extra fields (owner, Unix times), their times read in UTC.
#   zip.sh FOLDER ARCHIVE
set -eu
folder=$1
archive=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
rm -f "$archive"
cd "$folder"
TZ=UTC zip -X -D -q -9 "$archive" \
    LICENSE.txt LISEZMOI.txt README.txt Tessarel.chm Tessarel.exe Tessarel.ini tessarel-cli.exe
