#!/usr/bin/env bash
# Cross-builds the Linux ARM programs with Debian's cross compilers and leaves them in build-arm/:
#   arm64/         tavrik64, tavrik-bench64, tavrik-perft64 and tavrik (the engine in the
#                  standard form) for any ARMv8-A, linked as the x86 programs are (only the C
#                  library dynamic)
#   armhf/         tavrik32, tavrik-bench32, tavrik-perft32 and tavrik for any ARMv7 with VFP
#   arm64-static/, armhf-static/   the same programs without any library dependency
#   dist/          tavrik_VERSION_arm64.deb and tavrik_VERSION_armhf.deb, checked by lintian
# Installs the cross compilers and the emulator (qemu-user) when they are missing, and runs
# every bench program once under the emulator before it keeps anything.
#   scripts/build-arm.sh             programs and packages
#   scripts/build-arm.sh --programs  programs only
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") packages=1 ;;
  --programs) packages=0 ;;
  *) echo "usage: build-arm.sh [--programs]" >&2; exit 2 ;;
esac
# Debian name, compiler prefix, emulator, word size of the programs' names
targets=("arm64 aarch64-linux-gnu qemu-aarch64 64" "armhf arm-linux-gnueabihf qemu-arm 32")
./scripts/deps.sh arm || echo "build-arm.sh: the cross compilers and qemu-user could not be installed (the reason is above)" >&2
for target in "${targets[@]}"; do
  read -r _ triplet emulator _ <<<"$target"
  if ! command -v "$triplet-g++" >/dev/null; then
    echo "build-arm.sh: $triplet-g++ is missing (Debian: g++-$triplet)" >&2
    exit 1
  fi
  if ! command -v "$emulator" >/dev/null; then
    echo "build-arm.sh: $emulator is missing (Debian: qemu-user)" >&2
    exit 1
  fi
done
if [ "$packages" = 1 ] && ! command -v "${LINTIAN:-lintian}" >/dev/null; then
  echo "build-arm.sh: ${LINTIAN:-lintian} not found, nothing built (Debian: apt-get install lintian; --programs builds the programs alone)" >&2
  exit 1
fi

out=$PWD/build-arm
# Everything is made in a folder of its own and moved into place at the end, so a build that
# failed halfway never leaves a folder that looks finished.
stage=$out/.stage
# shellcheck disable=SC2317  # run by the trap
clean_up() {
  local status=$?
  rm -rf "$stage"
  [ "$status" = 0 ] || echo "build-arm.sh: failed; $out keeps what it held before" >&2
}
trap clean_up EXIT
rm -rf "$stage"
mkdir -p "$stage"
for target in "${targets[@]}"; do
  read -r arch triplet emulator bits <<<"$target"
  for variant in "" -static; do
    name=$arch$variant
    tree=$out/cmake/$name
    static=OFF
    [ -n "$variant" ] && static=ON
    cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$triplet.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DTAVRIK_STATIC=$static >/dev/null
    cmake --build "$tree" -j "$(nproc)" >/dev/null
    mkdir "$stage/$name"
    for program in "tavrik$bits" "tavrik-bench$bits" "tavrik-perft$bits" tavrik; do
      if [ ! -s "$tree/$program" ]; then
        echo "build-arm.sh: $name/$program was not built" >&2
        exit 1
      fi
      cp "$tree/$program" "$stage/$name/"
    done
    run=("$emulator")
    [ -z "$variant" ] && run+=(-L "/usr/$triplet")
    cwd=$(mktemp -d)
    if ! (cd "$cwd" && "${run[@]}" "$stage/$name/tavrik-bench$bits" 1) | grep -q '^Nodes searched: '; then
      rm -rf "$cwd"
      echo "build-arm.sh: $name/tavrik-bench$bits does not run under ${run[*]}" >&2
      exit 1
    fi
    rm -rf "$cwd"
  done
  if [ "$packages" = 1 ]; then
    ./scripts/package.sh "$out/cmake/$arch" "$stage/dist-$arch" >/dev/null
    mkdir -p "$stage/dist"
    mv "$stage/dist-$arch"/tavrik*.deb "$stage/dist/"
    rmdir "$stage/dist-$arch"
  fi
done
for made in "$stage"/*; do
  rm -rf "${out:?}/$(basename "$made")"
  mv "$made" "$out/"
done
echo "ARM programs in $out: arm64, armhf, arm64-static, armhf-static"
[ "$packages" = 1 ] && ls "$out"/dist/tavrik*.deb
exit 0
