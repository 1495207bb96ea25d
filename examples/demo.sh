#!/bin/sh
# `make demo`: wexhost from the build tree on a temporary copy of
# examples/Stacks.pas. Shows the main menu with S&tavik after Help and
# ClassTools' C&lass after it, runs Copy Method and a property command, and
# ClassTools' Complete Method on a fresh copy, and shows each change as a diff.
# Usage: sh examples/demo.sh BUILD_DIR
set -eu

build=${1:?usage: sh examples/demo.sh BUILD_DIR}
[ -d "$build" ] || { echo "demo: no build folder $build (run make build)" >&2; exit 2; }
examples=$(cd "$(dirname "$0")" && pwd)
wexhost=$(cd "$build" && pwd)/bin/wexhost
[ -x "$wexhost" ] || { echo "demo: $wexhost is not built (run make build)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/wexhost-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cp "$examples/Stacks.pas" "$work/Stacks.pas"
cd "$work"
# The packages store their default author; keep the user's own settings out of it.
WEX_REGISTRY="$work/registry.ini"
export WEX_REGISTRY

if [ -t 1 ]; then bold=$(printf '\033[1m') plain=$(printf '\033[0m'); else bold='' plain=''; fi
step() { printf '\n%s== %s%s\n' "$bold" "$*" "$plain"; }

step "The main menu's top menus, the Stavik menu after Help, and ClassTools' Class menu"
"$wexhost" menu | awk '/^[^ ]/ { top = $1 } /^[^ ]/ || top == "StavikMenu" || top == "ClassToolsMenu"'

step "The registered experts"
"$wexhost" experts

step "Copy Method on line 14 (function Pop: Pointer;)"
echo "\$ wexhost run Stacks.pas --line 14 --click 'Stavik/Copy Method' --diff"
"$wexhost" run Stacks.pas --line 14 --click 'Stavik/Copy Method' --diff
"$wexhost" run Stacks.pas --line 14 --click 'Stavik/Copy Method'

step "Property Read Write on line 10 (FItems : TList;)"
echo "\$ wexhost run Stacks.pas --line 10 --click PropertyReadWrite --diff"
"$wexhost" run Stacks.pas --line 10 --click PropertyReadWrite --diff
"$wexhost" run Stacks.pas --line 10 --click PropertyReadWrite

step "Copy Method where there is no method: the command's message, exit status 1"
echo "\$ wexhost run Stacks.pas --line 3 --click CopyMethod"
status=0
"$wexhost" run Stacks.pas --line 3 --click CopyMethod || status=$?
echo "(exit status $status; Stacks.pas untouched)"

step "ClassTools' Complete Method on line 14 of a fresh copy"
mkdir fresh
cp "$examples/Stacks.pas" fresh/Stacks.pas
echo "\$ wexhost run Stacks.pas --line 14 --click 'Class/Complete Method' --diff"
(cd fresh && "$wexhost" run Stacks.pas --line 14 --click 'Class/Complete Method' --diff)

step "Everything that changed in Stacks.pas"
if command -v diff >/dev/null 2>&1; then
  diff -u --label examples/Stacks.pas --label 'Stacks.pas (the edited copy)' "$examples/Stacks.pas" Stacks.pas || true
else
  cat Stacks.pas
fi
