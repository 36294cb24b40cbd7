#!/usr/bin/env bash
# The HOME check of make test: a command that writes nothing passes with its own exit
# status, and one that writes into HOME, or into a settings folder under it, fails.
#   with_empty_home_test.sh WITH_EMPTY_HOME PARENT
set -u
check=$1
parent=$2
failed=0
fail() { echo "FAILED: $*"; failed=1; }
bash "$check" "$parent" true || fail "a command that writes nothing failed"
bash "$check" "$parent" sh -c 'exit 3'
[ $? -eq 3 ] || fail "the command's own exit status was not passed on"
bash "$check" "$parent" sh -c 'touch "$HOME/.toolrc"' && fail "a file written into HOME passed"
XDG_CONFIG_HOME=$parent/xdg bash "$check" "$parent" sh -c 'mkdir -p "${XDG_CONFIG_HOME:-$HOME/.config}/tool"' &&
  fail "a settings folder written with XDG_CONFIG_HOME set passed"
rm -rf "$parent"
exit $failed
