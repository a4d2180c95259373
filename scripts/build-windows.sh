#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64 and leaves them in build-windows/:
# tavrik64.exe, tavrik32.exe, tavrik-bench64.exe, tavrik-bench32.exe, tavrik-perft64.exe,
# tavrik-perft32.exe, and tavrik-windows.zip with both engines, the text for Windows users
# and the licence. Installs the cross compilers when they are missing.
#   scripts/build-windows.sh             programs and zip
#   scripts/build-windows.sh --programs  programs only
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") zip=1 ;;
  --programs) zip=0 ;;
  *) echo "usage: build-windows.sh [--programs]" >&2; exit 2 ;;
esac
./scripts/deps.sh windows || echo "build-windows.sh: the cross compilers could not be installed" >&2
for compiler in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++; do
  if ! command -v "$compiler" >/dev/null; then
    echo "build-windows.sh: $compiler is missing (Debian: g++-mingw-w64-x86-64, g++-mingw-w64-i686)" >&2
    exit 1
  fi
done
out=$PWD/build-windows
for target in x86_64 i686; do
  cmake -S . -B "$out/$target" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-$target.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out" >/dev/null
  cmake --build "$out/$target" -j "$(nproc)" >/dev/null
done
for bits in 64 32; do
  for program in tavrik tavrik-bench tavrik-perft; do
    [ -s "$out/$program$bits.exe" ] || { echo "build-windows.sh: $program$bits.exe was not built" >&2; exit 1; }
  done
done
echo "Windows programs in $out"
[ "$zip" = 1 ] || exit 0

# The zip: both engines, the text for Windows users and the licence, with Windows line ends.
rm -rf "$out/zip" "$out/tavrik-windows.zip"
if [ ! -f LICENSE ]; then
  echo "build-windows.sh: no LICENSE file in the repository, so no zip was made" >&2
  exit 1
fi
stage=$out/zip/tavrik
mkdir -p "$stage"
cp "$out/tavrik64.exe" "$out/tavrik32.exe" "$stage/"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
# Made under another name and renamed, so a zip that failed halfway never looks finished.
(cd "$out/zip" && cmake -E tar cf "$out/zip/partial.zip" --format=zip tavrik)
mv "$out/zip/partial.zip" "$out/tavrik-windows.zip"
rm -rf "$out/zip"
echo "zip: $out/tavrik-windows.zip"
