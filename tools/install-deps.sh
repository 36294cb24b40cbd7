#!/usr/bin/env bash
# Installs the Debian packages that building and testing need when they are missing.
# As root it runs apt-get itself; otherwise it names the command to run and fails.
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libsqlite3-0 libsqlite3-dev pgn-extract libgaviotatb1 gaviotatb libfathom1 libfathom-dev fathom clang libclang-rt-14-dev libtsan2 valgrind xboard polyglot xvfb)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
