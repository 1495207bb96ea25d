#!/bin/sh
# Builds the VS Code extension of editors/vscode/ into BUILD_DIR/editors/wexhost.vsix,
# with its npm dependencies inside (vsce packs the production ones). The npm
# install, at the versions of package-lock.json, lies in
# BUILD_DIR/editors/vscode and is done again only when the lock file changes.
# Needs Node.js 20 or later and the npm registry.
# Usage: editors/build-vsix.sh BUILD_DIR
set -eu
source=$(cd "$(dirname "$0")/vscode" && pwd)
build=$(mkdir -p "${1:?usage: editors/build-vsix.sh BUILD_DIR}" && cd "$1" && pwd)
work=$build/editors/vscode
vsix=$build/editors/wexhost.vsix
fail() { echo "build-vsix: $*" >&2; exit 1; }
command -v node >/dev/null 2>&1 || fail "node is not installed (Debian packages nodejs and npm)"
command -v npm >/dev/null 2>&1 || fail "npm is not installed (Debian package npm)"

# The extension's files as they are in the tree; only node_modules is kept.
mkdir -p "$work"
find "$work" -mindepth 1 -maxdepth 1 ! -name node_modules -exec rm -rf {} +
tar -C "$source" --exclude=./node_modules --exclude='*.vsix' -cf - . | tar -C "$work" -xf -

# Install scripts stay off: nothing the package needs builds or downloads anything.
stamp=$work/node_modules/.package-lock.json.installed
if ! cmp -s "$work/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$work" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$work/package-lock.json" "$stamp"
fi

rm -f "$vsix"
(cd "$work" && ./node_modules/.bin/vsce package --allow-missing-repository --out "$vsix" >"$build/editors/vsce.log" 2>&1) ||
  { cat "$build/editors/vsce.log" >&2; fail "vsce could not package the extension"; }
echo "build-vsix: $(tail -n 1 "$build/editors/vsce.log" | sed 's/^ *DONE *//')"
