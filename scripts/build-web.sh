#!/usr/bin/env bash
# Builds the web programs with Debian's emscripten into build-web/:
#   package/              the npm package: src/tavrik.js (the API), bin/tavrik-wasm.js (UCI on
#                         standard input and output under Node), engine/ (the Worker script and
#                         the two engine builds: tavrik-shared for pages with shared memory,
#                         with threads, tavrik-asyncify the fallback)
#   tavrik-wasm-VERSION.tgz   that package as `npm pack` makes it (VERSION: CMakeLists.txt's)
#   node/                 the bench and perft programs for Node
#   tavrik-wasm, tavrik-bench, tavrik-perft   commands that run them with node
#   app/                  the page, when web/app/build.sh exists
# Installs emscripten, nodejs and npm when they are missing. The result is put together in a
# temporary folder and moves into place only when complete; the CMake tree stays in
# build-web-cmake/ for the next build.
#
# Usage: scripts/build-web.sh [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/version.sh
source scripts/lib/version.sh
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    *) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2 ;;
  esac
done

have_tools() { command -v emcmake >/dev/null && command -v em++ >/dev/null && command -v node >/dev/null && command -v npm >/dev/null; }
if ! have_tools; then
  echo "build-web: emscripten, node or npm missing; installing Debian's packages" >&2
  ./scripts/deps.sh web || echo "build-web: they could not be installed (the reason is above)" >&2
fi
if ! have_tools; then
  echo "build-web: needs emcmake and em++ (Debian: emscripten), node (nodejs) and npm; install them and run again" >&2
  exit 1
fi
# em++ finds its acorn only through Debian's module folder when node is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake_dir=build-web-cmake
emcmake cmake -S . -B "$cmake_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$cmake_dir" -j "$jobs"

new=$(mktemp -d build-web.new.XXXXXX)
chmod 755 "$new"  # mktemp makes it private; a web server may run as another user
trap 'rm -rf "$new"' EXIT
package=$new/package
mkdir -p "$package" "$new/node"
cp -r web/package.json web/README.md web/src web/bin web/engine web/examples "$package/"
cp LICENSE "$package/"
# The package carries the release number of the programs.
TAVRIK_VERSION=$(tavrik_version) node -e '
  const fs = require("fs"), file = process.argv[1], json = JSON.parse(fs.readFileSync(file, "utf8"));
  json.version = process.env.TAVRIK_VERSION;
  fs.writeFileSync(file, JSON.stringify(json, null, 2) + "\n");' "$package/package.json"
rm "$package/engine/"{pre,threads-post}.js  # compiled into the loaders
for mode in shared asyncify; do cp "$cmake_dir/tavrik-$mode".{js,wasm} "$package/engine/"; done
cp "$cmake_dir/tavrik-shared.worker.js" "$package/engine/"  # the script of its helper threads' Workers
for tool in bench perft; do
  cp "$cmake_dir/tavrik-$tool".{js,wasm} "$new/node/"
  printf '#!/bin/sh\nexec node "$(dirname "$(readlink -f "$0")")/node/tavrik-%s.js" "$@"\n' "$tool" >"$new/tavrik-$tool"
done
printf '#!/bin/sh\nexec node "$(dirname "$(readlink -f "$0")")/package/bin/tavrik-wasm.js" "$@"\n' >"$new/tavrik-wasm"
chmod +x "$new"/tavrik-{wasm,bench,perft} "$package/bin/tavrik-wasm.js"
(cd "$package" && npm pack --silent --pack-destination .. >/dev/null)

# The page is built against the package beside it: OUT/../package.
if [ -f web/app/build.sh ]; then
  bash web/app/build.sh "$new/app"
fi

rm -rf build-web
mv "$new" build-web
trap - EXIT
echo "build-web: done" >&2
