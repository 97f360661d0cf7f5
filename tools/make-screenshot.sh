#!/usr/bin/env bash
# Renders the door's real output on the example board to docs/screen.png
# (needs ansilove: apt-get install ansilove).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target peltaris >/dev/null
board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT
cp -r "$root/examples/." "$board/"
(cd "$board" && "$root/build/peltaris" DORINFO1.DEF > screen.ans)
ansilove -c 80 -o "$root/docs/screen.png" "$board/screen.ans" >/dev/null
echo "wrote docs/screen.png"
