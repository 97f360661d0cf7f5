#!/usr/bin/env bash
# Renders the door's real output on the example board to docs/screen.png
# (needs ansilove: apt-get install ansilove).
set -euo pipefail
source "$(dirname "$0")/example-board.sh"
(cd "$board" && "$root/build/peltaris" DORINFO1.DEF > screen.ans)
ansilove -c 80 -o "$root/docs/screen.png" "$board/screen.ans" >/dev/null
echo "wrote docs/screen.png"
