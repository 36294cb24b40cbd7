#!/usr/bin/env bash
# Installs the Debian packages that are missing from one of two lists: "run", what building
# and running the engine needs (make run), or "test", those and what the tests need
# besides (make test, .ci/run). As root it runs apt-get itself; otherwise it names the
# command to run and fails. "--list run|test" prints the list's names and installs nothing.
#   tools/install-deps.sh [--list] run|test
set -euo pipefail

# Building the engine, its tools and the default Book.db, and the libraries it opens at
# run time (SQLite for the book, Gaviota and Syzygy for tablebases).
RUN_PACKAGES=(cmake ninja-build g++ make libsqlite3-0 libsqlite3-dev libgaviotatb1 libfathom1 libfathom-dev)
# Only for the tests: GoogleTest, the Gaviota files, pgn-extract, Stockfish and fathom as
# references, the sanitizer and fuzzer toolchains, valgrind, and xboard with polyglot
# under xvfb.
TEST_PACKAGES=(libgtest-dev gaviotatb pgn-extract stockfish fathom clang libclang-rt-14-dev libtsan2 valgrind xboard
               polyglot xvfb)

listar=0
if [ "${1:-}" = "--list" ]; then listar=1; shift; fi
case "${1:-}" in
  run) packages=("${RUN_PACKAGES[@]}") ;;
  test) packages=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: tools/install-deps.sh [--list] run|test" >&2; exit 2 ;;
esac
if [ "$listar" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
