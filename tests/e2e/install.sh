#!/bin/sh
# The installer, used as a person uses it, in a Wine prefix of its own made new for the test:
# - "msiexec /i Tessarel-VERSION.msi /qn" installs without a question: the program, the filter,
#   the help and the licence in %LOCALAPPDATA%\Programs\Tessarel (and no Tessarel.ini: the
#   installed copy keeps its settings in the registry), the shortcut "Tessarel" in the user's
#   Start menu, and one entry in the installed programs with the name, the version, the
#   publisher and the icon;
# - the program starts from the Start menu's shortcut, shows its window and keeps its settings
#   in the registry;
# - the next version installed over it leaves one entry, of the new version, and the program;
# - "msiexec /x ... /qn" leaves no file, no shortcut, no entry, and no start with Windows (the
#   Run value that points to the installed program), and the user's settings as they were.
#   install.sh <wine-run> <Tessarel-VERSION.msi> <tessarel-drive.exe> <Tessarel-NEXT.msi> <VERSION> <NEXT>
set -eu
if [ -z "${DISPLAY:-}" ]; then
    exec "$1" --display sh "$0" "$@"
fi
msi=$2 next_msi=$4 version=$5 next=$6
# A prefix of its own, new: all that the installer leaves is there to see, and nothing else's.
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine"
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
install_cleanup() {
    e2e_cleanup
    rm -rf "$scratch"
}
trap install_cleanup EXIT

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_keys='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# A value as reg prints it, without its name and type.
value() {  # key name
    "$run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2  *REG_[A-Z_]*  *//p"
}
# The keys under the given ones that hold a value NAME of DATA, one a line.
keys_with() {  # name data key...
    name=$1 data=$2
    shift 2
    for key in "$@"; do
        "$run" reg query "$key" /s 2>/dev/null | tr -d '\r' |
            awk -v name="$name" -v data="$data" '/^HKEY_/ { key = $0 }
                $1 == name && $2 ~ /^REG_/ { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); if ($0 == data) print key }'
    done
}
entries() { keys_with DisplayName Tessarel $uninstall_keys; }
# A Windows path or value as a message shows it (lib.sh's echo would take "\r" for a control).
shown() { printf '%s' "$*" | sed 's/\\/\\\\/g'; }
unix_path() { "$run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_path() { "$run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
msiexec() {  # what it does, then its arguments
    what=$1
    shift
    status=0
    "$run" msiexec "$@" /qn || status=$?
    [ "$status" = 0 ] && ok "msiexec $what" || fatal "msiexec $what ends with status $status"
}

# Where this user's programs and Start menu are.
local_app_data=$("$run" cmd /c echo %LOCALAPPDATA% | tr -d '\r')
app_data=$("$run" cmd /c echo %APPDATA% | tr -d '\r')
folder="$local_app_data\\Programs\\Tessarel"
exe="$folder\\Tessarel.exe"
folder_unix=$(unix_path "$folder")
shortcut=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Tessarel.lnk")
[ -n "$folder_unix" ] && [ -n "$shortcut" ] || fatal "Wine gives no paths for %LOCALAPPDATA% and %APPDATA%"

# Installed without a question.
msiexec "/i $(basename "$msi")" /i "$(windows_path "$msi")"
for file in Tessarel.exe tessarel-cli.exe Tessarel.chm LICENSE.txt; do
    [ -s "$folder_unix/$file" ] && ok "$file is installed in %LOCALAPPDATA%\\Programs\\Tessarel" ||
        fail "$file is not in $folder_unix"
done
[ ! -e "$folder_unix/Tessarel.ini" ] && ok "the installed copy has no Tessarel.ini" ||
    fail "the installer puts Tessarel.ini beside the program, which makes it a portable copy"
[ -f "$shortcut" ] && ok "the Start menu has the shortcut \"Tessarel\"" || fail "no Start-menu shortcut at $shortcut"

# One entry in the installed programs, looked for under the user's key and the machine's: Wine
# keeps a per-user product's entry with the machine's.
check_entry() {  # version, what was done
    found=$(entries)
    count=$(printf '%s' "$found" | grep -c . || true)
    if [ "$count" != 1 ]; then
        fail "$2: $count entries named Tessarel in the installed programs"
        return
    fi
    ok "$2: one entry in the installed programs"
    entry=$found
    got=$(value "$entry" DisplayVersion)
    [ "$got" = "$1" ] && ok "$2: the entry's version is $1" || fail "$2: the entry's version is [$got], not $1"
    got=$(value "$entry" Publisher)
    [ "$got" = Vandrell ] && ok "$2: the entry's publisher is Vandrell" || fail "$2: the entry's publisher is [$got]"
    got=$(value "$entry" UninstallString)
    case "$(printf '%s' "$got" | tr A-Z a-z)" in
    *msiexec*/x{*) ok "$2: the entry uninstalls with msiexec" ;;
    *) fail "$2: the entry's uninstall command is [$(shown "$got")]" ;;
    esac
    # The icon: DisplayIcon in the entry where the system writes it there, else the product's
    # icon registered for the user, from which the system draws the entry.
    icon=$(value "$entry" DisplayIcon)
    if [ -z "$icon" ]; then
        product=$(keys_with ProductName Tessarel 'HKCU\Software\Microsoft\Installer\Products' | head -n 1)
        [ -n "$product" ] && icon=$(value "$product" ProductIcon)
    fi
    icon_unix=$(unix_path "${icon%%,*}")
    if [ -n "$icon" ] && [ -s "$icon_unix" ] && cmp -s "$icon_unix" "$(dirname "$0")/../../resources/Tessarel.ico"; then
        ok "$2: the entry's icon is the program's"
    else
        fail "$2: the entry has no icon of the program's ([$(shown "$icon")])"
    fi
}
check_entry "$version" "after the installation"

# The program starts from the shortcut, as from the Start menu, and keeps its settings in the
# registry.
"$run" start /wait /unix "$shortcut" &
program=$!
drive wait-window 60000 || fatal "the Start menu's shortcut shows no window of the program"
ok "the Start menu's shortcut starts the program, which shows its window"

# "Lancer Tessarel à l'ouverture de session" and "Garder Tessarel dans la zone de notification",
# ticked by clicks: the Run value starts the installed program with /tray.
drive press settings
drive wait-dialog Tessarel 5000 || fatal "the settings button opens no dialog"
drive press-dialog Tessarel 112
drive press-dialog Tessarel 107
drive press-dialog Tessarel Ok
drive gone-dialog Tessarel 5000 || fatal "Ok leaves the settings dialog open"
got=$(value "$run_key" Tessarel)
[ "$got" = "\"$exe\" /tray" ] && ok "the ticked box writes the Run value with the installed path and /tray" ||
    fail "the Run value is [$(shown "$got")], not [$(shown "\"$exe\" /tray")]"
quit_from_tray
# Started by that command line, as at log-on: the icon, no window.
start_in_background "started by the Run value's command"
quit_from_tray
[ -n "$("$run" reg query "$settings" /s 2>/dev/null | grep -a REG_)" ] &&
    ok "the installed program keeps its settings in the registry" || fail "the installed program wrote no settings to the registry"
[ ! -e "$folder_unix/Tessarel.ini" ] && ok "and writes no Tessarel.ini" || fail "the installed program wrote Tessarel.ini"

# The next version over it: one entry, the new version's.
msiexec "/i $(basename "$next_msi") over $(basename "$msi")" /i "$(windows_path "$next_msi")"
check_entry "$next" "after the upgrade"
[ -s "$folder_unix/Tessarel.exe" ] && [ -f "$shortcut" ] && ok "the program and its shortcut stay" ||
    fail "after the upgrade the program or its shortcut is missing"

# The start with Windows across the upgrade. Windows Installer removes the older version with
# UPGRADINGPRODUCTCODE set, for which the uninstaller's step leaves the value alone; Wine's
# removes it as an uninstall. Where the value went, it is ticked again in the new version.
if [ -n "$(value "$run_key" Tessarel)" ]; then
    ok "the start with Windows stays after the upgrade"
else
    echo "note: this system's installer took the start with Windows away during the upgrade; ticked again"
    "$run" "$exe" &
    program=$!
    drive wait-window 60000 || fatal "the upgraded program shows no window"
    drive press settings
    drive wait-dialog Tessarel 5000 || fatal "the settings button opens no dialog"
    drive press-dialog Tessarel 112
    drive press-dialog Tessarel Ok
    drive gone-dialog Tessarel 5000 || fatal "Ok leaves the settings dialog open"
    quit_from_tray
fi

# The user's settings, before the uninstall.
"$run" reg add "$settings\\Options" /v Format /t REG_DWORD /d 60 /f >/dev/null
[ -n "$(value "$run_key" Tessarel)" ] || fatal "no Run value to take away"

msiexec "/x $(basename "$next_msi")" /x "$(windows_path "$next_msi")"
[ ! -e "$folder_unix" ] && ok "no file is left of the program" ||
    fail "left in the program's folder: [$(ls -A "$folder_unix" 2>&1 | tr '\n' ' ')]"
[ ! -e "$shortcut" ] && ok "no Start-menu shortcut is left" || fail "the Start-menu shortcut is left"
[ -z "$(entries)" ] && ok "no entry is left in the installed programs" || fail "entries are left: [$(shown "$(entries)")]"
got=$(value "$run_key" Tessarel)
[ -z "$got" ] && ok "the start with Windows is taken away" || fail "the Run value is left: [$(shown "$got")]"
drive rect >/dev/null 2>&1 && fail "the uninstall left the program running" || ok "the uninstall starts no window"
[ "$(setting Options Format)" = "REG_DWORD 0x3c" ] && ok "the user's settings stay" ||
    fail "after the uninstall the settings hold Format [$(setting Options Format)]"

e2e_finish
