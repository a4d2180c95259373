#!/usr/bin/env bash
# Makes every artifact of a release, from the commit checked out (HEAD, exported with git
# archive into build-release/src, so nothing uncommitted or left by other builds goes in),
# into dist/ (or --out DIR), VERSION being CMakeLists.txt's:
#   tavrik_VERSION-1_amd64.deb  tavrik32_VERSION-1_i386.deb      Debian packages (lintian-
#   tavrik_VERSION-1_arm64.deb  tavrik_VERSION-1_armhf.deb       checked)
#   tavrik-VERSION-linux-ARCH.tar.gz  the static programs, no library needed (amd64, i386,
#                                     arm64, armhf)
#   tavrik-VERSION-windows.zip        the Windows programs
#   tavrik-wasm-VERSION.tgz           the npm package
#   tavrik-VERSION-web/               the page, a folder ready for static hosting
#   SHA256SUMS                        of every file above: sha256sum -c SHA256SUMS
# Installs what it needs through scripts/deps.sh release. The old folder is replaced only
# when everything was made; the builds are removed then, their log stays in build-release/.
#   scripts/release.sh [--out DIR]
#   scripts/release.sh --check-tools   names the missing tools; status 1 when any is
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=lib/version.sh
source scripts/lib/version.sh
out=dist
check_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --check-tools) check_only=1; shift ;;
    *) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2 ;;
  esac
done

missing_tools() {
  local tool missing=()
  for tool in git cmake g++ lintian dpkg-deb sha256sum x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ \
      aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++ qemu-aarch64 qemu-arm emcmake em++ node npm; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  dpkg -s g++-12-multilib >/dev/null 2>&1 || dpkg -s g++-multilib >/dev/null 2>&1 || missing+=(g++-12-multilib)
  echo "${missing[*]}"
}
if [ "$check_only" = 1 ]; then
  missing=$(missing_tools)
  [ -z "$missing" ] || { echo "release.sh: missing $missing (scripts/deps.sh release installs them)" >&2; exit 1; }
  exit 0
fi
if ! git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "release.sh: not a git checkout with a commit; a release is made from a commit" >&2
  exit 1
fi
if ! git diff --quiet HEAD --; then
  echo "release.sh: tracked files differ from HEAD; a release is made from a commit: commit or stash first" >&2
  exit 1
fi
./scripts/deps.sh release
missing=$(missing_tools)
[ -z "$missing" ] || { echo "release.sh: missing $missing, nothing made" >&2; exit 1; }

version=$(tavrik_version)
work=$root/build-release
src=$work/src
log=$work/log
rm -rf "$work"
mkdir -p "$src"
git archive HEAD | tar -x -C "$src"
commit=$(git rev-parse --short HEAD)
stamp=$(git log -1 --format=%ct)
mkdir -p "$(dirname "$out")"
new=$(mktemp -d "$(realpath -m "$out").new.XXXXXX")
trap 'rm -rf "$new"' EXIT
echo "release.sh: Tavrik $version from $commit; the builds' output goes to $log"

# Each step's output goes to the log, shown when the step fails.
step() {
  local what=$1 start=$SECONDS
  shift
  if ! (cd "$src" && "$@") >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "release.sh: $what failed; nothing was replaced (the whole log: $log)" >&2
    exit 1
  fi
  echo "  $what: $((SECONDS - start)) s"
}
# Tar files that depend only on the commit: fixed order, owner and times.
pack() {
  local folder=$1 name=$2
  tar -C "$folder" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -cf - "$name" |
    gzip -9n >"$new/$name.tar.gz"
}

step "Debian packages amd64, i386" ./scripts/package.sh build-package "$new"
step "static programs amd64, i386" sh -c 'cmake -S . -B build-static -DCMAKE_BUILD_TYPE=Release -DTAVRIK_TESTS=OFF \
  -DTAVRIK_STATIC=ON && cmake --build build-static -j "$(nproc)"'
step "Windows programs and zip" ./scripts/build-windows.sh
step "ARM programs and packages" ./scripts/build-arm.sh
step "web package and page" ./scripts/build-web.sh

# Debian name, folder, word size, name of the standard program, strip
for target in "amd64 build-static 64 tavrik strip" "i386 build-static 32 tavrik-i386 strip" \
              "arm64 build-arm/arm64-static 64 tavrik aarch64-linux-gnu-strip" \
              "armhf build-arm/armhf-static 32 tavrik arm-linux-gnueabihf-strip"; do
  read -r arch folder bits standard strip <<<"$target"
  name=tavrik-$version-linux-$arch
  stage=$work/static/$name
  mkdir -p "$stage"
  for program in "tavrik$bits" "tavrik-bench$bits" "tavrik-perft$bits"; do cp "$src/$folder/$program" "$stage/"; done
  cp "$src/$folder/tavrik" "$stage/$standard"
  cp "$src/LICENSE" "$stage/"
  "$strip" "$stage"/tavrik*
  pack "$work/static" "$name"
done
mv "$src"/build-arm/dist/tavrik*.deb "$new/"
cp "$src/build-windows/tavrik-windows.zip" "$new/tavrik-$version-windows.zip"
cp "$src/build-web/tavrik-wasm-$version.tgz" "$new/"
cp -r "$src/build-web/app" "$new/tavrik-$version-web"
(cd "$new" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)

rm -rf "$out"
mv "$new" "$out"
trap - EXIT
rm -rf "$src" "$work/static"  # about 160 MB of builds; the log stays
echo "release.sh: Tavrik $version ($commit) in $(cd "$out" && pwd):"
(cd "$out" && ls -1d -- *)
