#!/bin/sh
# The installer, built by wixl from Tessarel.wxs and the staged files (stage.sh), the same bytes
# for the same files:
# - the package code, which Windows Installer takes as the name of this very package, is made
#   from the version and the files' content (a name-based UUID, SHA-1);
# - the creation and save times of the summary information are the release's (EPOCH): wixl
#   takes the clock's, so it runs under faketime; the cabinet takes the files' times, set by
#   stage.sh;
# - signed as stage.sh signs the programs (sign.sh).
#   msi.sh WXS FOLDER INSTALLER VERSION PRODUCT-CODE EPOCH ARCH(x86|x64)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wxs=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
folder=$2
installer=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
version=$4 product=$5 epoch=$6 arch=$7

digest=$(cd "$folder" && sha256sum Tessarel.exe tessarel-cli.exe Tessarel.chm LICENSE.txt Tessarel.ico)
hash=$(printf 'Tessarel package %s %s %s\n' "$version" "$arch" "$digest" | sha1sum | cut -c1-32 | tr a-f A-F)
# 8-4-4-4-12 hexadecimal digits, with the UUID's version (5) and variant (8 to B) put in.
digits() { printf '%s' "$hash" | cut -c"$1"; }
variant=$(printf '%X' $(((0x$(digits 17) & 3) | 8)))
package="$(digits 1-8)-$(digits 9-12)-5$(digits 14-16)-$variant$(digits 18-20)-$(digits 21-32)"

case "$arch" in
x64) template="x64;1036" ;;
*) template="Intel;1036" ;;
esac
clock=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
rm -f "$installer" "$installer.tmp"
(cd "$folder" && TZ=UTC faketime "$clock" wixl -a "$arch" -D Version="$version" -D ProductCode="$product" \
    -o "$installer.tmp" "$wxs")
TZ=UTC faketime "$clock" msibuild "$installer.tmp" -s "Tessarel $version" Vandrell "$template" "{$package}"
sh "$here/sign.sh" "$installer.tmp" "$epoch"
mv "$installer.tmp" "$installer"
