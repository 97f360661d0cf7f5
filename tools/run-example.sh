#!/usr/bin/env bash
# Builds the door and runs it once on a scratch copy of examples/, as a local
# caller would see it. The door speaks code page 437; iconv shows it in a
# UTF-8 terminal.
set -euo pipefail
source "$(dirname "$0")/example-board.sh"
(cd "$board" && "$root/build/peltaris" DORINFO1.DEF) | iconv -f CP437 -t UTF-8
printf '\033[0m\033[17;1H'
echo "Ondravek.LOG of the run:"
iconv -f CP437 -t UTF-8 "$board/Ondravek.LOG"
