#!/usr/bin/env bash
# Runs a test program as an ordinary user, since file permissions do not bind
# root: as root it drops to "nobody" with setpriv; as a user it runs as is.
# Exit 77 (ctest: skipped) with a message when no user can be taken on.
set -u
if [[ $(id -u) -ne 0 ]]; then exec "$@"; fi
if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "skipped: running as root and setpriv or the user nobody is missing" >&2
  exit 77
fi
tmp=$(mktemp -d)
chown nobody "$tmp"
trap 'rm -rf "$tmp"' EXIT
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  echo "skipped: cannot switch to the user nobody here" >&2
  exit 77
fi
for f in "$@"; do
  if [[ -e "$f" ]] && ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$f"; then
    echo "skipped: nobody cannot read $f" >&2
    exit 77
  fi
done
TMPDIR="$tmp" HOME="$tmp" setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
