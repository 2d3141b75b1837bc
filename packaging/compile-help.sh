#!/bin/sh
# Compiles the help with chmcmd so that the same pages give the same file, byte for byte,
# whatever the build folder and whenever it runs:
# - chmcmd names the topics of the context numbers by their path on disk, the project's folder
#   included; run with that folder as the root of the file system (proot), the names are the
#   topics' own paths in the help file ("/reglages.html"), which is also the form that the help
#   viewer looks them up by;
# - chmcmd copies a few bytes of its memory into the binary index of the contents (#TOCIDX):
#   the help is made without it, as the help viewer reads the contents from toc.hhc itself;
# - nothing of the environment (the locale, the paths) reaches chmcmd (env -i);
# - the two times that it writes, the file header's and the one in #SYSTEM, are set to zero.
#   compile-help.sh CHMCMD FOLDER PROJECT
# FOLDER is a copy of the help's sources, whose project file this changes; the help is written
# there, under the name that the project gives.
set -eu
chmcmd=$1 folder=$(cd "$2" && pwd) project=$3
cd "$folder"
output=$(sed -n 's/.*<OutputFileName Value="\([^"]*\)".*/\1/p' "$project")
rm -f "$output"
sed -i -e '/<MakeBinaryTOC /d' -e 's|<Settings>|<Settings><MakeBinaryTOC Value="False"/>|' "$project"

clean_env="env -i PATH=/usr/bin:/bin"
program=$(command -v "$chmcmd")
if command -v proot >/dev/null 2>&1 && proot -r "$folder" -b /usr -b /etc -b /lib -b /lib64 -w / true 2>/dev/null; then
    # Only the system's folders that chmcmd needs are seen beside the help's own.
    $clean_env proot -r "$folder" -b /usr -b /etc -b /lib -b /lib64 -b /dev -b /proc -w / \
        "$program" "$project" > chmcmd.log 2>&1 || { cat chmcmd.log; exit 1; }
else
    echo "compile-help: proot is missing: the help's context topics keep the build folder's path" >&2
    $clean_env "$program" "$project" > chmcmd.log 2>&1 || { cat chmcmd.log; exit 1; }
fi
[ -s "$output" ] || { cat chmcmd.log; echo "compile-help: chmcmd wrote no $output" >&2; exit 1; }

python3 - "$output" <<'PYTHON'
# Zeroes the compile times of a CHM file: the ITSF header's, and the entry of code 10 in
# #SYSTEM, found through the file's directory.
import struct, sys

path = sys.argv[1]
data = bytearray(open(path, "rb").read())
if data[:4] != b"ITSF":
    sys.exit("compile-help: %s is no CHM file" % path)

def encint(at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, at

version, header_size = struct.unpack_from("<II", data, 4)
data[0x10:0x14] = bytes(4)
directory, directory_size = struct.unpack_from("<QQ", data, 0x48)
content = struct.unpack_from("<Q", data, 0x58)[0] if version >= 3 and header_size >= 0x60 \
    else directory + directory_size
itsp_size, = struct.unpack_from("<I", data, directory + 8)
chunk_size, = struct.unpack_from("<I", data, directory + 0x10)
chunks, = struct.unpack_from("<I", data, directory + 0x2C)
system = None
for chunk in range(chunks):
    base = directory + itsp_size + chunk * chunk_size
    if data[base:base + 4] != b"PMGL":
        continue
    free, = struct.unpack_from("<I", data, base + 4)
    at, end = base + 20, base + chunk_size - free
    while at < end:
        length, at = encint(at)
        name = bytes(data[at:at + length])
        at += length
        section, at = encint(at)
        offset, at = encint(at)
        size, at = encint(at)
        if name == b"/#SYSTEM" and section == 0:
            system = (content + offset, size)
if system is None:
    sys.exit("compile-help: %s has no #SYSTEM" % path)
at, end = system[0] + 4, system[0] + system[1]
while at + 4 <= end:
    code, size = struct.unpack_from("<HH", data, at)
    if code == 10 and size >= 4:
        data[at + 4:at + 8] = bytes(4)
    at += 4 + size
open(path, "wb").write(data)
PYTHON
