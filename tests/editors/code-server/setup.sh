#!/bin/sh
# Installs what the end-to-end test runs on into DIR: code-server (VS Code in
# the browser) and playwright-core at the versions of package-lock.json, with
# nothing downloaded from outside the npm registry. code-server's own install
# script would fetch ripgrep's binary from elsewhere, so install scripts stay
# off and this does their work: VS Code's modules from its shrinkwrap,
# Debian's rg in place of the downloaded one, the native modules compiled
# from source against the installed Node.js headers. Done again only when the
# lock file or this script changes.
# Needs Node.js 20 (code-server 4.100 accepts no other), a C++ compiler, make,
# python3 and rg (Debian package ripgrep).
# Usage: setup.sh DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mkdir -p "${1:?usage: setup.sh DIR}" && cd "$1" && pwd)
fail() { echo "code-server setup: $*" >&2; exit 1; }

stamp=$dir/node_modules/.wex-setup
wanted=$(cat "$here/package-lock.json" "$0" | cksum)
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && exit 0

rg=$(command -v rg) || fail "rg is not installed (Debian package ripgrep)"
node_major=$(node -p 'process.versions.node.split(".")[0]')
[ "$node_major" = 20 ] || fail "code-server 4.100 needs Node.js 20, not $(node --version)"
# Headers of the running Node.js, so that node-gyp downloads none.
nodedir=$(node -p 'require("path").resolve(process.execPath, "../..")')
[ -f "$nodedir/include/node/node_api.h" ] || fail "no Node.js headers in $nodedir/include/node"
gyp=$(npm root -g)/npm/node_modules/node-gyp/bin/node-gyp.js
if [ ! -f "$gyp" ]; then gyp=$(command -v node-gyp) || fail "node-gyp is not installed (it comes with npm)"; fi

rm -rf "$dir/node_modules"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
npm_flags="--ignore-scripts --no-audit --no-fund --loglevel=error"
# shellcheck disable=SC2086 # one word per flag
(cd "$dir" && npm ci $npm_flags)
vscode=$dir/node_modules/code-server/lib/vscode
# shellcheck disable=SC2086 # one word per flag; the shrinkwrap files pin the versions
(cd "$vscode" && npm install --omit=dev $npm_flags && cd extensions && npm install --omit=dev $npm_flags)
# VS Code and its extensions look for bundled modules under node_modules.asar.
ln -sfn node_modules "$vscode/node_modules.asar"
mkdir -p "$vscode/node_modules/@vscode/ripgrep/bin"
ln -sf "$rg" "$vscode/node_modules/@vscode/ripgrep/bin/rg"

# node-gyp rebuild in a module's folder, with the gyp variables that follow.
build_module() {
  module=$1; shift
  [ -f "$module/binding.gyp" ] || fail "$module has no binding.gyp"
  (cd "$module" && node "$gyp" rebuild --nodedir="$nodedir" -j "${JOBS:-4}" "$@" >build.log 2>&1) ||
    { tail -n 30 "$module/build.log" >&2; fail "cannot build $module"; }
}
# The native modules VS Code loads on Linux.
for module in @parcel/watcher @vscode/deviceid @vscode/spdlog native-watchdog node-pty; do
  build_module "$vscode/node_modules/$module"
done
# argon2, which code-server loads at its start, goes where its prebuilt
# binary would lie (its binding.gyp takes the place from these variables).
argon2=$dir/node_modules/argon2
build_module "$argon2" --module_name=argon2 --module_path="$argon2/lib/binding/napi-v3" --napi_build_version=3
node -e 'require(process.argv[1])' "$argon2" || fail "argon2 does not load"
echo "$wanted" >"$stamp"
