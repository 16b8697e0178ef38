#!/usr/bin/env bash
# The game with a save it may not read or write: it says why in one line,
# plays without saving, and leaves the save exactly as it was, so the
# progress is there again once the permissions are mended.
# Usage: store-permissions.sh BREAKIN  (run as an ordinary user)
set -euo pipefail
game=$1
if [[ $(id -u) -eq 0 ]]; then
  echo "store-permissions: must run as an ordinary user (see as-user.sh)" >&2
  exit 1
fi
dir=$(mktemp -d)
trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
data=$dir/data
store=$data/store.sqlite
fail() { echo "store-permissions: $*" >&2; exit 1; }
play() { "$game" --headless --seconds 1.5 --data-dir "$data" >"$dir/out" 2>"$dir/err"; }
launches() { sqlite3 "$store" "SELECT value FROM kv WHERE key = 'launch_count'"; }
check_untouched() {
  cmp -s "$store" "$dir/saved" || fail "$1: the save changed"
  if compgen -G "$store.corrupt-*" >/dev/null; then fail "$1: the save was moved aside"; fi
}

play || fail "first launch failed"
[[ $(launches) == 1 ]] || fail "first launch counted $(launches)"
cp "$store" "$dir/saved"

# Mode 000: not damage, so not moved aside or replaced.
chmod 000 "$store"
play || fail "unreadable save: exit code $?"
grep -q "cannot open the store $store (it cannot be read: Permission denied); left it untouched" \
  "$dir/err" || fail "unreadable save: no clear line: $(cat "$dir/err")"
chmod 600 "$store"
check_untouched "unreadable save"

# A folder that cannot be changed: the values load, nothing is written.
chmod 500 "$data"
play || fail "read-only folder: exit code $?"
grep -q "the store $store cannot be written" "$dir/err" ||
  fail "read-only folder: no clear line: $(cat "$dir/err")"
chmod 700 "$data"
check_untouched "read-only folder"

# Mended: the progress is all there.
play || fail "mended launch failed"
[[ $(launches) == 2 ]] || fail "after mending the launch count is $(launches), expected 2"
echo "store-permissions: ok"
