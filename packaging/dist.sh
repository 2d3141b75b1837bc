#!/bin/sh
# What goes beside the archives in a release: SHA256SUMS for the zip and the installer, and the
# manifests of the Windows package manager (winget/), filled from their templates with the
# version, the installer's name, processor (x86, x64) and SHA-256, its product and upgrade codes
# and the release's date.
#   dist.sh FOLDER VERSION PRODUCT-CODE UPGRADE-CODE EPOCH TEMPLATES ZIP INSTALLER ARCHITECTURE
set -eu
folder=$1 version=$2 product=$3 upgrade=$4 epoch=$5 templates=$6 zip=$7 installer=$8 architecture=$9
cd "$folder"
LC_ALL=C sha256sum "$zip" "$installer" | LC_ALL=C sort -k 2 > SHA256SUMS
sha=$(sha256sum "$installer" | cut -c1-64 | tr a-f A-F)
date=$(date -u -d "@$epoch" '+%Y-%m-%d')
rm -rf winget
mkdir winget
for template in "$templates"/*.yaml.in; do
    sed -e "s/@VERSION@/$version/g" -e "s/@SHA256@/$sha/g" -e "s/@PRODUCTCODE@/$product/g" \
        -e "s/@UPGRADECODE@/$upgrade/g" -e "s/@DATE@/$date/g" -e "s/@INSTALLER@/$installer/g" \
        -e "s/@ARCHITECTURE@/$architecture/g" "$template" > "winget/$(basename "$template" .in)"
done
