#!/bin/sh
# The automatic mode watches the clipboard: every copy made by another program is run through
# the custom button's operations once, and only the program's own writes are left alone, as
# they are and whatever the other programs watching the clipboard do.
# The mode is chosen by mouse in the custom button's menu, with the quote marks added
# (operation 8). A copy that holds the very text the mode has just written is a copy like any
# other and gets its quote marks, made by a Linux program (xclip) or by a Windows program (the
# driver); the program's own result is never run again. Then another program joins the
# clipboard viewer chain (tessarel-chain-member): while it hangs in its handling of a change,
# a copy is still run through the mode; once it has ended, having passed the change on late,
# the copy has been run once only. A clipboard history program that keeps the clipboard open a
# moment after each change delays no copy out of the mode. Last, another member of the chain
# crashes, never leaving the chain: the copies made after it are still run through the mode.
#   watch.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe> <tessarel-chain-member.exe>
set -eu
. "$(dirname "$0")/lib.sh"
[ $# -eq 4 ] || { echo "usage: watch.sh <wine-run> <Tessarel.exe> <tessarel-drive.exe> <tessarel-chain-member.exe>" >&2; exit 2; }
e2e_init "$@"
member=$4
member_pid=

# A member of the chain still running at the end is ended with the rest.
watch_cleanup() {
    if [ -n "$member_pid" ]; then
        kill "$member_pid" 2>/dev/null || true
        wait "$member_pid" 2>/dev/null || true
    fi
    e2e_cleanup
}
trap watch_cleanup EXIT

# Checks that the clipboard comes to hold the file's text and then keeps it: a few seconds later
# nothing has run on the result by itself. $2 says what was done.
expect_settled() {
    if ! clipboard_becomes "$1"; then
        fail "$2: the clipboard holds [$(cat "$work/out")] instead of [$(cat "$1")]"
        return 0
    fi
    ok "$2"
    sleep 2
    read_clipboard > "$work/out" || true
    if cmp -s "$work/out" "$1"; then
        ok "$2: the result is left alone"
    else
        fail "$2: the result [$(cat "$1")] is run again by itself, into [$(cat "$work/out")]"
    fi
}

# Starts the member of the chain in the background and waits until it has joined.
start_member() {
    "$run" "$member" "$@" > "$work/member.out" 2>&1 &
    member_pid=$!
    for _ in $(seq 150); do
        grep -q joined "$work/member.out" 2>/dev/null && return 0
        kill -0 "$member_pid" 2>/dev/null || break
        sleep 0.2
    done
    fatal "the other member of the chain does not join it: $(cat "$work/member.out")"
}

# Waits until the member of the chain has ended by itself (up to $1 seconds).
wait_member() {
    for _ in $(seq $(($1 * 5))); do
        kill -0 "$member_pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$member_pid" 2>/dev/null; then
        fatal "the other member of the chain does not end: $(cat "$work/member.out")"
    fi
    status=0
    wait "$member_pid" || status=$?
    member_pid=
    [ "$status" = 0 ] || fail "the other member of the chain ends with status $status: $(cat "$work/member.out")"
}

t start 'Bonjour'
t start8 '> Bonjour'
copy "$work/start"
start_program
choose "Rajouter un signe > aux paragraphes"
choose "Activer les options automatiquement"

# A copy gets its quote marks by itself, once; then a copy of that very result gets more.
t a 'Rendez-vous mardi'
t a8 '> Rendez-vous mardi'
t a88 '> > Rendez-vous mardi'
copy_only "$work/a"
expect_settled "$work/a8" "a copy by a Linux program gets its quote marks by itself"
copy_only "$work/a8"
expect_settled "$work/a88" "a copy by a Linux program of the text just written gets quote marks again"

t b 'Merci pour tout'
t b8 '> Merci pour tout'
t b88 '> > Merci pour tout'
drive put-text "$work/b" || fatal "the driver cannot put a text on the clipboard"
expect_settled "$work/b8" "a copy by a Windows program gets its quote marks by itself"
drive put-text "$work/b8" || fatal "the driver cannot put a text on the clipboard"
expect_settled "$work/b88" "a copy by a Windows program of the text just written gets quote marks again"

# Another program in the viewer chain hangs for a while in its handling of a change: a copy is
# run through the mode all the same, while it hangs.
t c0 'Avant la pause'
t c08 '> Avant la pause'
copy_only "$work/c0"
clipboard_becomes "$work/c08" || fatal "a copy is not run through the automatic mode: the clipboard holds [$(cat "$work/out")]"
start_member block 20
t c 'Pendant la pause'
t c8 '> Pendant la pause'
copy_only "$work/c"
expect_clipboard "$work/c8" "a copy made while another program watching the clipboard hangs gets its quote marks"
# Once the other program has passed the change on, left the chain and ended, the copy has been
# run once, and once only.
wait_member 60
if program_side_becomes "$work/c8" 100; then
    ok "after the other program has passed the change on late, the copy has its quote marks once"
else
    fail "after the other program has passed the change on late, the clipboard holds [$(cat "$work/out")] instead of [$(cat "$work/c8")]"
fi

# A clipboard history program reads each change and keeps the clipboard open a moment while it
# does: every copy is run through the mode all the same. The copies are a Windows program's, and
# read as one: the bridge to X drops a Linux program's copy that it finds the clipboard held for,
# so that no Windows program ever sees it.
start_member hold 150
for n in 1 2 3 4 5; do
    t h$n "Copie $n pendant la lecture"
    t h${n}8 "> Copie $n pendant la lecture"
    drive put-text "$work/h$n" || fatal "the driver cannot put a text on the clipboard"
    if program_side_becomes "$work/h${n}8" 100; then
        ok "copy $n, read by a clipboard history program that holds the clipboard a moment, gets its quote marks"
    else
        fail "copy $n, read by a clipboard history program that holds the clipboard a moment: the clipboard holds [$(cat "$work/out")] instead of [$(cat "$work/h${n}8")]"
    fi
done
kill "$member_pid" 2>/dev/null || true
wait "$member_pid" 2>/dev/null || true
member_pid=

# Another program joins the chain and crashes without leaving it: the copies made afterwards,
# by a Linux program and by a Windows program, are run through the mode all the same.
t d0 'Avant la panne'
t d08 '> Avant la panne'
copy_only "$work/d0"
clipboard_becomes "$work/d08" || fatal "a copy is not run through the automatic mode: the clipboard holds [$(cat "$work/out")]"
status=0
"$run" "$member" die > "$work/member.out" 2>&1 || status=$?
grep -q joined "$work/member.out" || fatal "the other member of the chain does not join it: $(cat "$work/member.out")"
[ "$status" = 0 ] || fail "the crashing member of the chain ends with status $status"
t e 'Apr\303\250s la panne'
t e8 '> Apr\303\250s la panne'
copy_only "$work/e"
expect_settled "$work/e8" "after another program watching the clipboard has crashed, a copy by a Linux program gets its quote marks"
t f 'Encore une copie'
t f8 '> Encore une copie'
drive put-text "$work/f" || fatal "the driver cannot put a text on the clipboard"
expect_settled "$work/f8" "after another program watching the clipboard has crashed, a copy by a Windows program gets its quote marks"

e2e_finish
