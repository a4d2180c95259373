#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing: `deps.sh run` for the
# engine alone, `deps.sh test` for the whole test suite.
set -euo pipefail
case "${1:-test}" in
  run) wanted=(g++ cmake make) ;;
  test) wanted=(g++ g++-multilib cmake make libgtest-dev python3 stockfish polyglot nodejs npm
                clang libclang-rt-14-dev valgrind lintian scid) ;;
  *) echo "usage: deps.sh run|test" >&2; exit 2 ;;
esac
missing=()
for pkg in "${wanted[@]}"; do
  # A nodejs build that bundles npm conflicts with the npm package: the command is enough.
  [ "$pkg" = npm ] && command -v npm >/dev/null && continue
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
