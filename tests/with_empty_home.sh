#!/usr/bin/env bash
# Runs a command with HOME pointed at a new empty folder under PARENT (the XDG folders
# left to default under it) and fails when anything is left in that folder afterwards:
# the tests write only in the build folder and the system's temporary folder, never the
# user's settings or caches. An empty folder is removed; one that is not stays for a look.
#   tests/with_empty_home.sh PARENT COMMAND [ARGS...]
set -euo pipefail
parent=$1
shift
mkdir -p "$parent"
home=$(mktemp -d "$(realpath "$parent")/home-XXXXXX")
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
status=0
HOME=$home "$@" || status=$?
if [ -n "$(find "$home" -mindepth 1 -print -quit)" ]; then
  echo "FAILED: written into HOME ($home) by: $*"
  find "$home" -mindepth 1 | head -20 | sed 's/^/  /'
  exit 1
fi
rmdir "$home"
exit "$status"
