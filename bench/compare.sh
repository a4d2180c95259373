#!/usr/bin/env bash
# Compares the bench speed of two commits, or of a commit and the working tree: builds the
# release benches of both in a temporary directory, runs them in turn and prints each one's
# median processor time, nodes per second and the ratio, for both architectures. Refuses
# (exit status 1) when the node totals differ.
#
# Usage: bench/compare.sh [--depth N] [--hash MB] [--runs N] [--arches "64 32"] [--jobs N]
#                         BASE [NEW]
#   BASE, NEW  commits, as git names them (HEAD~1, main, a661f64); without NEW the working
#              tree as it is now, uncommitted and untracked (not ignored) files included
#   --depth    bench depth, default 9
#   --hash     transposition table in megabytes, default 1 (the engine's default); 64 is the
#              second bench setting, a size GUIs set. A commit whose bench takes no size gets
#              the bench driver of this working tree (tools/bench.cpp, uci/bench.*), which
#              runs its own engine code
#   --runs     runs of each build, default 5
#   --arches   architectures to build and compare, default "64 32"
#   --jobs     parallel build jobs, default the number of processors
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
depth=9 hash=1 runs=5 arches="64 32" jobs=$(nproc)
usage() { sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --depth) depth=$2; shift 2 ;;
    --hash) hash=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --arches) arches=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || usage
base=$1 new=${2:-}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrik-compare.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Name shown in the report: the short commit and its subject, or "working tree".
describe() {
  if [ -z "$1" ]; then echo "working tree of $(git -C "$repo" log -1 --format='%h' HEAD)"
  else git -C "$repo" log -1 --format='%h %s' "$1"; fi
}

# Sources of a commit, or of the working tree, into directory $2.
export_sources() {
  mkdir -p "$2"
  if [ -z "$1" ]; then
    (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
      tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$2"
  else
    git -C "$repo" archive "$1" | tar -xf - -C "$2"
  fi
}

build() {
  local name=$1 rev=$2 dir="$tmp/$1"
  local targets=() want32=OFF
  for arch in $arches; do
    targets+=(--target "tavrik-bench$arch")
    [ "$arch" = 32 ] && want32=ON
  done
  export_sources "$rev" "$dir/src"
  if [ "$hash" != 1 ] && ! grep -q HASH "$dir/src/tools/bench.cpp"; then
    echo "$name ($(describe "$rev")): its bench takes no table size; using this tree's bench driver" >&2
    for f in tools/bench.cpp uci/bench.cpp uci/bench.h; do cp "$repo/$f" "$dir/src/$f"; done
  fi
  if ! { cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF -DTAVRIK_32=$want32 &&
         cmake --build "$dir/build" -j "$jobs" "${targets[@]}"; } >"$dir/build.log" 2>&1; then
    tail -n 20 "$dir/build.log" >&2
    echo "the build of $name ($(describe "$rev")) failed" >&2
    exit 2
  fi
}

for rev in "$base" ${new:+"$new"}; do
  git -C "$repo" rev-parse --verify --quiet "$rev^{commit}" >/dev/null || { echo "no commit $rev" >&2; exit 2; }
done
echo "building $(describe "$base") and $(describe "$new")" >&2
build base "$base"
build new "$new"
python3 "$here/compare_benches.py" --depth "$depth" --hash "$hash" --runs "$runs" --arches "$arches" \
  --base-name "$(describe "$base")" --new-name "$(describe "$new")" "$tmp/base/build" "$tmp/new/build"
