#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing: `deps.sh run` for the
# engine alone, `deps.sh windows` for the Windows cross build, `deps.sh arm` for the ARM cross
# build and its emulator, `deps.sh web` for the web build, `deps.sh test` for the whole test
# suite (the Windows programs under wine, the ARM ones under qemu and the web ones under Node
# included).
set -euo pipefail
cross=(g++-mingw-w64-x86-64 g++-mingw-w64-i686)
arm=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user)
case "${1:-test}" in
  run) wanted=(g++ cmake make) ;;
  windows) wanted=(cmake make "${cross[@]}") ;;
  arm) wanted=(cmake make "${arm[@]}") ;;
  web) wanted=(cmake make emscripten nodejs npm) ;;
  test) wanted=(g++ g++-12-multilib cmake make libgtest-dev python3 stockfish polyglot nodejs npm
                emscripten clang libclang-rt-14-dev valgrind lintian scid xvfb x11-apps netpbm
                "${cross[@]}" wine wine64 wine32:i386 "${arm[@]}" chromium) ;;
  *) echo "usage: deps.sh run|windows|arm|web|test" >&2; exit 2 ;;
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
# wine runs the 32-bit Windows programs through wine32, a package of the i386 architecture.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
