#!/usr/bin/env bash
# Builds the Debian packages and checks them with lintian:
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]   (defaults: build-package, dist)
# BUILD_DIR is configured when it has no build yet. Prints the path of each package. Any
# failure (no i386 toolchain, lintian missing or reporting an error) exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-package}"
out="${2:-dist}"
lintian="${LINTIAN:-lintian}"
if ! command -v "$lintian" >/dev/null; then
  echo "package.sh: $lintian not found, no package built (Debian: apt-get install lintian)" >&2
  exit 1
fi
[ -f "$build/CPackConfig.cmake" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/tavrik*.deb
if ! log="$(cd "$build" && cpack -B "$out" 2>&1)"; then
  printf '%s\n' "$log" >&2
  rm -f "$out"/tavrik*.deb
  echo "package.sh: cpack failed, no package kept" >&2
  exit 1
fi
rm -rf "$out/_CPack_Packages"
packages=("$out"/tavrik*.deb)
# Warnings are shown, errors fail; lintian's note about running as root is dropped.
status=0
report="$("$lintian" --fail-on error "${packages[@]}" 2>&1)" || status=$?
printf '%s\n' "${report//running with root privileges is not recommended!/}" | sed '/^$/d' >&2
if [ "$status" -ne 0 ]; then
  echo "package.sh: lintian reports errors (status $status)" >&2
  exit 1
fi
printf '%s\n' "${packages[@]}"
