#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64 and leaves them in build-windows/:
# tavrik64.exe, tavrik32.exe, tavrik.exe and tavrik-i386.exe (the engine in the standard form,
# 64- and 32-bit), tavrik-bench64.exe, tavrik-bench32.exe, tavrik-perft64.exe,
# tavrik-perft32.exe, and tavrik-windows.zip with the four engines, the text for Windows users
# (naming the release) and the licence. Installs the cross compilers when they are missing.
#   scripts/build-windows.sh             programs and zip
#   scripts/build-windows.sh --programs  programs only
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/version.sh
source scripts/lib/version.sh
case "${1:-}" in
  "") zip=1 ;;
  --programs) zip=0 ;;
  *) echo "usage: build-windows.sh [--programs]" >&2; exit 2 ;;
esac
./scripts/deps.sh windows || echo "build-windows.sh: the cross compilers could not be installed (the reason is above)" >&2
for compiler in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++; do
  if ! command -v "$compiler" >/dev/null; then
    echo "build-windows.sh: $compiler is missing (Debian: g++-mingw-w64-x86-64, g++-mingw-w64-i686)" >&2
    exit 1
  fi
done
out=$PWD/build-windows
# Each target builds in a folder of its own, since both name their standard program tavrik.exe;
# the i686 one is tavrik-i386.exe here, as on Linux.
for target in "x86_64 64 tavrik" "i686 32 tavrik-i386"; do
  read -r arch bits standard <<<"$target"
  cmake -S . -B "$out/$arch" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out/$arch/bin" >/dev/null
  cmake --build "$out/$arch" -j "$(nproc)" >/dev/null
  for program in tavrik$bits tavrik-bench$bits tavrik-perft$bits tavrik; do
    [ -s "$out/$arch/bin/$program.exe" ] || { echo "build-windows.sh: $arch/$program.exe was not built" >&2; exit 1; }
  done
  for program in tavrik$bits tavrik-bench$bits tavrik-perft$bits; do cp -p "$out/$arch/bin/$program.exe" "$out/"; done
  cp -p "$out/$arch/bin/tavrik.exe" "$out/$standard.exe"
done
echo "Windows programs in $out"
[ "$zip" = 1 ] || exit 0

# The zip: the engines, the text for Windows users and the licence, with Windows line ends.
rm -rf "$out/zip" "$out/tavrik-windows.zip"
if [ ! -f LICENSE ]; then
  echo "build-windows.sh: no LICENSE file in the repository, so no zip was made" >&2
  exit 1
fi
stage=$out/zip/tavrik
mkdir -p "$stage"
cp "$out"/{tavrik64,tavrik32,tavrik,tavrik-i386}.exe "$stage/"
sed -e "s/@TAVRIK_VERSION@/$(tavrik_version)/" -e 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
# Made under another name and renamed, so a zip that failed halfway never looks finished.
(cd "$out/zip" && cmake -E tar cf "$out/zip/partial.zip" --format=zip tavrik)
mv "$out/zip/partial.zip" "$out/tavrik-windows.zip"
rm -rf "$out/zip"
echo "zip: $out/tavrik-windows.zip"
