#!/usr/bin/env bash
# Installs the Debian packages a task needs when they are missing: `deps.sh run` for the
# engine alone, `deps.sh windows` for the Windows cross build, `deps.sh arm` for the ARM cross
# build and its emulator, `deps.sh web` for the web build, `deps.sh release` for every
# artifact of a release, `deps.sh test` for the whole test suite (the Windows programs under
# wine, the ARM ones under qemu and the web ones under Node included).
# Installs through scripts/lib/apt.sh: waits for the package lock, removes nothing, prints the
# plan first. With TAVRIK_NO_INSTALL=1 it installs nothing and names what is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=lib/apt.sh
source "$here/lib/apt.sh"
cross=(g++-mingw-w64-x86-64 g++-mingw-w64-i686)
# g++-12-multilib, not g++-multilib: only the versioned one can stay beside the ARM compilers.
arm=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user)
web=(emscripten nodejs npm)
case "${1:-test}" in
  run) wanted=(g++ cmake make) ;;
  windows) wanted=(cmake make "${cross[@]}") ;;
  arm) wanted=(cmake make "${arm[@]}") ;;
  web) wanted=(cmake make "${web[@]}") ;;
  release) wanted=(g++ g++-12-multilib cmake make git lintian "${cross[@]}" "${arm[@]}" "${web[@]}") ;;
  test) wanted=(g++ g++-12-multilib cmake make git libgtest-dev python3 stockfish polyglot "${web[@]}"
                clang libclang-rt-14-dev valgrind lintian scid xvfb x11-apps netpbm "${cross[@]}" wine wine64
                wine32:i386 "${arm[@]}" chromium) ;;
  *) echo "usage: deps.sh run|windows|arm|web|release|test" >&2; exit 2 ;;
esac
missing=()
for pkg in "${wanted[@]}"; do
  # A nodejs build that bundles npm conflicts with the npm package: the command is enough.
  [ "$pkg" = npm ] && command -v npm >/dev/null && continue
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "${TAVRIK_NO_INSTALL:-0}" = 1 ]; then
  echo "deps.sh: not installing (--no-install), missing: ${missing[*]}" >&2
  exit 0
fi
# wine runs the 32-bit Windows programs through wine32, a package of the i386 architecture.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "deps.sh: adding the i386 architecture for wine32 (dpkg --add-architecture i386)" >&2
  "${apt_sudo[@]}" dpkg --add-architecture i386
fi
apt_install "${missing[@]}"
