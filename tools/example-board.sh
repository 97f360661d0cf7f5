# Sourced by the scripts that run the door on the example board: builds
# build/peltaris and copies examples/ into a scratch board directory, $board,
# removed again when the script ends.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target peltaris >/dev/null
board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT
cp -r "$root/examples/." "$board/"
