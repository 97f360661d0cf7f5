#!/usr/bin/env bash
# Builds the door and its tests and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELTARIS_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" "$@"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
