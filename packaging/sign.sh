#!/bin/sh
# Signs a program or an installer in place with osslsigncode, when TES_SIGN_CERT (a PKCS#12
# file) and TES_SIGN_PASSWORD are set; does nothing otherwise. The signing time is the
# release's (EPOCH, seconds) and no time-stamping server is asked, so that the same file and
# certificate give the same signed file.
#   sign.sh FILE EPOCH
set -eu
file=$1 epoch=$2
[ -n "${TES_SIGN_CERT:-}" ] && [ -n "${TES_SIGN_PASSWORD:-}" ] || exit 0
password=$(mktemp)
trap 'rm -f "$password" "$file.signed"' EXIT
printf '%s' "$TES_SIGN_PASSWORD" > "$password"
osslsigncode sign -pkcs12 "$TES_SIGN_CERT" -readpass "$password" -h sha256 -n Tessarel \
    -time "$epoch" -in "$file" -out "$file.signed" > /dev/null
mv "$file.signed" "$file"
