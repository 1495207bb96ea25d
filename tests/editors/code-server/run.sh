#!/bin/sh
# CI: the VS Code extension as the Debian package ships it, in code-server
# and Debian's Chromium (vscode_e2e.test.js). Unpacks the package of
# `make package` (dpkg -x), installs code-server into BUILD_DIR/editors/code-server
# (setup.sh; kept between runs) and runs the test with the package's wexhost
# and .vsix.
# Usage: tests/editors/code-server/run.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
fail() { echo "code-server test: $*" >&2; exit 1; }
command -v chromium >/dev/null 2>&1 || fail "chromium is not installed (Debian package chromium)"

set -- "$build"/package/wexhost_*.deb
[ -f "$1" ] || fail "no package in $build/package (run make package)"
work=$(mktemp -d "${TMPDIR:-/tmp}/wex-vsix.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
dpkg -x "$1" "$work/root"

start=$(date +%s)
sh "$here/setup.sh" "$build/editors/code-server"
echo "code-server test: set-up took $(($(date +%s) - start)) s"
WEX_VSIX=$work/root/usr/share/wexhost/wexhost.vsix WEX_WEXHOST=$work/root/usr/bin/wexhost \
WEX_CODE_SERVER=$build/editors/code-server/node_modules/code-server WEX_SOURCE=$(cd "$here/../../.." && pwd) \
NODE_PATH=$build/editors/code-server/node_modules \
  node --test --test-reporter=spec "$here/vscode_e2e.test.js"
