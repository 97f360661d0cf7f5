#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests, the fuzz
# targets and the benchmark need and the machine lacks.
set -euo pipefail
packages=(cmake g++ make libgtest-dev python3 tmux strace clang libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${missing[@]}"
fi
