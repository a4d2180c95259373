#!/usr/bin/env bash
# Builds the page into OUT_DIR: the bundled script and styles, the engine files from
# ENGINE_DIR (default OUT_DIR/../package/engine, where scripts/build-web.sh puts the
# package) and the service worker that keeps them all for offline use.
#
# usage: web/app/build.sh OUT_DIR [ENGINE_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 1 ] || { echo "usage: web/app/build.sh OUT_DIR [ENGINE_DIR]" >&2; exit 2; }
engine="${2:-$(dirname "$1")/package/engine}"
engine_files=(worker.js tavrik-shared.js tavrik-shared.wasm tavrik-shared.worker.js tavrik-asyncify.js
  tavrik-asyncify.wasm)
command -v node >/dev/null && command -v npm >/dev/null ||
  { echo "build.sh: the page needs node and npm (scripts/deps.sh test installs them)" >&2; exit 1; }
for file in "${engine_files[@]}"; do
  [ -f "$engine/$file" ] || { echo "build.sh: $engine/$file is missing (scripts/build-web.sh makes it)" >&2; exit 1; }
done

mkdir -p "$1"
out="$(cd "$1" && pwd)"
engine="$(cd "$engine" && pwd)"

# The libraries as the lock file has them, fetched again only when the lock changed.
cd "$here"
if ! [ node_modules/.package-lock.json -nt package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
fi

# The page's code is TypeScript: checked first, then bundled.
node_modules/.bin/tsc -p . || { echo "build.sh: the page's code does not type-check" >&2; exit 1; }

esbuild=(node_modules/.bin/esbuild --bundle --minify --log-level=warning)
rm -f "$out"/app.js "$out"/page.js "$out"/chunk-*.js "$out"/openings.*
"${esbuild[@]}" src/main.ts src/page.ts --splitting --format=esm --target=es2022 \
  --outdir="$out" \
  --entry-names='[name]' --chunk-names='chunk-[hash]'
mv "$out/main.js" "$out/app.js"
"${esbuild[@]}" src/styles.css --outfile="$out/app.css"
# The footer names the release (set in CMakeLists.txt).
source "$here/../../scripts/lib/version.sh"
sed "s/@TAVRIK_VERSION@/$(tavrik_version)/" index.html >"$out/index.html"
for file in "${engine_files[@]}"; do cp "$engine/$file" "$out/"; done
# The opening names, fetched by the page when the board first leaves the start.
node src/openings/build_table.mjs "$out/openings.tsv.gz"

# The service worker's lists: the files it fetches at once, those it keeps when the page
# fetches them, and a version from the contents of both.
files=(index.html app.css "${engine_files[@]}" $(cd "$out" && ls app.js page.js chunk-*.js 2>/dev/null || true))
later=(openings.tsv.gz)
version="$(cd "$out" && cat "${files[@]}" "${later[@]}" | sha256sum | cut -c1-16)"
list="$(printf '"./",'; printf '"%s",' "${files[@]}")"
later_list="$(printf '"%s",' "${later[@]}")"
sed -e "s/@VERSION@/$version/" -e "s|'@FILES@'|[${list%,}]|" -e "s|'@LATER@'|[${later_list%,}]|" sw.js >"$out/sw.js"
